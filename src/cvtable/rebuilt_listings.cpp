/*
 * Rebuilds the main list from column 2 of the CV table after a saved list was opened.
 * rebuilt_cv_lines gives the common head, relist_cvs_lines extends it to CV182 or CV184, and
 * relist_battery_lines adds battery rows from column 14, then copies raw lines from the list
 * file's line buffer.
 */
#include "rebuilt_listings.h"

#include "frame/main_list_lines.h"

namespace velmor {

namespace {

const QString kBlank = QStringLiteral(" ");

QString value_line(const Session& s, int cv) {
    return cv_line(cv, s.cv_table.cell(cv, 2));
}

} // namespace

QStringList rebuilt_cv_lines(const Session& s, int last) {
    QStringList lines;
    const QString label = s.message_text(301);
    for (int step = 1; step <= 28; ++step)
        lines << label + speed_step_label(step) + s.cv_table.cell(98 - step, 2);
    lines << kBlank << value_line(s, 1) << value_line(s, 3);
    for (int cv = 11; cv <= 69; ++cv)
        lines << value_line(s, cv);
    lines << kBlank << QStringLiteral("CV70 - CV97 ") + s.message_text(300) << kBlank << value_line(s, 98);
    for (int cv = 100; cv <= last; ++cv)
        lines << value_line(s, cv);
    return lines;
}

QString saved_battery_text(const CvTable& table, int cv) {
    const QString& t = table.cell(cv, 14);
    const qsizetype star = t.indexOf(u'*');
    // "12*abc" gives "abc"; a text without "*" is returned whole.
    return star < 0 ? t : t.mid(star + 1);
}

QStringList relist_cvs_lines(const Session& s, bool fw3) {
    return rebuilt_cv_lines(s, fw3 ? 184 : 182);
}

QStringList relist_battery_lines(const Session& s) {
    QStringList lines{s.message_text(574) + QStringLiteral(":")};
    lines << rebuilt_cv_lines(s, 166) << kBlank;
    for (int cv = 167; cv <= 171; ++cv)
        lines << saved_battery_text(s.cv_table, cv);
    lines << kBlank << saved_battery_text(s.cv_table, 172);
    for (int cv = 173; cv <= 177; ++cv)
        lines << value_line(s, cv);
    lines << kBlank;

    const auto& buffer = s.files.line_buffer;
    int k = 178;
    for (; k <= ListFiles::kLastLine; ++k) {
        lines << buffer[k];
        // Each line from 178 on is copied, including the one that, together with its next line,
        // heads the calculated block. The last buffer line is tested against an empty next line.
        if (heads_calculated_block(buffer[k], k < ListFiles::kLastLine ? buffer[k + 1] : QString())) break;
    }
    // The line after the block heading is copied unconditionally. When no heading was found, k is
    // already past the end and nothing more is copied.
    if (++k <= ListFiles::kLastLine) lines << buffer[k++];
    // Copying stops before the line holding "Ende FS", or after the last buffer line.
    for (; k <= ListFiles::kLastLine && !buffer[k].contains(QStringLiteral("Ende FS")); ++k)
        lines << buffer[k];
    return lines;
}

} // namespace velmor
