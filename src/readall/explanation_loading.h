#pragma once
#include "readall/file_choice.h"
#include "readall/load_report.h"

#include "frame/explanation_format.h"
#include "frame/session.h"

// Loading the explanation texts of the decoder just read into the explanation table.
namespace velmor {

// Records the choice (help_file_name and the companion path are emptied first, then set from
// a file that opens) and loads: rows 0 to 200 emptied, the main file's blocks from row 1 (an
// empty line takes a row), the ZR module's hardware-code-43 rows 28 and 30, the firmware 6/7
// secondary blocks, the fixed CV22 and CV56 texts and the CV160 block of the companion.
// A missing file is reported and the rest still loads (with no main file, every row is
// emptied); a fault inside a file leaves the table as it was and is the report's failure.
// The choice must not be a firmware message.
LoadReport load_explanations(Session& s, const ExplanationChoice& choice);

// The CV160 record of a V1 explanation file: the first line that begins with "CV160" or "160;" is its header,
// followed by as many text lines as the header's count gives.
struct V1Record {
    enum Status {
        Found,
        NoHeader,   // no line begins with the CV160 header
        HeaderLast, // the header is the file's last line: no record
        BadCount,   // the count is no number
        TooLong,    // more lines than a row holds
        Truncated,  // the file ends inside the record
        Binary,     // a control character in the record
    };
    Status status = NoHeader;
    ExplanationBlock block;
    int line = 0; // the file line (from 1) of the header
};
V1Record find_v1_record(const QStringList& lines);

} // namespace velmor
