#pragma once
#include <QString>
#include <optional>
#include <vector>

// Rules the write commands share.
namespace velmor {

struct Session;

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

// Whether the single write may write CV cv of the current decoder: the ZR module every CV, with
// image byte 80 set CV1..CV184, other decoders CV1..CV161.
bool single_write_allowed(const Session& s, int cv);

// The message when the decoder does not match the list loaded (message texts 201, 202, the list's
// model, the connected model and 215).
QString mismatch_message(const Session& s);

} // namespace velmor
