/*
 * Registers the lane-control, information and light-event dialogs by name in the session's dialog
 * registry, each as a factory run when the dialog is asked for.
 */
#include "module_lights_install.h"

#include "information.h"
#include "lane_control.h"
#include "servo.h"

#include "frame/hauptform.h"
#include "frame/session.h"

#include <QPointer>

namespace velmor {

void install_module_lights(Hauptform& form) {
    QPointer<Hauptform> window(&form);
    DialogRegistry& d = form.session().dialogs;
    // The QPointer makes a factory run after the main form is gone get a null list instead of a
    // dangling one.
    const auto list = [window]() -> QListView* { return window ? window->List1 : nullptr; };
    d.add(QStringLiteral("LaneControl"),
          [list](Session& s) { return std::make_unique<LaneControl>(s, list()); });
    // This factory may return null: Information::load gives no window unless the decoder type is
    // 80.
    d.add(QStringLiteral("Information"), [](Session& s) { return Information::load(s); });
    d.add(QStringLiteral("Servo"), [list](Session& s) { return std::make_unique<Servo>(s, list()); });
}

} // namespace velmor
