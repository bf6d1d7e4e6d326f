/*
 * Holds the state behind the ZR module's light-event dialog and turns it into CV writes.
 * LightEvents keeps per-row tick arrays next to three running value fields (cv100, cv96, cv99).
 * The click handlers adjust those fields one step at a time, and recompute rebuilds them from the
 * ticks before a save. loaded fills the state from the table. light_event_writes then lists the CV
 * writes in their fixed order, with CV98 adjusted by cv98_with_light_function.
 */
#include "light_events.h"

#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "platform/whole_number.h"

namespace velmor {

LightEvents LightEvents::loaded(const CvTable& table, std::vector<int>* rows_reported) {
    LightEvents e;
    for (std::size_t k = 0; k < kLightEventRows.size(); ++k) {
        // The low seven bits are the IR command number; bit 7 (128) marks continuous sending.
        const int v = stored_byte(table.cell(kLightEventRows[k].command_cv, 2)).value_or(0);
        e.command[k] = v & 127;
        // Ticking a row unticks any earlier ticked row, so only the last row with bit 7 stays
        // continuous; each row that displaced another is reported.
        if ((v & kContinuousBit) && e.continuous_clicked(int(k), true) && rows_reported)
            rows_reported->push_back(int(k));
    }
    const int cv100 = stored_byte(table.cell(100, 2)).value_or(0);
    e.cv100 = cv100;
    // CV100 of 0 ticks "no function", which leaves every event box clear.
    if (cv100 == 0) {
        e.no_function_clicked(true);
    } else {
        for (std::size_t k = 0; k < kLightEventRows.size(); ++k)
            e.event[k] = (cv100 & kLightEventRows[k].bit) != 0;
    }
    // The stored directions and transistor outputs count even without a light event.
    const int cv96 = stored_byte(table.cell(96, 2)).value_or(0);
    const int cv99 = stored_byte(table.cell(99, 2)).value_or(0);
    for (std::size_t k = 0; k < kLightEventRows.size(); ++k) {
        e.direction[k] = (cv96 & kLightEventRows[k].bit) != 0;
        e.transistor[k] = (cv99 & kLightEventRows[k].bit) != 0;
    }
    // Only the five event bits stay in these fields, while cv100 keeps the loaded byte, including
    // bit 7.
    e.cv96 = cv96 & 31;
    e.cv99 = cv99 & 31;
    return e;
}

void LightEvents::transistor_clicked(int row, bool ticked) {
    transistor[row] = ticked;
    // The field moves by the row's bit, so it matches the ticked boxes only as long as each call
    // really flips the box.
    cv99 += ticked ? kLightEventRows[row].bit : -kLightEventRows[row].bit;
}

void LightEvents::direction_clicked(int row, bool ticked) {
    direction[row] = ticked;
    cv96 += ticked ? kLightEventRows[row].bit : -kLightEventRows[row].bit;
}

void LightEvents::event_clicked(int row, bool ticked) {
    event[row] = ticked;
    int sum = 0;
    for (std::size_t k = 0; k < kLightEventRows.size(); ++k)
        if (event[k]) sum += kLightEventRows[k].bit;
    // Bits 5 to 7 of the field go; the save adds bit 7 again for the IR commands.
    cv100 = sum;
    // Unticking the last event ticks "no function", which also clears the directions and cv96.
    if (sum != 0)
        no_function = false;
    else
        no_function_clicked(true);
}

void LightEvents::no_function_clicked(bool ticked) {
    no_function = ticked;
    reset_events();
}

// Transistor ticks and cv99 are left as they are.
void LightEvents::reset_events() {
    cv100 = 0;
    cv96 = 0;
    event.fill(false);
    direction.fill(false);
}

void LightEvents::command_chosen(int row, int command_number) {
    command[row] = command_number;
    // Any command above 0 sets the continuous bit in cv100.
    if (command_number > 0) {
        cv100 |= kContinuousBit;
        return;
    }
    // The bit is cleared only when no other row still has a command.
    for (std::size_t k = 0; k < command.size(); ++k)
        if (int(k) != row && command[k] != 0) return;
    cv100 &= ~kContinuousBit;
}

bool LightEvents::continuous_clicked(int row, bool ticked) {
    continuous[row] = ticked;
    // Unticking never pushes another row out, so it never asks for the message.
    if (!ticked) return false;
    bool others = false;
    for (std::size_t k = 0; k < continuous.size(); ++k)
        if (int(k) != row && continuous[k]) {
            others = true;
            continuous[k] = false;
        }
    return others;
}

void LightEvents::recompute() {
    if (no_function) {
        // "No function" also zeroes cv99, even with transistor boxes ticked.
        cv100 = cv96 = cv99 = 0;
        return;
    }
    cv100 = cv96 = cv99 = 0;
    bool commands = false;
    for (std::size_t k = 0; k < kLightEventRows.size(); ++k) {
        const int bit = kLightEventRows[k].bit;
        if (event[k]) cv100 += bit;
        if (direction[k]) cv96 += bit;
        if (transistor[k]) cv99 += bit;
        commands = commands || command[k] > 0;
    }
    // For example, events on rows 0 and 1 and a command on row 3 give cv100 = 1 + 2 + 128 = 131.
    if (commands) cv100 += kContinuousBit;
}

int cv98_with_light_function(int cv98) {
    // For example, cv98 = 47 gives (47 & 240) | 16 = 32 | 16 = 48.
    return (cv98 & 240) | 16;
}

QString light_event_question(const Session& s) {
    const QString crlf = QStringLiteral("\r\n");
    QString question = s.message_text(150) + crlf + s.message_text(151) + crlf + s.message_text(152) + crlf;
    // CV39 is read with current_value; only a value of 2 adds the extra line.
    if (current_value(s, 39) == 2) question += s.message_text(153) + crlf;
    return question + crlf + s.message_text(154);
}

std::vector<CvWrite> light_event_writes(const LightEvents& e, int cv98) {
    // The turnout's three CVs go without pauses, the others with 0.1 s after each.
    std::vector<CvWrite> w{{39, 3, 0}, {40, 4, 0}, {41, 4, 0}, {96, e.cv96, 0.1}, {100, e.cv100, 0.1}};
    for (std::size_t k = 0; k < kLightEventRows.size(); ++k)
        w.push_back({kLightEventRows[k].command_cv, e.command_value(int(k)), 0.1});
    w.push_back({99, e.cv99, 0.1});
    w.push_back({98, cv98_with_light_function(cv98), 0.1});
    // These ranges clear 55 CVs (8 + 31 + 8 + 8), so the list holds 67 writes in all.
    for (const auto& [first, last] : {std::pair{111, 118}, {140, 170}, {101, 108}, {120, 127}})
        for (int cv = first; cv <= last; ++cv)
            w.push_back({cv, 0, 0.1});
    return w;
}

} // namespace velmor
