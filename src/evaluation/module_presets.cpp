/*
 * Holds the fixed set-ups of the ZR module offered in the receiver menu and carries one out.
 * make_presets builds the table once; module_presets hands it out and module_preset finds an entry
 * by its menu name. run_module_preset calls confirmed_writes, which asks the servo, confirmation
 * and battery questions and checks that a ZR module answers. preset_writes then turns the answers
 * into a list of writes, with any battery prefix first, and the list is written to the module,
 * failures are reported, and all CVs are read again.
 */
#include "module_presets.h"

#include "module_writes.h"

#include "frame/session.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"
#include "platform/waits.h"

#include <cstring>

namespace velmor {

namespace {
using Writes = std::vector<std::pair<int, int>>;

// Each light preset writes the same event value to both CV99 and CV100, after the fixed values for
// CV39, 40, 41, 96 and 98.
Writes light(int event) {
    return {{39, 3}, {40, 4}, {41, 4}, {96, 0}, {98, 48}, {99, event}, {100, event}};
}

// Appends a zero write for each CV in each inclusive range, after the writes already in w; for
// example {101, 108} adds eight writes.
Writes with_ranges(Writes w, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [first, last] : ranges)
        for (int cv = first; cv <= last; ++cv)
            w.emplace_back(cv, 0);
    return w;
}

// Vehicle presets end by zeroing CV101 to 108 and CV120 to 135, which is 24 writes after their own
// head.
Writes vehicle(Writes head) {
    return with_ranges(std::move(head), {{101, 108}, {120, 135}});
}

// Inclusive on both ends; gives an empty list when first > last.
std::vector<int> numbers(int first, int last) {
    std::vector<int> n;
    for (int k = first; k <= last; ++k)
        n.push_back(k);
    return n;
}

std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Confirmation texts shared by the light presets, each of which adds two texts of its own.
const std::vector<int> kLightHead{41, 42, 58, 59, 60, 46, 522};
const std::vector<int> kServo{39, 40};
const std::vector<int> kVehicleServo{539, 540};

// Fields in the order of ModulePreset: menu entry, kind, servo texts, confirmation texts, title,
// battery question title and writes. Light and reset presets carry 0 as question title because
// they are never asked the battery question.
std::vector<ModulePreset> make_presets() {
    const std::vector<int> vehicle_texts = numbers(541, 552);
    const Writes reset_head{{39, 3},  {40, 4}, {41, 4}, {92, 3}, {96, 0},
                            {97, 57}, {98, 0}, {99, 0}, {100, 0}};
    return {
        {"mnu_Pre_Licht1", PresetKind::Light, kServo, joined(kLightHead, {62, 63}), 64, 0, light(1)},
        {"mnu_Pre_Licht2", PresetKind::Light, kServo, joined(kLightHead, {65, 66}), 67, 0, light(2)},
        {"mnu_Pre_Licht3", PresetKind::Light, kServo, joined(kLightHead, {68, 69}), 70, 0, light(4)},
        {"mnu_Pre_Licht4", PresetKind::Light, kServo, joined(kLightHead, {71, 72}), 73, 0, light(8)},
        {"mnu_Pre_Licht5", PresetKind::Light, kServo, joined(kLightHead, {74, 75}), 76, 0, light(16)},
        {"mnu_Pre_Gattung1",
         PresetKind::Class,
         kServo,
         {41, 42, 43, 44, 45, 46, 47, 479, 48, 571, 51},
         52,
         57,
         {{96, 0}, {98, 66}, {99, 0}, {101, 14}, {134, 17}}},
        {"mnu_Pre_Gattung2",
         PresetKind::Class,
         kServo,
         {41, 42, 43, 44, 45, 46, 47, 479, 49, 50, 51},
         52,
         57,
         {{96, 0}, {98, 66}, {99, 0}, {101, 15}, {135, 17}}},
        {"mnu_Pre_Gattung3",
         PresetKind::Class,
         kServo,
         {41, 42, 43, 44, 45, 46, 53, 479, 55, 50, 56},
         57,
         57,
         {{96, 0}, {98, 34}, {99, 0}, {101, 12}, {132, 17}}},
        {"mnu_Pre_Fahrzeug1", PresetKind::Vehicle, kVehicleServo, vehicle_texts, 486, 486,
         vehicle({{96, 0}, {98, 36}, {99, 0}, {111, 1}, {141, 17}})},
        {"mnu_Pre_Fahrzeug2", PresetKind::Vehicle, kVehicleServo, vehicle_texts, 486, 486,
         vehicle({{96, 0}, {98, 36}, {99, 0}, {111, 2}, {142, 20}})},
        {"mnu_Pre_Fahrzeug3", PresetKind::Vehicle, kVehicleServo, joined({541, 542}, numbers(557, 570)), 486,
         486, vehicle({{92, 20}, {96, 0}, {98, 36}, {99, 0}, {111, 3}, {112, 4}, {143, 68}, {144, 65}})},
        {"mnu_CV_clear",
         PresetKind::Reset,
         {583},
         joined({583, 42, 58, 59, 60}, numbers(584, 592)),
         582,
         0,
         with_ranges(reset_head, {{43, 58}, {60, 91}, {101, 176}})},
    };
}

// The first text, a blank line, then each further text on a line of its own.
QString box_text(const Session& s, const std::vector<int>& texts) {
    // For texts {a, b, c} this gives "A\r\n\r\nB\r\nC\r\n"; a single text gets no line ending at
    // all.
    QString t;
    for (size_t i = 0; i < texts.size(); ++i) {
        t += s.message_text(texts[i]);
        if (i == 0 && texts.size() > 1)
            t += QStringLiteral("\r\n\r\n");
        else if (i > 0)
            t += QStringLiteral("\r\n");
    }
    return t;
}
} // namespace

