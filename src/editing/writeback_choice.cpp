/*
 * Builds the write-back offer after the decoder is read again. It compares each CV's decoder value
 * with the table's value (column 2) and pending typed value (column 15), and lists the differing
 * CVs as lines to mark. writeback_variant picks the CV ranges and the preparation rule.
 * writeback_offer copies the table into prepared values, adjusts them by that rule and words each
 * line. writeback_value later returns a marked line's value for its slot, where CV11..CV14 are
 * swapped by writeback_slot. CVs whose typed value the batch just put in, or CVs sharing their
 * byte, are kept out of both the lines and the companion writes.
 */
#include "writeback_choice.h"

#include "editing/text_pieces.h"
#include "editing/write_rules.h"
#include "frame/session.h"
#include "link/image_values.h"
#include "platform/whole_number.h"

#include <algorithm>

namespace velmor {

namespace {

struct Words {
    const char* marker;
    const char* old_word;
    const char* new_word;
};
// These default words serve every pending-value line (flag 15), and every column-2 line when the
// variant does not use the user's language.
constexpr Words kGerman = {"Nicht verwendet", " Alt = ", " Neu = "};

// Languages 1..5 have words. Any other number gives nullopt, and writeback_offer then skips every
// column-2 line of a variant that uses the user's language.
std::optional<Words> language_words(int language) {
    switch (language) {
    case 1:
        return kGerman;
    case 2:
        return Words{"Niet gebruikt", " Oud   = ", " Nieuw = "};
    case 3:
        return Words{"Not used", " Old = ", " New = "};
    case 4:
        return Words{"no utilizado", " Old = ", " New = "};
    case 5:
        return Words{"non utilis\u00e9", " Old = ", " New = "};
    default:
        return std::nullopt;
    }
}

QString whole_text(const QString& value) {
    // The text is read as a number and written back as a whole number held within long long's
    // range, so lines and prepared values show no fraction.
    return QString::number(clamped_whole<long long>(pieces::val(value)));
}

// Whether a write into cv would go where the batch has just put a value typed: into that CV or into
// one of the same byte.
class TypedPutIn {
  public:
    // The image positions are worked out once, when the object is built. holds then compares each
    // typed CV with cv by image byte.
    TypedPutIn(const Session& s, const std::vector<int>& typed_put_in)
        : positions_(image_cv_positions(image_map_inputs(s))), typed_(typed_put_in) {}
    bool holds(int cv) const {
        return std::ranges::any_of(typed_, [&](int typed) { return same_image_byte(positions_, typed, cv); });
    }

