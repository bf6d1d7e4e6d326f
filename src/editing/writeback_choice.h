#pragma once
#include "link/cv_writes.h"

#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

// Which CVs the write-back choice offers after the decoder's image was read again, and which values
// the marked lines leave to be written.
namespace velmor {

struct Session;

enum class PreparationRule {
    None,
    EmptyValue,  // an empty value counts as "0"; an empty pending value as the value
    SpeedPreset, // after a speed-step preset: CV2 and CV5 left out, values as whole numbers
};

struct WritebackVariant {
    std::vector<std::pair<int, int>> cvs; // ranges, both ends included
    PreparationRule rule = PreparationRule::None;
    bool language_words = false; // the column-2 lines use the user's language
    bool contains(int cv) const;
};
WritebackVariant writeback_variant(int decoder_type, int transfer_answer, int firmware_sublevel,
                                   int image_byte_80);

// One offered CV.
struct WritebackLine {
    int cv = 0;
    QString text; // "CV29 Alt = 6 Neu = 2"
    int flag = 2; // 2: the value (column 2) is offered, 15: the pending value
};

// The values as the preparation rule reads them; the CV table itself is never changed.
struct PreparedValues {
    std::array<QString, 257> value;   // column 2
    std::array<QString, 257> pending; // column 15
};

struct WritebackOffer {
    std::vector<WritebackLine> lines;
    std::array<int, 257> flags{}; // by CV: 2 or 15 for offered CVs
    PreparedValues prepared;
};

// The lines for CVs 1..line_count of the variant whose decoder value (decoder_values) differs from
// the value, or whose pending value differs from the decoder value, leaving out unused CVs, CVs
// whose decoder value is unknown, CVs whose typed value (column 15) the decoder holds and values
// nobody gave (empty cells). typed_put_in: the CVs whose typed value the batch has just put in; no
// line fills its slot (writeback_slot) with a value for one of them or for a CV of the same byte.
WritebackOffer writeback_offer(const Session& s, const std::vector<int>& typed_put_in = {});

// What the write of a marked line's value brings along (companion_writes), for a device of
// decoder_type, leaving out every write into a CV whose typed value the batch has just put in
// (typed_put_in) or into a CV of its byte: the choice judges these as it judges its lines.
std::vector<CvWrite> writeback_companions(const Session& s, int decoder_type, int cv, int value,
                                          const std::vector<int>& typed_put_in);

// The slot a marked line of CV n fills and the CV whose value goes there (CV11..CV14 crosswise).
int writeback_slot(int cv);

// The value for the slot of a marked line: the prepared value or pending value of the slot's CV,
// as the line's flag says.
QString writeback_value(const WritebackOffer& offer, int cv);

} // namespace velmor