const std::vector<ModulePreset>& module_presets() {
    // Built on the first call and kept for the rest of the program, so pointers returned by
    // module_preset stay valid.
    static const std::vector<ModulePreset> presets = make_presets();
    return presets;
}

// Linear search by strcmp; menu_entry must not be null. Gives nullptr when no preset has that
// name.
const ModulePreset* module_preset(const char* menu_entry) {
    for (const ModulePreset& p : module_presets())
        if (std::strcmp(p.menu_entry, menu_entry) == 0) return &p;
    return nullptr;
}

std::vector<CvWrite> preset_writes(const ModulePreset& p, std::optional<bool> battery,
                                   std::optional<int> cv39) {
    Writes w;
    if (battery) {
        // The battery writes come before the preset's own list, so a preset that writes one of the
        // same CVs has the last word.
        if (*battery) {
            w.emplace_back(100, 16);
            // A two-way turnout has no position 3, to which the battery warning moves the servo.
            if (cv39 == 2) w.insert(w.end(), {{39, 3}, {40, 4}, {41, 4}});
        } else {
            // With No, CV39 to 41 are set to 2, 0 and 0 whatever CV39 held before.
            w.insert(w.end(), {{100, 0}, {39, 2}, {40, 0}, {41, 0}});
        }
    }
    w.insert(w.end(), p.writes.begin(), p.writes.end());
    std::vector<CvWrite> sequence;
    for (const auto& [cv, value] : w)
        sequence.push_back({cv, value, 0.1});
    return sequence;
}

namespace {
// The questions of a preset and the check of what answers; nullopt when nothing is to be written.
std::optional<std::vector<CvWrite>> confirmed_writes(Session& s, const ModulePreset& p) {
    // When no UnitCommand can be had, nothing is asked and nothing is written.
    const UnitCommand command(s);
    if (!command) return std::nullopt;
    Prompts* prompts = s.services.prompts;
    if (!prompts) return std::nullopt;
    // The servo warning also appears when CV42 has no readable value, since an empty optional
    // never equals 1. It is the first servo text, plus the second after a blank line if there is
    // one.
    if (current_value(s, 42) != 1) {
        QString warning = s.message_text(p.servo_texts.front());
        if (p.servo_texts.size() > 1)
            warning += QStringLiteral("\r\n\r\n") + s.message_text(p.servo_texts[1]);
        if (prompts->message(warning, Buttons::OkCancel, Icon::None, {}, 2) != Answer::Ok)
            return std::nullopt;
    }
    if (prompts->message(box_text(s, p.confirm_texts), Buttons::OkCancel, Icon::None, s.message_text(p.title),
                         2) != Answer::Ok)
        return std::nullopt;
    // Stays nullopt for light and reset presets, so preset_writes adds no battery prefix for them.
    std::optional<bool> battery;
    const std::optional<int> cv39 = current_value(s, 39);
    if (p.kind == PresetKind::Class || p.kind == PresetKind::Vehicle) {
        battery = prompts->message(s.message_text(480) + QStringLiteral("\r\n"), Buttons::YesNo, Icon::None,
                                   s.message_text(p.question_title), 2) == Answer::Yes;
        // The extra notice appears only after Yes when CV39 currently reads 2, which matches the
        // case where preset_writes adds the three-way writes.
        if (*battery && cv39 == 2) prompts->message(s.message_text(153) + QStringLiteral("\r\n"));
    }
    // What the unit holds may have changed since the read: only a ZR module takes these values.
    if (!zr_module_answers(s)) return std::nullopt;
    return preset_writes(p, battery, cv39);
}
} // namespace

void run_module_preset(Session& s, const ModulePreset& p) {
    const auto writes = confirmed_writes(s, p);
    if (!writes) return;
    // Writes with no busy widget and no list, aimed at the ZR module; the read of all CVs
    // afterwards brings the table in line with the module.
    const WriteRun run = write_cv_sequence(s, *writes, {0, nullptr, nullptr, WriteTarget::ZrModule});
    report_failed_writes(s, run, *writes);
    wait_seconds(0.1);
    s.read_all_cvs();
}

} // namespace velmor
