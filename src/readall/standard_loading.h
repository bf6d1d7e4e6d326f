#pragma once
#include "readall/file_choice.h"
#include "readall/load_report.h"

#include "frame/session.h"

#include <optional>

// Loading the standard-value file of the decoder just read into the CV table.
namespace velmor {

// Records the choice (standard_file_path and the companion path are emptied first) and loads:
// line_buffer 0 to 500 emptied, the file's lines from entry 1 (hardware code 43: entries 29
// and 31 from the replacement file), the companion from entry 161 for firmware 1 to 4 (not 3
// at sublevel 4), the fixed limit tails of the CV22 and CV56 lines, the firmware 6/7 secondary
// lines, then every row split into the table except the value column.
// Without a standard-value file the table keeps the decoder's values and loses the names,
// factory values and limits of columns 3 to 14, so no earlier decoder's stay; line_count is 0.
// A file with a fault (see standard_file_fault and standard_lines_fault) is treated the same
// and is the report's failure, naming the file and its line.
LoadReport load_standard_values_for_read(Session& s, const std::optional<StandardChoice>& choice);

// Entry text without its last `drop` characters, followed by `tail`.
QString replace_tail(const QString& entry, int drop, const QString& tail);

} // namespace velmor
