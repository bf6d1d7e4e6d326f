#pragma once
#include "frame/shared_procedures.h"
#include "link/cv_writes.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace velmor {

class CvTable;
struct Session;

// The five light events the ZR module recognises: row k (0..4) has bit 2^k in CV96, CV99 and
// CV100, its infrared command in CV172 + k, and its own line in the continuous-sending message.
struct LightEventRow {
    int bit;
    int command_cv;
    int continuous_message;
};
inline constexpr std::array<LightEventRow, 5> kLightEventRows{{
    {1, 172, 155},  // left indicator
    {2, 173, 157},  // right indicator
    {4, 174, 158},  // hazard lights
    {8, 175, 159},  // front flashers
    {16, 176, 160}, // battery warning
}};
inline constexpr int kContinuousBit = 128;

// What the light-event dialog shows and edits: its boxes, the IR commands and the three running
// value fields. The rules are those of the dialog's controls; the form mirrors this state.
struct LightEvents {
    std::array<bool, 5> event{};      // servo moves on the event (event_value = bit when ticked)
    std::array<bool, 5> transistor{}; // transistor output switches
    std::array<bool, 5> direction{};  // servo direction reversed (not offered to the user)
    std::array<int, 5> command{};     // IR command number, 0..127
    std::array<bool, 5> continuous{}; // the command is sent continuously
    bool no_function = false;
    int cv100 = 0; // the value fields as shown
    int cv99 = 0;
    int cv96 = 0;

    // From the stored values of CV96, CV99, CV100 and CV172 to CV176 (empty or no number counts
    // as 0). rows_reported: each row whose continuous tick pushed an earlier one out.
    static LightEvents loaded(const CvTable& table, std::vector<int>* rows_reported = nullptr);

    void transistor_clicked(int row, bool ticked);
    void direction_clicked(int row, bool ticked);
    void event_clicked(int row, bool ticked);
    // The click ticks or unticks the box; either way the events are cleared.
    void no_function_clicked(bool ticked);
    void command_chosen(int row, int command_number);
    // True when ticking pushed out another row's tick (the exclusivity message is due).
    bool continuous_clicked(int row, bool ticked);
    void reset_events();

    // The value fields as the save recomputes them from the boxes.
    void recompute();
    int command_value(int row) const { return command[row] + (continuous[row] ? kContinuousBit : 0); }
};

// CV98 with the light function: bits 0 to 3 cleared, bit 4 set, bits 5 to 7 kept.
int cv98_with_light_function(int cv98);

// The save's question: what writing the light function sets and, only for a module that has a
// two-way turnout (CV39 = 2), that such a turnout has no position 3.
QString light_event_question(const Session& s);

// The save's writes in order (after recompute()): the turnout set to three ways with position 2,
// the light-event CVs, CV98, and the class and vehicle-number evaluation CVs cleared.
std::vector<CvWrite> light_event_writes(const LightEvents& e, int cv98);

} // namespace velmor
