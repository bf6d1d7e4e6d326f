#pragma once
#include "frame/session.h"

#include <QString>
#include <QStringList>

// The main list built after a preset or standard-value list was loaded into the CV table.
namespace velmor {

class Hauptform;

// The speed steps (CV97 down to CV70), CV1, CV3, CV11 to CV69, the CV70 - CV80 group line, CV98
// and CV100 to last_cv, from column 2 of the CV table.
QStringList table_listing_lines(const Session& session, int last_cv);

// The lines fill_list1 shows for the current decoder_type, from column 2 of the CV table:
// 134 lines for types 0 to 6 and 80, up to 156 for 7 and 8 (CV140 to CV161), none otherwise.
QStringList fill_list1_lines(const Session& session);
// The same lines in the layout of decoder type `type`.
QStringList type_listing_lines(const Session& session, int type);

// Empties List1 and the labels Programm_Kennung and CV_Zeile (hidden), as every list builder does.
void clear_main_list(Hauptform& form);

// fill_list1: clears the list and labels and lists the CV table by decoder_type.
void fill_list1(Hauptform& form);

// The listing of types 0 to 6 inside load_standard_values: positions 1 to line_count, appended
// to the main list; CV70 to CV97 also go into speed_steps_read. At position 156 the generation
// text is taken from image bytes 1 and 2 when an image of the current decoder type is held.
void list_standard_values(Session& session);

// Whether the session holds a whole memory image of decoder type `type` (1024 data bytes for
// types 7 and 8, 512 otherwise).
bool image_held_for(const Session& session, int type);

// The listings of types 7/8 and of the ZR module from the memory image of the last read, appended
// to the main list; they write column 2 (7/8 also column 15 of CV2 and CV94 to CV97) and the
// identity. Without an image of the current decoder type they change nothing and return false.
bool fill_list_type78(Session& session);
bool fill_list_module(Session& session);

// A speed-step cell as a whole number: empty, non-numeric or out-of-range text counts as 0.
int speed_step_value(const QString& cell);

} // namespace velmor
