#pragma once
#include "link/programmer_link.h"

#include <functional>
#include <optional>
#include <vector>

class QListView;
class QWidget;

// Writing CVs (from dialogs and deferred batches) and keeping the tables in step with what was
// written.
namespace velmor {

struct Session;

// The CV's current value (column 2) as a whole number; nullopt when the table holds no number.
std::optional<int> current_value(const Session& s, int cv);

// Writes value into CV cv, only into device (unless an enclosing batch names its own device);
// Written only when the unit acknowledged it (the link has told the user why not otherwise).
WriteStatus write_dialog_cv(Session& s, int cv, int value, const WriteDevice& device = {},
                            TypedValue typed = TypedValue::Kept);

// After a write the device shown took (the link calls it for every such write): the value into
// column 2 of the CV's row and its main-list lines (found by the exact CV number, and a speed step's
// lines). A value typed in the main window for the CV (column 15) still waits, its lines marked with
// it, unless the write put in exactly it or `typed` ends it.
void record_written_value(Session& s, int cv, int value, TypedValue typed);

// Selects the main-list line of CV cv (found by the exact CV number) in list, where there is one.
void select_cv_line(const Session& s, int cv, QListView* list);

struct CvWrite {
    constexpr CvWrite(int cv_number = 0, int cv_value = 0, std::optional<double> pause = std::nullopt,
                      TypedValue typed_value = TypedValue::Kept)
        : cv(cv_number), value(cv_value), pause_seconds(pause), typed(typed_value) {}
    int cv;
    int value;
    std::optional<double> pause_seconds; // after this write; the sequence's pause when unset
    TypedValue typed;                    // what the write does to a value typed for the CV
};

enum class DeviceAnswer {
    Target,   // the device meant answers
    Other,    // another device answers; the user has been told that nothing is written
    NoAnswer, // the link has told the user why not
};

// The type of the decoder (or module) the main window shows: of the last read, or of the list
// opened after it.
int shown_decoder_type(const Session& s);

// Identifies what answers at the unit before writes meant for device (Any needs no exchange).
DeviceAnswer identify_target(Session& s, const WriteDevice& device);

// The device that answers at the unit now; the window keeps the type it shows.
struct AnsweringDevice {
    int decoder_type;
    QByteArray type_reply;
};
// nullopt when nothing answered (the link has said why) or when the answer names no device the
// program knows (the user has been told).
std::optional<AnsweringDevice> identify_answering(Session& s);

// Why a sequence stopped.
enum class WriteStop {
    None,
    Busy,        // the unit was busy: nothing was tried
    OtherDevice, // not the device meant: nothing more was written
    NotTaken,    // a write (or the identification before it) did not go through
};

// Whether a write ended this way because the device answering is not the one meant (another type,
// or inside a batch a type the unit's table does not know).
bool another_device_answered(WriteStatus status);

struct WriteRun {
    int written = 0;              // acknowledged writes, from the start of the sequence
    std::optional<int> failed_cv; // the first write not acknowledged; nothing after it was sent
    WriteStop stop = WriteStop::None;
    bool complete() const { return !failed_cv; }
};

struct WriteSequenceOptions {
    double pause_seconds = 0.1;     // after each acknowledged write that sets no pause of its own
    QWidget* busy_widget = nullptr; // disabled while the sequence runs
    QListView* list = nullptr;      // the main list view, to select each written line
    // Checked at each write: by default, writes go only into a decoder of the type read.
    WriteTarget target = WriteTarget::ReadDecoder;
    bool confirm_each = false;                     // true: the link confirms each write itself
    std::function<void(int cv)> before_write = {}; // told each CV just before its write
};

// Writes in order without a confirmation per write, selecting each written CV's line in the list
// given. Writes nothing unless the target answers, and stops where another device answers in its
// place. Stops at the first write the unit does not acknowledge; the link has told the user why. A
// sequence asked for while another runs, or while the unit is busy, sends nothing and fails at its
// first CV.
WriteRun write_cv_sequence(Session& s, const std::vector<CvWrite>& writes,
                           const WriteSequenceOptions& options = {});

// Message 640 with the CVs of writes that the unit did not take; nothing when the run is complete,
// when it could not start because the unit was busy, or when another device answered before the
// first write.
void report_failed_writes(Session& s, const WriteRun& run, const std::vector<CvWrite>& writes);

} // namespace velmor
