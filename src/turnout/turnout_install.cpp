/*
 * Registers named factories for the turnout dialogs in the session's dialog registry. The lambdas
 * hold a QPointer to the main form, so the list and the deferred read both check that the form
 * still exists. The list pointer is looked up each time a dialog is made.
 */
#include "turnout_install.h"

#include "korrektur.h"
#include "servo_setup.h"
#include "toggle.h"
#include "weiche.h"

#include "frame/hauptform.h"
#include "frame/session.h"

#include <QPointer>
#include <QTimer>

namespace velmor {

void install_turnout(Hauptform& form) {
    // The QPointer becomes null once the form is destroyed; list() then gives nullptr and
    // deferred_read does nothing.
    QPointer<Hauptform> window(&form);
    DialogRegistry& d = form.session().dialogs;
    const auto list = [window]() -> QListView* { return window ? window->List1 : nullptr; };
    // Timer3's tick reads the module once the dialog has closed.
    const auto deferred_read = [window] {
        if (window) window->Timer3->start();
    };
    d.add(QStringLiteral("Weiche"), [](Session& s) { return std::make_unique<Weiche>(s); });
    // Gives two entries, Korrektur40 and Korrektur41, each passing its CV to the dialog.
    for (const int cv : {40, 41})
        d.add(QStringLiteral("Korrektur%1").arg(cv),
              [cv](Session& s) { return std::make_unique<Korrektur>(s, cv); });
    for (const int n : {2, 3, 4})
        d.add(QStringLiteral("Servo_Setup%1").arg(n), [n, list, deferred_read](Session& s) {
            return std::make_unique<Servo_Setup>(s, n, deferred_read, list());
        });
    d.add(QStringLiteral("RZeit_Setup"), [list, deferred_read](Session& s) {
        return std::make_unique<RZeit_Setup>(s, deferred_read, list());
    });
    d.add(QStringLiteral("Toggle"), [list](Session& s) { return std::make_unique<Toggle>(s, list()); });
}

} // namespace velmor
