#pragma once
#include <QStringList>

namespace velmor {

class CvTable;
struct Session;

// The printed vehicle CV list: "CV k", two tabs, "Wert= " and the value, a tab and the name, from
// row 1 to the row before the first empty CV number, at most up to the decoder's last row.
QStringList vehicle_cv_print_lines(const CvTable& cv_table, int decoder_type, int firmware_number);

// Asks for the heading (message text 274, or 275 for the module) and prints the list.
void mnu_FzCVdrucken_Click(Session& s);

} // namespace velmor
