#pragma once
#include "link/cv_writes.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

class QListView;

// What the bus-stop and the fire-brigade automatic dialogs share: their six number fields, the
// stop-light string of CV112 and the writes of OK.
namespace velmor {

struct Session;
class CvTable;

// One number field and the CV it sets.
struct AutomaticField {
    int cv;
    int low, high;
    int below_message;      // 248 (below 1) or 252 (below 0)
    int above_message;      // 251 (seconds) or 249 (speed steps)
    const char* empty_text; // what an empty field becomes
};

// The six fields in checking order: CV109, CV110, CV103, CV104, CV105, CV106.
const std::array<AutomaticField, 6>& automatic_fields();
const AutomaticField& automatic_field(int cv);

// A field's text checked: the value it gives (rounded, halves to even), or the message and the
// text that replaces it. Text that is no number counts as empty.
struct FieldCheck {
    int value = 0;
    int message = 0; // 0 = accepted
    QString replacement;
    bool ok() const { return message == 0; }
};
FieldCheck check_automatic_field(const AutomaticField& field, const QString& text);

// Positions of the stop-light string ("10000011"): 1 is value 128, 8 is value 1.
constexpr int kDrivingLightPos = 1;
constexpr int kLight4Pos = 4;
constexpr int kLight3Pos = 5;
constexpr int kRightIndicatorPos = 7;
constexpr int kLeftIndicatorPos = 8;

// The value of a string of "0" and "1" read as bits, most significant first.
int bit_string_value(const QString& bits);
// bits with position pos (from 1) set to "1" or "0".
QString with_bit(QString bits, int pos, bool on);

// The three indicator boxes as a bit string shows them: hazard for "11" in positions 7 and 8,
// else left and right by their own position.
struct IndicatorBoxes {
    bool left = false, right = false, hazard = false;
};
IndicatorBoxes indicator_boxes(const QString& bits);
// Positions 7 and 8 following the boxes.
QString with_indicators(QString bits, const IndicatorBoxes& boxes);

// One CV that OK writes.
using AutomaticWrite = CvWrite;

// What OK has gathered.
struct AutomaticEntries {
    int cv100 = 0;
    std::array<int, 6> fields{}; // in the order of automatic_fields()
    QString lights_loaded;
    QString lights;
    bool light2 = false;
    std::optional<int> cv23; // the fire-brigade dialog's sound bits
};

// The writes in their order: CV100, CV109, CV110, CV103, CV104, CV105, CV106, CV112, CV111 (CV23).
// A value above 0 is written; 0 only where it differs from the CV table's value. CV112 only when
// the light string was changed; CV111 (and CV23) always.
std::vector<AutomaticWrite> automatic_writes(const AutomaticEntries& entries, const CvTable& table);

// Writes one after another without pauses (write_cv_sequence), only into a decoder of the type
// read: each recorded in the tables and the main list only after the unit acknowledged it, and
// nothing sent after the first write that was not. The lines of CV100 and CV23 are selected in list.
WriteRun run_automatic_writes(Session& s, const std::vector<AutomaticWrite>& writes, QListView* list);

} // namespace velmor
