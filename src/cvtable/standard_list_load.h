#pragma once
#include "frame/session.h"

#include <QString>
#include <functional>

// What the standard-list commands share: reading a list's two files as the new working list,
// and the main window's state once such a list is shown.
namespace velmor {

class Hauptform;

// Reads the standard-value file and the explanation file of the program folder into fresh
// tables; `more` may then add to the explanations, returning false (after telling why) to refuse
// the load. The session takes the tables only when everything was read, and a standard list
// being no vehicle's list, saving it then asks for a name. Otherwise the fault is told (message
// texts 1 and 2 around the path, two line breaks after them when `message_breaks`; text 650 with
// the line of a damaged file) and nothing changes. True when loaded.
bool load_standard_list_files(Session& s, const QString& standard, const QString& explanation,
                              bool message_breaks = true,
                              const std::function<bool(ExplanationTable&)>& more = {});

// A loaded standard list is shown: the window title (version text and caption text 889), the
// write-all button writing the list back, saving, the searches and the comparison.
void show_standard_list_state(Hauptform& form);

} // namespace velmor
