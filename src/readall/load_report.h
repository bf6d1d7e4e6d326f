#pragma once
#include "frame/session.h"

#include <QString>
#include <optional>
#include <vector>

namespace velmor {

// A data file a read wanted and did not find.
struct MissingFile {
    enum Kind { Explanation, Companion, Secondary, Replacement, Standard } kind = Explanation;
    QString path; // full path; empty when no file is known for this decoder
};

// A fault inside a data file: the read is abandoned with the error message.
struct ReadFailure {
    QString error_text; // the runtime's words for the fault
    QString path;       // the file being read
    int row = 0;        // block or line number; 0 when none applies
};

struct LoadReport {
    std::vector<MissingFile> missing;
    std::optional<ReadFailure> failure;
};

// The runtime's words for the faults a data file can have.
inline QString type_mismatch_text() {
    return QStringLiteral("Type mismatch");
}
inline QString past_end_text() {
    return QStringLiteral("Input past end of file");
}
inline QString out_of_range_text() {
    return QStringLiteral("Subscript out of range");
}
// A fault no runtime error names (binary data, a row out of place, a missing field).
inline QString damaged_data_file_text(const Session& s) {
    return s.message_text(651);
}

} // namespace velmor
