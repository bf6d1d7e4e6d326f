/*
 * Holds the table of bus-stop and fire-brigade preset menu entries and loads one of them. The
 * variant chooser picks a variant, and the matching preset list is read as the working list. The
 * firmware chooser, or a per-row fallback, supplies the explanation file. Any advanced settings
 * are then laid over the CV table, and the session's identity and main list are set for the row's
 * model. The lookup and file-name helpers depend only on the row, the variant and the language.
 */
#include "automatic_presets.h"

#include "automatic_record.h"

#include "cvtable/list_readers.h"
#include "cvtable/main_list_listings.h"
#include "cvtable/standard_list_load.h"
#include "frame/cv_list_format.h"
#include "frame/hauptform.h"
#include "frame/session.h"
#include "platform/prompts.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

namespace velmor {

namespace {
using K = AutomaticKind;

// The VM04 bus-stop entry up to December 2008 asks and aborts with the texts of the others: its
// own numbers name other messages.
constexpr PresetRow kRows[] = {
    {"mnu_VM04_Bus_08", K::Bus, "VM04", "_08", "04", 0, 0, 299, 203, 283, 224, "CV_exp.txt"},
    {"mnu_VM04_Bus_09", K::Bus, "VM04", "_09", "14", 0, 0, 298, 204, 283, 222, "CV_exp.txt"},
    {"mnu_VM04_FW_08", K::Fire, "VM04", "_08", "04", 0, 0, 299, 203, 283, 224, "CV_exp.txt"},
    {"mnu_VM04_FW_09", K::Fire, "VM04", "_09", "14", 0, 0, 298, 204, 283, 224, "CV_exp.txt"},
    {"mnu_VM05_Bus", K::Bus, "VM05", "", "15", 1, 1, 298, 0, 283, 289, "CV_exp_v1_5.txt"},
    {"mnu_VM05_FW", K::Fire, "VM05", "", "15", 1, 1, 298, 0, 283, 225, "CV_exp_v1_5.txt"},
    {"mnu_VM06_Bus", K::Bus, "VM06", "", "16", 2, 1, 298, 0, 283, 286, "CV_exp_v1_6.txt"},
    {"mnu_VM06_FW", K::Fire, "VM06", "", "16", 2, 1, 298, 0, 283, 226, "CV_exp_v1_6.txt"},
    {"mnu_VM07_Bus", K::Bus, "VM07", "", "27", 7, 1, 298, 0, 283, 287, "vm07"},
    {"mnu_VM07_FW", K::Fire, "VM07", "", "27", 7, 1, 298, 0, 283, 227, "vm07"},
    {"mnu_VM08_Bus", K::Bus, "VM08", "", "28", 8, 1, 298, 0, 283, 288, "vm08"},
    {"mnu_VM08_FW", K::Fire, "VM08", "", "28", 8, 1, 298, 0, 283, 228, "vm08"},
};

AutomaticRecord& record_of(Session& s, AutomaticKind kind) {
    // Each kind has its own record, so a bus preset leaves the fire-brigade choices untouched.
    return kind == AutomaticKind::Bus ? s.automatics.bus : s.automatics.fire;
}
} // namespace

std::span<const PresetRow> preset_rows() {
    // The span views the static table, so it stays valid for the whole program.
    return kRows;
}

const PresetRow* preset_row(const QString& menu_entry) {
    // An exact match on the menu entry name; the first matching row wins, and nullptr means no row
    // has that name.
    for (const PresetRow& r : kRows)
        if (menu_entry == QLatin1String(r.menu_entry)) return &r;
    return nullptr;
}

QString preset_file(const PresetRow& row, int variant) {
    // Example: model VM04, bus, variant 2, suffix _08 gives CV_VM04_Bus_V2_08.txt; an empty
    // suffix, as for VM05 fire-brigade variant 3, gives CV_VM05_FW_V3.txt.
    return QStringLiteral("CV_%1_%2_V%3%4.txt")
        .arg(QLatin1String(row.model),
             row.kind == AutomaticKind::Bus ? QStringLiteral("Bus") : QStringLiteral("FW"))
        .arg(variant)
        .arg(QLatin1String(row.suffix));
}

std::optional<QString> fallback_explanation_file(const PresetRow& row, int language) {
    // A fallback ending in .txt is used for every language. Otherwise it is a stem: vm07 with
    // language 3 gives CV_exp_vm07_EN.txt, and a language outside 1 to 5 gives nullopt.
    const QString file = QLatin1String(row.fallback);
    if (file.endsWith(QStringLiteral(".txt"))) return file;
    static const char* const kSuffixes[] = {"", "_NL", "_EN", "_ES", "_FR"};
    if (language < 1 || language > 5) return std::nullopt;
    return QStringLiteral("CV_exp_%1%2.txt").arg(file, QLatin1String(kSuffixes[language - 1]));
}

QString variant_chooser_form(AutomaticKind kind) {
    return kind == AutomaticKind::Bus ? QStringLiteral("V_Busautomatik") : QStringLiteral("V_FWautomatik");
}

void load_automatic_preset(Hauptform& form, const PresetRow& row) {
    Session& s = form.session();
    // The explanation chooser can read the connected decoder.
    const UnitCommand command(s);
    if (!command) return;
    // When this returns true the command ends before any state is touched.
    if (read_decoder_instead(s, row.guard_title)) return;
    form.Enter_Taste->setVisible(false);
    form.Timer2->stop();

    AutomaticRecord& record = record_of(s, row.kind);
    // The variant is reset before the chooser runs, so a value left from an earlier run cannot
    // pass the 1-to-4 check below.
    record.variant = 0;
    s.dialogs.show_modal(s, variant_chooser_form(row.kind));
    // Cancel leaves 0, so nothing is loaded.
    if (record.variant < 1 || record.variant > 4) return;
    // Without its preset list nothing would be loaded: the model's identity must not be put on
    // the list left from before.
    if (!action_1(s, preset_file(row, record.variant))) return;

    s.preset.decoder_code = QLatin1String(row.decoder_code);
    // Cleared first, so a cancel left by an earlier dialog is not counted against this one.
    s.flags.dialog_cancelled = false;
    // The chooser sets no path for some models: a path left by an earlier load must not stand in.
    s.preset.firmware_help_path.clear();
    s.dialogs.show_modal(s, QStringLiteral("Firmware_Auswahl"));
    const bool cancelled = s.flags.dialog_cancelled;
    // The abort text is told only on a cancel; an empty path without a cancel falls back without
    // any message.
    if (cancelled && s.services.prompts) s.services.prompts->message(s.message_text(row.abort_text));
    if (cancelled || s.preset.firmware_help_path.isEmpty()) {
        const std::optional<QString> fallback = fallback_explanation_file(row, s.settings.language);
        // With no fallback file for the language the path stays empty, and action_2 is skipped.
        s.preset.firmware_help_path =
            fallback ? data_file_path(s.services.program_folder, *fallback) : QString();
    }
    // Cleared again so that this cancel does not carry over to later dialogs.
    s.flags.dialog_cancelled = false;
    if (!s.preset.firmware_help_path.isEmpty()) action_2(form, s.preset.firmware_help_path);

    // Applied after the preset list and explanations are read, so the advanced settings win over
    // the preset's own values.
    if (record.settings_set) apply_automatic_settings(s.cv_table, record.settings);

    // The list is laid out for the model just loaded.
    s.identity.chip_code = row.chip_code;
    // Chip code 0 sets the 168 flag and any other code sets the 328 flag, so exactly one of the
    // two is true.
    s.identity.chip_is_168 = row.chip_code == 0;
    s.identity.chip_is_328 = row.chip_code != 0;
    s.identity.speed_range_text = s.message_text(row.generation_text);
    s.link.decoder_type = row.decoder_type;
    fill_list1(form);
    // A model_line of 0 appends the row's model field, such as VM05, instead of a message text.
    const QString model = row.model_line ? s.message_text(row.model_line) : QLatin1String(row.model);
    // The model name is appended between two one-space lines, after fill_list1 has rebuilt the
    // list.
    s.main_list.setStringList(s.main_list.stringList()
                              << QStringLiteral(" ") << model << QStringLiteral(" "));

    show_standard_list_state(form);
}

} // namespace velmor