  private:
    ImagePositions positions_;
    // typed_ refers to the caller's vector, so that vector must outlive the object; both users
    // create and drop it within one call.
    const std::vector<int>& typed_;
};

} // namespace

bool WritebackVariant::contains(int cv) const {
    for (const auto& [from, to] : cvs)
        if (cv >= from && cv <= to) return true;
    return false;
}

WritebackVariant writeback_variant(int type, int answer, int sublevel, int byte80) {
    using R = PreparationRule;
    // An answer of 7 and a sublevel of 2 or more each pick different ranges and rules.
    const bool no = answer == 7;
    const bool new_sub = sublevel >= 2;
    // Types below 7 never reach past CV139. Only the case of answer 7 with a new sublevel uses the
    // user's language.
    if (type < 7) {
        if (no && new_sub) return {{{1, 3}, {5, 5}, {11, 58}, {60, 69}, {98, 139}}, R::None, true};
        if (no) return {{{1, 1}, {3, 3}, {11, 58}, {60, 69}, {98, 98}, {100, 139}}, R::None, false};
        if (new_sub) return {{{1, 3}, {5, 5}, {11, 58}, {60, 139}}, R::SpeedPreset, false};
        return {{{1, 1}, {3, 3}, {11, 58}, {60, 98}, {100, 139}}, R::None, false};
    }
    const WritebackVariant battery = {
        {{1, 1}, {15, 58}, {60, 171}, {173, 177}, {180, byte80 ? 184 : 182}}, R::EmptyValue, false};
    if (no && new_sub) return battery;
    // Type 57 with answer 7 adds CV180..181 to the usual answer-7 ranges.
    if (no && type == 57)
        return {{{1, 1}, {3, 3}, {11, 58}, {60, 69}, {98, 98}, {100, 139}, {180, 181}}, R::None, false};
    if (no) return {{{1, 1}, {3, 3}, {11, 58}, {60, 69}, {98, 98}, {100, 159}}, R::None, false};
    if (new_sub && byte80 == 0) return {{{1, 3}, {5, 5}, {11, 58}, {60, 159}}, R::SpeedPreset, false};
    if (new_sub) return battery;
    return {{{1, 1}, {3, 3}, {11, 58}, {60, 98}, {100, 159}}, R::None, false};
}

WritebackOffer writeback_offer(const Session& s, const std::vector<int>& typed_put_in) {
    WritebackOffer offer;
    const WritebackVariant variant = writeback_variant(s.link.decoder_type, s.writing.transfer_answer,
                                                       s.decoder.firmware_sublevel, s.decoder.image_byte_80);
    // All 257 entries are copied, CV0 included, so writeback_value can read any slot whatever the
    // variant or line count.
    for (int n = 0; n <= 256; ++n) {
        offer.prepared.value[n] = s.cv_table.cell(n, 2);
        offer.prepared.pending[n] = s.cv_table.cell(n, 15);
    }
    const std::optional<Words> local = language_words(s.settings.language);
    // A line fills its slot (writeback_slot): never where the batch has just put a value typed.
    const TypedPutIn put_in(s, typed_put_in);
    // Lines never go past CV256 or past the number of lines loaded.
    const int last = std::min(s.files.line_count, 256);
    for (int n = 1; n <= last; ++n) {
        // The check uses the slot the line fills, so for CV11 it tests CV12's position.
        if (!variant.contains(n) || put_in.holds(writeback_slot(n))) continue;
        QString& value = offer.prepared.value[n];
        QString& pending = offer.prepared.pending[n];
        if (variant.rule == PreparationRule::EmptyValue) {
            if (value.isEmpty()) value = QStringLiteral("0");
            if (pending.isEmpty()) pending = value;
        } else if (variant.rule == PreparationRule::SpeedPreset && s.flags.speed_preset_applied) {
            // Under a speed preset, CV2 and CV5 get no line, and their prepared values stay as the
            // table holds them.
            if (n == 2 || n == 5) continue;
            value = whole_text(value);
        }
        const QString& decoder = s.link.decoder_values[n];
        // Only what the decoder holds is compared, and only a value someone gave is offered: the
        // rules' stand-ins for empty cells ("0") are nobody's values.
        if (decoder.isEmpty()) continue;
        // These read the table, not the prepared values, so a "0" filled in by the EmptyValue rule
        // never counts as given.
        const bool value_given = !s.cv_table.cell(n, 2).isEmpty();
        const bool pending_given = !s.cv_table.cell(n, 15).isEmpty();
        // The decoder holds the value typed for the CV (the batch has just put it there): the list's
        // older value is not offered over it.
        if (pending_given && pieces::whole(s.cv_table.cell(n, 15)) == pieces::whole(decoder)) continue;
        // Column 2 wins. Flag 15 applies only when no value was given, or when the value's text
        // equals the decoder's. Example: value "6", decoder "6" and pending "2" give flag 15 and
        // the line "CV29 Alt = 6 Neu = 2".
        int flag = 0;
        if (value_given && decoder != value)
            flag = 2;
        else if (pending_given && pending != decoder)
            flag = 15;
        if (!flag) continue;
        std::optional<Words> words = kGerman;
        if (flag == 2 && variant.language_words) words = local;
        if (!words) continue;
        // A CV whose explanation line holds the chosen words' unused marker gets no line.
        if (s.explanation_table.line(n, 1).contains(QString::fromUtf8(words->marker))) continue;
        const QString offered = flag == 2 ? value : pending;
        offer.lines.push_back({n,
                               QStringLiteral("CV") + QString::number(n) +
                                   QString::fromUtf8(words->old_word) + decoder +
                                   QString::fromUtf8(words->new_word) + whole_text(offered),
                               flag});
        // The flag is recorded by CV so that writeback_value can later pick the column for a
        // marked line.
        offer.flags[n] = flag;
    }
    return offer;
}

std::vector<CvWrite> writeback_companions(const Session& s, int decoder_type, int cv, int value,
                                          const std::vector<int>& typed_put_in) {
    std::vector<CvWrite> along = companion_writes(s.cv_table, decoder_type, cv, value);
    const TypedPutIn put_in(s, typed_put_in);
    // A companion landing on a typed CV, or on a CV of its byte, is dropped just as a line would
    // be.
    std::erase_if(along, [&](const CvWrite& w) { return put_in.holds(w.cv); });
    return along;
}

int writeback_slot(int cv) {
    switch (cv) {
    case 11:
        return 12;
    case 12:
        return 11;
    case 13:
        return 14;
    case 14:
        return 13;
    default:
        return cv;
    }
}

QString writeback_value(const WritebackOffer& offer, int cv) {
    const int slot = writeback_slot(cv);
    // A CV or slot outside 0..256 gives an empty text. The flag is read by cv but the value by
    // slot, so a marked CV11 with flag 2 returns CV12's prepared value.
    if (slot < 0 || slot > 256 || cv < 0 || cv > 256) return {};
    return offer.flags[cv] == 2 ? offer.prepared.value[slot] : offer.prepared.pending[slot];
}

} // namespace velmor
