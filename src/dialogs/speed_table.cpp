/*
 * Reads the value-scale top and the four stored speed tables of a battery decoder out of the
 * session.
 */
#include "speed_table.h"

#include "frame/main_list_lines.h"
#include "frame/session.h"

namespace velmor {

int speed_scale_top(const Session& s) {
    return s.identity.speed_range_text == s.message_text(299) ? 180 : 168;
}

std::optional<int> stored_table_step(const Session& s, int table, int step) {
    // Steps lie two bytes apart, falling: table 1 step 1 is byte 55 and step 28 byte 1, while
    // table 4 step 1, byte 223, is the farthest of all.
    const int p = 56 * (table - 1) + 57 - 2 * step; // counted from 1
    const QByteArray& r = s.link.ram_reply;
    if (table < 1 || table > 4 || step < 1 || step > 28 || p > r.size()) return std::nullopt;
    return static_cast<unsigned char>(r[p - 1]);
}

bool stored_tables_read(const Session& s) {
    return stored_table_step(s, 4, 1).has_value();
}

} // namespace velmor
