#pragma once
#include "link/cv_writes.h"
#include "link/programmer_link.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Rules the write commands share.
namespace velmor {

struct Session;
class CvTable;

// The CV40/CV41 values that the turnout mode in CV39 ("2", "3" or "4") permits; nullopt for any
// other mode.
struct TurnoutRange {
    int low;
    int high;
};
std::optional<TurnoutRange> turnout_range(const QString& cv39);
// CV40 and CV41 whose values (cv40, cv41) do not fit the turnout mode cv39: what the correction
// asks for after CV39 took that mode.
std::vector<int> turnout_cvs_outside(const QString& cv39, const QString& cv40, const QString& cv41);

enum class CorrectionEnd {
    Done,
    NotTaken,   // a write the unit did not take (the link has said why); nothing more was asked
    DeviceGone, // a write found another device: nothing more was asked (the user has been told)
};
// The correction of the CVs `cvs` (40 and 41, in order) after a new turnout kind: for each, its message
// (178 or 179) and its correction dialog; a position changed there is written by `write` once a decoder
// has been read. A write that finds another device ends the correction: nothing more is asked of the
// module that is gone, and one box names what it still needs (the refused CV and those after it, but
// not those `named_elsewhere` leaves to another box). stop_when_not_taken: any other write the unit
// did not take ends it too.
CorrectionEnd correct_turnout_positions(Session& s, const std::vector<int>& cvs,
                                        const std::function<WriteStatus(int cv, int value)>& write,
                                        bool stop_when_not_taken,
                                        const std::function<bool(int cv)>& named_elsewhere = {});

// What a write of value into CV cv of a device of decoder_type brings along, in order after it: a ZR
// module's CV24 in mode 1 or 3 takes CV98 (as the table holds it) with bits 4 and 5 cleared. Each
// keeps a value typed for its CV waiting.
std::vector<CvWrite> companion_writes(const CvTable& table, int decoder_type, int cv, int value);

// Whether the single write may write CV cv of the current decoder: the ZR module every CV, with
// image byte 80 set CV1..CV184, other decoders CV1..CV161.
bool single_write_allowed(const Session& s, int cv);

// The message when the decoder does not match the list loaded (message texts 201, 202, the list's
// model, the connected model and 215).
QString mismatch_message(const Session& s);

} // namespace velmor
