#include "dialog_registry.h"

#include <QDialog>

namespace velmor {

bool DialogRegistry::show_modal(Session& session, const QString& form) const {
    const auto it = factories_.constFind(form);
    if (it == factories_.cend() || !*it) return false;
    std::unique_ptr<QDialog> dialog = (*it)(session);
    if (!dialog) return false;
    dialog->setModal(true);
    dialog->exec();
    return true;
}

} // namespace velmor
