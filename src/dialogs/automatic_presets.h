#pragma once
#include "stop_automatic_form.h"

#include <QString>
#include <optional>
#include <span>

// The bus-stop and fire-brigade preset lists of each decoder model (menu mnu_VListe).
namespace velmor {

class Hauptform;

// One preset menu entry and what it loads.
struct PresetRow {
    const char* menu_entry; // "mnu_VM04_Bus_08"
    AutomaticKind kind;
    const char* model;  // "VM04"
    const char* suffix; // "_08", "_09" or ""
    const char* decoder_code;
    int decoder_type;
    int chip_code;        // 0: ATmega168, 1: ATmega328
    int generation_text;  // message text 299 (speed steps up to 180) or 298
    int model_line;       // message text of the model line; 0: the model's name
    int guard_title;      // message text
    int abort_text;       // message text when no explanation file was chosen
    const char* fallback; // the explanation file then; "vm07"/"vm08": by language
};

std::span<const PresetRow> preset_rows();
const PresetRow* preset_row(const QString& menu_entry);

// "CV_VM04_Bus_V1_08.txt" ... "CV_VM08_FW_V4.txt".
QString preset_file(const PresetRow& row, int variant);
// The row's explanation file when none was chosen; nullopt for a language outside 1..5 where the
// file goes by language.
std::optional<QString> fallback_explanation_file(const PresetRow& row, int language);

// The chooser form of a kind: "V_Busautomatik" or "V_FWautomatik".
QString variant_chooser_form(AutomaticKind kind);

// The loader of a preset entry: the variant, the preset list into the CV table, the explanations,
// the advanced settings laid over it, the main list in the model's layout and the model's identity.
// Writes nothing to the decoder; the write-all button writes the list back.
void load_automatic_preset(Hauptform& form, const PresetRow& row);

} // namespace velmor
