#pragma once
#include "link/programmer_link.h"

#include <optional>

class QListView;

// Writing CVs from a dialog and keeping the tables in step with what was written.
namespace velmor {

struct Session;

// The CV's current value (column 2) as a whole number; nullopt when the table holds no number.
std::optional<int> current_value(const Session& s, int cv);

// Writes value into CV cv; Written only when the unit acknowledged it (the link has told the user
// why not otherwise).
WriteStatus write_dialog_cv(Session& s, int cv, int value);

// After an acknowledged write: the value into columns 2 and 15 of the CV's row and the CV's line
// of the main list replaced (found by its exact CV number) and selected in list, when given.
void record_written_value(Session& s, int cv, int value, QListView* list = nullptr);

} // namespace velmor
