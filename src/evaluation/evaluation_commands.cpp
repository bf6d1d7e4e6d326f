/*
 * Registers a factory for each evaluation dialog by name in the session's dialog registry, then
 * wires the main form's preset menu entries. The two Receiver factories get the form's list view
 * through a QPointer check made each time a factory runs, so a factory run after the form is gone
 * passes nullptr. Each module preset whose menu entry names an action on the form gets that
 * action's trigger connected to run_module_preset; presets with no such action are skipped.
 */
#include "evaluation_commands.h"

#include "combined_grids.h"
#include "generell.h"
#include "help_gattung.h"
#include "module_presets.h"
#include "receiver_grid.h"

#include "frame/hauptform.h"
#include "frame/session.h"

#include <QAction>
#include <QPointer>

namespace velmor {

void install_evaluation(Hauptform& form) {
    Session& session = form.session();
    QPointer<Hauptform> window(&form);
    // The window is checked when a factory runs, not when it is installed.
    const auto list = [window]() -> QListView* { return window ? window->List1 : nullptr; };
    DialogRegistry& d = session.dialogs;
    d.add(QStringLiteral("Generell"), [](Session& s) { return std::make_unique<Generell>(s); });
    d.add(QStringLiteral("G_Receiver"),
          [list](Session& s) { return std::make_unique<Receiver>(s, EvaluationKind::Class, list()); });
    d.add(QStringLiteral("F_Receiver"),
          [list](Session& s) { return std::make_unique<Receiver>(s, EvaluationKind::Vehicle, list()); });
    d.add(QStringLiteral("GF_Receiver"),
          [](Session& s) { return std::make_unique<CombinedReceiver>(s, CombinedKind::GF); });
    d.add(QStringLiteral("GPF_Receiver"),
          [](Session& s) { return std::make_unique<CombinedReceiver>(s, CombinedKind::GPF); });
    d.add(QStringLiteral("Help_Gattung01"), [](Session& s) { return std::make_unique<Help_Gattung01>(s); });
    // Each connection has the form as context, so Qt drops it when the form is destroyed; the
    // lambda holds the session and the preset by reference.
    for (const ModulePreset& p : module_presets())
        if (QAction* a = form.action(QLatin1String(p.menu_entry)))
            QObject::connect(a, &QAction::triggered, &form,
                             [&session, &p] { run_module_preset(session, p); });
}

} // namespace velmor
