#pragma once
#include "frame/explanation_format.h"
#include "frame/session.h"

#include <QString>

// The readers the preset commands call: the CV list (action_1) and the explanations (action_2).
namespace velmor {

class Hauptform;

// The path of file_path; a relative path lies in the program folder.
QString program_file_path(const Session& session, const QString& file_path);

// Loads the CV list file into line_buffer, line_count and the CV table rows 1..line_count,
// emptying nothing first. A file that cannot be opened is reported (message texts 1 and 2
// around the path) and nothing changes; the caller goes on either way. True when loaded.
bool action_1(Session& session, const QString& file_path);

// Reads the explanation file into explanation_table rows 1, 2, ... (each row emptied before
// its block fills it). Nothing changes when it cannot be opened.
ExplanationReadResult read_explanations(Session& session, const QString& path);

// action_2: the explanations of path, then the detail display of the selected CV with both
// write buttons enabled. Nothing changes when the file cannot be opened.
void action_2(Hauptform& form, const QString& path);

} // namespace velmor
