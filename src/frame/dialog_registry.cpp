/*
 * Keeps one factory per form name and shows forms built from it. Modal forms are built, run with
 * exec and destroyed when the call returns. Modeless forms are kept in open_, so a second request
 * raises the one already showing.
 */
#include "dialog_registry.h"

#include <QDialog>

namespace velmor {

bool DialogRegistry::show_modal(Session& session, const QString& form) const {
    return exec_modal(session, form).has_value();
}

std::optional<int> DialogRegistry::exec_modal(Session& session, const QString& form) const {
    const auto it = factories_.constFind(form);
    if (it == factories_.cend() || !*it) return std::nullopt;
    std::unique_ptr<QDialog> dialog = (*it)(session);
    if (!dialog) return std::nullopt;
    dialog->setModal(true);
    return dialog->exec();
}

bool DialogRegistry::show_modeless(Session& session, const QString& form) {
    // open_ holds QPointers, which turn null once a closed dialog deletes itself, so a closed form
    // is built anew.
    if (QDialog* open = open_.value(form).data()) {
        open->show();
        open->raise();
        open->activateWindow();
        return true;
    }
    const auto it = factories_.constFind(form);
    if (it == factories_.cend() || !*it) return false;
    std::unique_ptr<QDialog> dialog = (*it)(session);
    if (!dialog) return false;
    dialog->setModal(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QDialog* shown = dialog.release();
    open_.insert(form, shown);
    shown->show();
    return true;
}

} // namespace velmor
