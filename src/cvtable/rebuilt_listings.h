#pragma once
#include "frame/session.h"

#include <QStringList>

// The main list rebuilt from column 2 of the CV table after a saved list was opened.
namespace velmor {

// 28 speed steps, " ", CV1, CV3, CV11..CV69, the group line "CV70 - CV97 " between blanks, CV98,
// then CV100..CV`last`: the lines every rebuilt layout of types 7 and 8 begins with.
QStringList rebuilt_cv_lines(const Session& s, int last);

// relist_cvs (fw3 = false: CV100..CV182, 177 lines) and relist_cvs_fw3 (CV100..CV184, 179 lines):
// 28 speed steps, " ", CV1, CV3, CV11..CV69, the group line "CV70 - CV97 " between blanks,
// CV98, then CV100 on.
QStringList relist_cvs_lines(const Session& s, bool fw3);

// relist_battery_cvs: heading, the rebuilt lines up to CV166, the battery rows of CV167..CV172
// (column 14 after its first "*"), CV173..CV177, then the list file's lines from line 178
// through the calculated block (up to the line holding "Ende FS", at most line 550).
QStringList relist_battery_lines(const Session& s);

// The battery text of row cv (167..172) of an opened list: column 14 after its first "*", or all
// of it without one.
QString saved_battery_text(const CvTable& table, int cv);

} // namespace velmor
