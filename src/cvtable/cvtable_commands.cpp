/*
 * Connects the main window's standard-list commands when their actions exist, and registers the
 * "Firmware_Auswahl" factory with link controls on that window.
 */
#include "cvtable_commands.h"

#include "firmware_auswahl.h"
#include "module_standard_list.h"
#include "standard_values.h"

#include "frame/hauptform.h"
#include "link/link_controls.h"

#include <QAction>
#include <QPointer>

namespace velmor {

void install_cvtable_commands(Hauptform& form) {
    if (QAction* a = form.action(QStringLiteral("mnu_standart")))
        QObject::connect(a, &QAction::triggered, &form, [&form] { mnu_standart_Click(form); });
    if (QAction* a = form.action(QStringLiteral("mnu_velmor_zr_list")))
        QObject::connect(a, &QAction::triggered, &form, [&form] { mnu_velmor_zr_list_Click(form); });
    // The QPointer lets a dialog made after the main window is destroyed receive null from data()
    // rather than a dangling pointer.
    QPointer<Hauptform> window(&form);
    form.session().dialogs.add(QStringLiteral("Firmware_Auswahl"), [window](Session& s) {
        return std::make_unique<Firmware_Auswahl>(s, std::make_unique<WidgetLinkControls>(window.data()));
    });
}

} // namespace velmor
