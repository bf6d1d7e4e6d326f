#pragma once
#include <QString>
#include <span>

namespace velmor {

struct Session;

// What a launcher checks before it shows its dialog.
enum class BeforeDialog {
    None,
    DecoderRead,   // only when a decoder has been read
    IdentityStamp, // only when image byte 505 is not 0, else message text 282
    TurnoutKind,   // the form by CV39: "2", "3" or "4"; for other values message text 776, no dialog
    ImageKept,     // only when a read kept a memory image, else message text 20
};

// What follows when the dialog has closed.
enum class AfterDialog {
    Nothing,
    ReRead,                // read_all_cvs whatever the dialog did
    ReReadUnlessCancelled, // read_all_cvs unless dialog_cancelled; then the flag is cleared
    EvaluationChain,       // as above, then the evaluation launcher of evaluation_mode 2 or 4
    ServoChain,            // unless cancelled: the servo set-up launcher and read_all_cvs; flag cleared
    ShowChosenCv,          // List1_DblClick when chosen_cv > 0
};

// How the launcher learns that its dialog was cancelled.
enum class CancelledBy {
    Flag,   // the dialog set dialog_cancelled
    Result, // the dialog closed without accepting (Cancel, close box)
};

// A menu entry that opens a dialog of another part of the program.
struct Launcher {
    const char* menu_entry;
    const char* form; // for TurnoutKind the stem: "Servo_Setup" + CV39
    BeforeDialog before;
    AfterDialog after;
    CancelledBy cancelled_by = CancelledBy::Flag;
};

std::span<const Launcher> launchers();
const Launcher* launcher_for(const QString& menu_entry);

// Runs the launcher of menu_entry; refused while the unit is busy. A form that is not registered
// yet is not shown and nothing follows it. Every launcher that reads dialog_cancelled clears it before
// showing its dialog, so a Cancel left over from an earlier dialog never suppresses its re-read;
// a dialog cancelled by its result is cancelled by its Cancel button and its close box alike.
void run_launcher(Session& session, const QString& menu_entry);

} // namespace velmor
