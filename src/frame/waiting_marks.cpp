/*
 * Keeps the main list's marks of values waiting to be written in step with the CV table. For each
 * CV it edits that CV's own line. For CV70 to CV97 outside ZR modules it also edits up to two
 * speed-step lines (step 98 - cv), found by step_line_index and lower_step_line_index.
 * mark_waiting_values edits a copy of the list and stores it back only when something changed.
 * mark_loaded_waiting_values first drops waiting values whose CV the list does not show, then
 * marks the rest.
 */
#include "waiting_marks.h"

#include "frame/image_positions.h"
#include "frame/main_list_lines.h"
#include "frame/session.h"

namespace velmor {

namespace {
// A main-list line without the marker an earlier load appended (and the blanks before it).
QString without_marker(const QString& line) {
    // Cuts at the first '[' and backs over the blanks before it, so "x = 6   [12]" becomes "x =
    // 6"; a line without '[' is returned whole.
    const qsizetype p = line.indexOf(u'[');
    if (p < 0) return line;
    qsizetype end = p;
    while (end > 0 && line[end - 1] == u' ')
        --end;
    return line.left(end);
}

void mark_step_line(QString& line, const QString& value) {
    line = without_marker(line);
    // The gap depends on the unmarked line's length: 9 blanks after 17 characters, 7 after 18 and
    // 6 after any other length; an empty value leaves the line unmarked.
    const int blanks = line.size() == 17 ? 9 : line.size() == 18 ? 7 : 6;
    if (!value.isEmpty()) line += QString(blanks, u' ') + u'[' + value + u']';
}
// What follows the step's label in its line becomes value, without a marker.
void set_step_value(QString& line, const QString& step_label, const QString& value) {
    const qsizetype p = line.indexOf(step_label);
    // Everything after the label, an old marker included, is replaced; a line without the label
    // stays as it is.
    if (p >= 0) line = line.left(p + step_label.size()) + value;
}
} // namespace

std::optional<int> step_line_index(const Session& s, const QStringList& lines, int step) {
    const QString suffix = speed_step_label(step);
    const QString labels[] = {s.message_text(301) + suffix, s.message_text(412) + suffix};
    for (int i = 0; i < lines.size(); ++i)
        for (const QString& start : labels)
            if (lines[i].startsWith(start)) return i;
    return std::nullopt;
}

std::optional<int> lower_step_line_index(const Session& s, const QStringList& lines, int step) {
    const int type = s.link.decoder_type;
    if (type < 7 || is_zr_module(type) || step < 1 || step > 28) return std::nullopt;
    // The table follows its heading (ending in message text 306) and a blank line, step 28 first.
    const qsizetype heading = lines.indexOf(s.message_text(306));
    if (heading < 0) return std::nullopt;
    // Step 28 sits two lines below the heading and step 1 twenty-seven lines further down: for
    // step 5 the index is heading + 2 + 23. That line must also begin with text 301 and the reset
    // label, else there is no index.
    const qsizetype i = heading + 2 + (28 - step);
    if (i >= lines.size() || !lines[i].startsWith(s.message_text(301) + reset_step_label(step)))
        return std::nullopt;
    return static_cast<int>(i);
}

void mark_waiting_value(const Session& s, QStringList& lines, int cv, const QString& value) {
    const int i = cv_line_index(lines, cv);
    if (i >= 0) {
        const QString line = without_marker(lines[i]);
        // leftJustified pads to 18 characters and never cuts a longer line, so "CV 1 = 3" (8
        // characters) gets 10 blanks and then " [value]".
        lines[i] = value.isEmpty() ? line : line.leftJustified(18) + QStringLiteral(" [") + value + u']';
    }
    if (cv < 70 || cv > 97 || is_zr_module(s.link.decoder_type)) return;
    // CV70 is step 28 and CV97 is step 1; both of the step's lines get the same marker.
    for (const auto& step : {step_line_index(s, lines, 98 - cv), lower_step_line_index(s, lines, 98 - cv)})
        if (step) mark_step_line(lines[*step], value);
}

void show_written_value(const Session& s, QStringList& lines, int cv, const QString& value) {
    const int i = cv_line_index(lines, cv);
    if (i >= 0) lines[i] = cv_line(cv, value);
    if (cv < 70 || cv > 97 || is_zr_module(s.link.decoder_type)) return;
    const int step = 98 - cv;
    if (const auto upper = step_line_index(s, lines, step))
        set_step_value(lines[*upper], speed_step_label(step), value);
    if (const auto lower = lower_step_line_index(s, lines, step))
        set_step_value(lines[*lower], reset_step_label(step), value);
}

void mark_waiting_values(Session& s) {
    const QStringList before = s.main_list.stringList();
    QStringList lines = before;
    for (const auto& [cv, value] : waiting_values(s.cv_table))
        mark_waiting_value(s, lines, cv, value);
    // setStringList resets the model, so it is skipped when no mark changed.
    if (lines != before) s.main_list.setStringList(lines);
}

namespace {
// Whether lines show CV cv: its own line or, for the speed steps CV70 to CV97, a step's line.
bool shows_cv(const Session& s, const QStringList& lines, int cv) {
    if (cv_line_index(lines, cv) >= 0) return true;
    return cv >= 70 && cv <= 97 && !is_zr_module(s.link.decoder_type) &&
           (step_line_index(s, lines, 98 - cv) || lower_step_line_index(s, lines, 98 - cv));
}
} // namespace

void mark_loaded_waiting_values(Session& s) {
    const QStringList lines = s.main_list.stringList();
    for (const auto& [cv, value] : waiting_values(s.cv_table))
        if (!shows_cv(s, lines, cv)) s.cv_table.set(cv, 15, QString());
    mark_waiting_values(s);
}

} // namespace velmor
