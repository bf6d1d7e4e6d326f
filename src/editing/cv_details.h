#pragma once
#include <QString>
#include <optional>

// What the CV selection shows for a CV, computed from the session's tables and identity.
namespace velmor {

struct Session;

// The caption of the single-write button for cv.
QString single_write_caption(const Session& s, int cv);
// The red note: for a CV whose marker (column 14) is exactly "rot"; empty otherwise.
QString red_note(const Session& s, int cv);
// The explanation: title line, an empty line, line 2, then lines 3.. up to the first empty one;
// for CV7 the firmware text in its place.
QString explanation_text(const Session& s, int cv);
// The name in place of column 4 for CV7 and CV11..CV14 of decoder types 0..8 and 80.
std::optional<QString> special_name(const Session& s, int cv);

// The alternative detail display: the explanation from the block's own line count (CV20 only its
// "000" lines while the value is 0) and, for CV11..CV18, the note and the pair's factory address.
struct AlternativeDetails {
    QString explanation;
    std::optional<int> note_text;   // message text 426, 427 or 428
    std::optional<int> pair_number; // factory value of the pair's first CV x 256 + the second's
};
AlternativeDetails alternative_details(const Session& s, int cv);

// Where CV11..CV14 show a servo address instead of the chooser.
enum class ServoView {
    Servo1,       // servo layout with servo 1's address
    Servo2,       // servo layout with servo 2's address
    Normal,       // normal layout
    NormalServo2, // normal layout; the hidden address field takes servo 2's address (port open)
    LabelOnly,    // label "CV", address field and its label hidden; the rest as it was
};
ServoView servo_view(int maintenance_byte, int cv, bool port_open);

} // namespace velmor
