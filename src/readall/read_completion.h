#pragma once
#include "readall/load_report.h"

#include "frame/session.h"

#include <QString>
#include <optional>
#include <vector>

// What the end of a whole-decoder read shows, apart from the window.
namespace velmor {

struct DecoderAddress {
    QString first;                 // DCC1
    std::optional<QString> second; // DCC2, shown only when CV21 bit 1 is set
};
// CV29 not 0: long addresses CV17 * 256 + CV18 and CV15 * 256 + CV16; otherwise CV1 and CV3
// as they stand. Values that are no number count as 0.
DecoderAddress decoder_address(const CvTable& table);

// The explanation of a CV as the read shows it: line 1, then the following lines up to the
// first empty one, each followed by an empty line when the block has a second line.
QString read_explanation_text(const ExplanationTable& table, int cv);

// The message of the read's error exit.
QString failure_text(const Session& s, const ReadFailure& f);

// One line naming the decoder of an image: type reply, firmware and sublevel.
QString decoder_description(const Session& s, const DecoderImage& image);

// The message naming the data files a read did not find, and the decoder (of the session's
// image) they belong to.
QString missing_files_text(const Session& s, const std::vector<MissingFile>& missing);

// The firmware message of a type 7 decoder whose firmware has no files.
QString firmware_message_text(const Session& s);

} // namespace velmor
