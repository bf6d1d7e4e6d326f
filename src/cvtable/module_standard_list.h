#pragma once
#include "frame/session.h"

#include <QStringList>

// The ZR module's standard list as the working list (menu entry mnu_velmor_zr_list).
namespace velmor {

class Hauptform;

// The module's 146 CV lines: CV1 to CV116 from column 2 of the CV table; CV117 and up from the
// module's memory image, each value also put into column 2. Without image the CV table's values
// stand for those too.
QStringList module_standard_lines(Session& session, const DecoderImage* image);

// The lines of a type 7 or 8 decoder from column 2: speed steps, CV1, CV3, CV11 to CV69, the
// group line, CV98, CV100 to CV159, and CV160 when lane control is on.
QStringList type78_standard_lines(const Session& session);

// Loads the module's standard-value and explanation files of the current language into fresh
// tables, commits them only when both were read, lists them by decoder type and leaves the main
// window as for a loaded list. With no decoder read yet it first offers to read one.
void mnu_velmor_zr_list_Click(Hauptform& form);

} // namespace velmor
