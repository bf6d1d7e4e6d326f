#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The marks of values waiting to be written (column 15) in the main list.
namespace velmor {

struct Session;

// Index of the main-list line that shows speed step `step` (1..28): the first line that begins
// with a step label (message text 301 or 412) and the step's " k = ", wherever the listing put it.
std::optional<int> step_line_index(const Session& s, const QStringList& lines, int step);

// Index of the step's line in the closing table ("Speedstep 28" down to "1") where that table
// lists the decoder's steps; the decoders of types 0 to 6 list their reset table there.
std::optional<int> lower_step_line_index(const Session& s, const QStringList& lines, int step);

// Marks `value` as waiting for CV cv in lines: on the CV's own line and, for the speed steps
// CV70 to CV97, on the step's lines. An empty value removes the marks.
void mark_waiting_value(const Session& s, QStringList& lines, int cv, const QString& value);

// Shows `value` as what CV cv holds in lines, unmarked: on the CV's own line and, for the speed
// steps CV70 to CV97, on the step's lines.
void show_written_value(const Session& s, QStringList& lines, int cv, const QString& value);

// Marks every value that waits (column 15 other than column 2) in the main list.
void mark_waiting_values(Session& s);

// After a list is loaded and listed: a value that waits for a CV the main list does not show no
// longer waits, and every other is marked, so write-all writes what the window shows waiting.
void mark_loaded_waiting_values(Session& s);

} // namespace velmor
