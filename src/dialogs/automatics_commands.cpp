/*
 * Registers the automatic dialogs by name in the session's dialog registry, and connects the three
 * clear commands and every preset menu entry to their handlers on the main window. The clear
 * commands share clear_automatic, which asks a yes/no question before writing 0 to CV111.
 */
#include "automatics_commands.h"

#include "automatic_choosers.h"
#include "automatic_presets.h"
#include "stop_automatic_form.h"

#include "frame/hauptform.h"
#include "frame/session.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"

#include <QAction>
#include <QListView>
#include <QPointer>

namespace velmor {

void clear_automatic(Hauptform& form, int question, bool reread) {
    Session& s = form.session();
    const UnitCommand command(s);
    // When the command guard tests false, the user is not asked and nothing is written.
    if (!command) return;
    Prompts* p = s.services.prompts;
    // The command's own question comes first, then text 14 on a new line; a missing prompt service
    // counts as No.
    const QString text = s.message_text(question) + QStringLiteral("\r\n") + s.message_text(14);
    if (!p || p->message(text, Buttons::YesNo) != Answer::Yes) return;
    // The 0 goes into CV111's column 15 too: what was typed for it ends.
    const WriteStatus status = write_dialog_cv(s, 111, 0, WriteTarget::ReadDecoder, TypedValue::Ends);
    if (another_device_answered(status)) return; // the user has been told: nothing is written
    // Only a Written status moves the main list to CV111, but the reread runs after any status
    // except another device's answer.
    if (status == WriteStatus::Written) select_cv_line(s, 111, form.List1);
    if (reread) s.read_all_cvs();
}

void mnu_bus_clear_Click(Hauptform& form) {
    clear_automatic(form, 13, false);
}

void mnu_feuerwehr_clear_Click(Hauptform& form) {
    clear_automatic(form, 33, false);
}

void mnu_feuerwehr_Click(Hauptform& form) {
    clear_automatic(form, 34, true);
}

void install_automatics(Hauptform& form) {
    Session& session = form.session();
    QPointer<Hauptform> window(&form);
    // The guarded pointer turns null once the main window is gone, so a dialog created after that
    // gets a null list.
    const auto list = [window]() -> QListView* { return window ? window->List1 : nullptr; };
    DialogRegistry& d = session.dialogs;
    d.add(QStringLiteral("Busautomatik"),
          [list](Session& s) { return std::make_unique<Busautomatik>(s, list()); });
    d.add(QStringLiteral("FW_automatik"),
          [list](Session& s) { return std::make_unique<FW_automatik>(s, list()); });
    d.add(QStringLiteral("V_Busautomatik"),
          [](Session& s) { return std::make_unique<VariantChooser>(s, AutomaticKind::Bus); });
    d.add(QStringLiteral("V_FWautomatik"),
          [](Session& s) { return std::make_unique<VariantChooser>(s, AutomaticKind::Fire); });
    d.add(QStringLiteral("VA_Busautomatik"),
          [](Session& s) { return std::make_unique<AutomaticSettingsDialog>(s, AutomaticKind::Bus); });
    d.add(QStringLiteral("VA_FWautomatik"),
          [](Session& s) { return std::make_unique<AutomaticSettingsDialog>(s, AutomaticKind::Fire); });
    d.add(QStringLiteral("V_TSOP"), [](Session& s) { return std::make_unique<V_TSOP>(s); });

    const std::pair<const char*, void (*)(Hauptform&)> commands[] = {
        {"mnu_bus_clear", mnu_bus_clear_Click},
        {"mnu_feuerwehr_clear", mnu_feuerwehr_clear_Click},
        {"mnu_feuerwehr", mnu_feuerwehr_Click},
    };
    for (const auto& [name, handler] : commands)
        if (QAction* a = form.action(QLatin1String(name)))
            QObject::connect(a, &QAction::triggered, &form, [&form, h = handler] { h(form); });
    for (const PresetRow& row : preset_rows())
        if (QAction* a = form.action(QLatin1String(row.menu_entry)))
            QObject::connect(a, &QAction::triggered, &form,
                             [&form, &row] { load_automatic_preset(form, row); });
}

} // namespace velmor
