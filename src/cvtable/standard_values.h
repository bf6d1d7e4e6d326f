#pragma once
#include "frame/session.h"

#include <QString>
#include <optional>

// Reloading the standard-value list of the current decoder (menu entry mnu_standart).
namespace velmor {

class Hauptform;

struct StandardReloadInputs {
    bool generation_180 = false; // speed_range_text equals message text 299
    int chip_code = 0;
    int decoder_type = 0;
    int language = 1;
};
StandardReloadInputs standard_reload_inputs(const Session& session);

// The standard-value file of the reload; nullopt when none fits the decoder.
std::optional<QString> standard_reload_file(const StandardReloadInputs& in);

// The ZR module's undated standard-value and explanation files of a language (1 to 5).
std::optional<QString> module_standard_file(int language);
std::optional<QString> module_explanation_file(int language);

enum class StandardReload {
    Loaded,
    NoFile,    // no file fits the decoder: told, nothing loaded
    NoImage,   // types 7, 8 and 80 without a memory image of that type: told, nothing loaded
    NotOpened, // not opened or with a fault: told, then the program ends
};

// Chooses and reads the standard-value file (every column, column 2 included), lists it by
// decoder type and selects CV1 in the chooser.
StandardReload load_standard_values(Hauptform& form);

// The menu command: the reload, then CV1's details with the write-all button disabled.
void mnu_standart_Click(Hauptform& form);

} // namespace velmor
