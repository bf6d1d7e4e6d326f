#pragma once
#include <QString>

namespace velmor {

class CvTable;
struct Session;

// What the close check decides from CV39, CV40, CV41 and CV100 of the CV table.
struct CloseVerdict {
    bool warn = false;
    int text = 0; // message text of the warning (5 to 10)
};
CloseVerdict close_check(const CvTable& table);
// The warning: message text n, an empty line, message texts 11 and 12.
QString close_warning_text(const Session& session, int n);

// The decoder info box: identity of the decoder last read and the data files in use.
QString decoder_info_text(const Session& session);

} // namespace velmor
