/*
 * Decides, from the decoder type, its state and the CV, whether the eight bit boxes are offered
 * and whether ticking them sums into the value field, and turns a value into box ticks. Each
 * decision is a chain of inline CvSet tables built and queried on the spot.
 */
#include "bit_editor.h"

#include "frame/image_positions.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"

#include <initializer_list>

namespace velmor {

namespace {

// A CV list of single numbers and ranges (from, to).
struct CvSet {
    std::initializer_list<int> singles;
    std::initializer_list<std::pair<int, int>> ranges;
    bool contains(int cv) const {
        for (int s : singles)
            if (s == cv) return true;
        // Ranges are inclusive at both ends: {19, 27} covers CV19 through CV27.
        for (const auto& [from, to] : ranges)
            if (cv >= from && cv <= to) return true;
        return false;
    }
};

} // namespace

// Types 0..6, 57, 7 and 8, and those is_zr_module accepts, get a yes or no. Any other type gets
// nullopt, so the caller leaves the boxes untouched.
std::optional<bool> has_bit_editor(int decoder_type, const DecoderState& d, int cv) {
    if (decoder_type >= 0 && decoder_type <= 6)
        return CvSet{{19, 20, 21, 23, 24, 27, 29, 57, 60, 61, 100, 112}, {}}.contains(cv);
    if (decoder_type == 57)
        return CvSet{{19, 20, 21, 23, 24, 27, 29, 57, 60, 61, 62, 100, 112}, {}}.contains(cv);
    if (decoder_type == 7 || decoder_type == 8) {
        if (d.lane_control_on == 1)
            return CvSet{{29, 57, 60, 61, 100, 112, 160, 161}, {{19, 27}}}.contains(cv);
        // Firmware numbers below 5 use this set, and 5 or above use the next one.
        if (d.firmware_number < 5)
            return CvSet{{29, 48, 57, 60, 61, 100, 112, 148, 149, 183}, {{19, 27}, {163, 166}}}.contains(cv);
        return CvSet{{29, 57, 60, 61, 100, 112, 173}, {{19, 27}, {163, 166}}}.contains(cv);
    }
    if (is_zr_module(decoder_type)) return CvSet{{24, 29, 96, 98, 99}, {{65, 72}, {100, 175}}}.contains(cv);
    return std::nullopt;
}

// Not the same tables as has_bit_editor. Type 57 sums 19..24 as a range (CV22 included). For types
// 7 and 8, only firmware number exactly 5 uses the CV173 set, and every other number drops 148,
// 149 and 163..166. ZR types have boxes on CV24 and CV72 that do not sum.
bool sums_bit_boxes(int decoder_type, const DecoderState& d, int cv) {
    if (decoder_type >= 0 && decoder_type <= 6)
        return CvSet{{19, 20, 21, 23, 24, 27, 29, 57, 60, 61, 100, 112}, {}}.contains(cv);
    if (decoder_type == 7 || decoder_type == 8) {
        if (d.lane_control_on == 1)
            return CvSet{{29, 57, 60, 61, 100, 112, 160, 161}, {{19, 27}}}.contains(cv);
        if (d.firmware_number == 5)
            return CvSet{{29, 57, 60, 61, 100, 112, 173}, {{19, 27}, {163, 166}}}.contains(cv);
        return CvSet{{29, 48, 57, 60, 61, 100, 112, 183}, {{19, 27}}}.contains(cv);
    }
    if (decoder_type == 57) return CvSet{{27, 29, 57, 60, 61, 62, 100, 112}, {{19, 24}}}.contains(cv);
    if (is_zr_module(decoder_type)) return CvSet{{29, 96, 98, 99}, {{65, 71}, {100, 175}}}.contains(cv);
    return false;
}

// format_bits must yield at least eight characters. Character 0 fills box 7, so a bit string
// "00000101" ticks boxes 0 and 2.
std::array<bool, 8> bit_box_values(double value) {
    const QString bits = format_bits(value);
    std::array<bool, 8> boxes{};
    for (int i = 0; i < 8; ++i)
        boxes[7 - i] = bits[i] == u'1';
    return boxes;
}

} // namespace velmor
