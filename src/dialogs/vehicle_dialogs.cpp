/*
 * Registers, under fixed names in the session's dialog registry, factories that each build a new
 * vehicle dialog when called. Only DCC_Adresse and TSOP receive the main window's list.
 */
#include "vehicle_dialogs.h"

#include "blaulicht.h"
#include "dcc_adresse.h"
#include "lichtfunktion.h"
#include "lorry.h"
#include "tsop.h"

#include "frame/hauptform.h"
#include "frame/session.h"

#include <QPointer>

namespace velmor {

void install_vehicle_dialogs(Hauptform& form) {
    // A factory may run after the main window is gone; QPointer then yields null instead of a
    // dangling pointer.
    QPointer<Hauptform> window(&form);
    DialogRegistry& d = form.session().dialogs;
    // The list is looked up on each call, not when the factories are registered.
    const auto list = [window]() -> QListView* { return window ? window->List1 : nullptr; };
    d.add(QStringLiteral("DCC_Adresse"),
          [list](Session& s) { return std::make_unique<DCC_Adresse>(s, list(), nullptr); });
    d.add(QStringLiteral("TSOP"), [list](Session& s) { return std::make_unique<TSOP>(s, list(), nullptr); });
    d.add(QStringLiteral("Lorry"),
          [window](Session& s) { return std::make_unique<Lorry>(s, window.data()); });
    d.add(QStringLiteral("Lichtfunktion"), [](Session& s) { return std::make_unique<Lichtfunktion>(s); });
    d.add(QStringLiteral("Blaulicht"), [](Session& s) { return std::make_unique<Blaulicht>(s); });
}

} // namespace velmor
