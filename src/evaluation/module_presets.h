#pragma once
#include "link/cv_writes.h"

#include <optional>
#include <utility>
#include <vector>

// The receiver menu's fixed set-ups of the ZR module and its reset.
namespace velmor {

class Hauptform;
struct Session;

enum class PresetKind { Light, Class, Vehicle, Reset };

struct ModulePreset {
    const char* menu_entry;
    PresetKind kind;
    std::vector<int> servo_texts;   // shown when CV42 is not 1
    std::vector<int> confirm_texts; // first, a blank line, then one per line
    int title;
    int question_title; // of the battery question (class and vehicle presets)
    std::vector<std::pair<int, int>> writes;
};

const std::vector<ModulePreset>& module_presets();
const ModulePreset* module_preset(const char* menu_entry);

// What the answers lead to, before the preset's own list: the battery warning moves the servo
// (Yes, with a two-way turnout made three-way) or nothing does (No, a two-way turnout).
// battery is nullopt for presets that do not ask. Each write is followed by a pause of 0.1 s.
std::vector<CvWrite> preset_writes(const ModulePreset& p, std::optional<bool> battery,
                                   std::optional<int> cv39);

// The menu handler: servo check, confirmation, battery question, module check, writes, re-read.
void run_module_preset(Session& s, const ModulePreset& p);

} // namespace velmor
