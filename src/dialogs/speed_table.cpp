#include "speed_table.h"

#include "frame/main_list_lines.h"
#include "frame/session.h"

namespace velmor {

std::optional<int> step_line_index(const Session& s, const QStringList& lines, int step) {
    const QString suffix = speed_step_label(step);
    const QString labels[] = {s.message_text(301) + suffix, s.message_text(412) + suffix};
    for (int i = 0; i < lines.size(); ++i)
        for (const QString& start : labels)
            if (lines[i].startsWith(start)) return i;
    return std::nullopt;
}

int speed_scale_top(const Session& s) {
    return s.identity.speed_range_text == s.message_text(299) ? 180 : 168;
}

std::optional<int> stored_table_step(const Session& s, int table, int step) {
    const int p = 56 * (table - 1) + 57 - 2 * step; // counted from 1
    const QByteArray& r = s.link.ram_reply;
    if (table < 1 || table > 4 || step < 1 || step > 28 || p > r.size()) return std::nullopt;
    return static_cast<unsigned char>(r[p - 1]);
}

bool stored_tables_read(const Session& s) {
    return stored_table_step(s, 4, 1).has_value();
}

} // namespace velmor
