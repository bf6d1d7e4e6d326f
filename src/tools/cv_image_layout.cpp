/*
 * Maps a CV number to its byte in the decoder memory image, counted from 1, and writes CV values
 * there. cv_image_byte tries the fixed table, then CV22, then arithmetic ranges. place_cv_in_image
 * checks type, position and value range before writing, and the two Session helpers feed it column
 * 2 or column 15 of the CV table.
 */
#include "cv_image_layout.h"

#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "platform/whole_number.h"

namespace velmor {

namespace {
struct Single {
    int cv;
    int byte;
};
// The table is searched before the ranges; CV29, for example, goes to byte 189.
constexpr Single kSingles[] = {
    {1, 71},   {3, 339},  {11, 346}, {12, 347}, {13, 349}, {14, 350},  {15, 340},  {16, 341},
    {17, 187}, {18, 188}, {19, 342}, {20, 64},  {21, 63},  {23, 60},   {24, 176},  {25, 146},
    {26, 130}, {27, 178}, {28, 177}, {29, 189}, {98, 158}, {138, 343}, {139, 344},
};
constexpr int kCv22Byte = 62;
constexpr int kStepTotal = 184;
} // namespace

int cv_image_byte(int cv, bool pending_value) {
    for (const Single& s : kSingles)
        if (s.cv == cv) return s.byte;
    if (cv == 22) return pending_value ? 0 : kCv22Byte;
    // Worked ranges: CV30 gives 193, CV62 gives 186, CV70 gives 1, CV97 gives 55, CV100 gives 160,
    // CV120 gives 321.
    if (cv >= 30 && cv <= 61) return cv + 163;
    if (cv >= 62 && cv <= 69) return 248 - cv;
    if (has_complement_byte(cv)) return 2 * cv - 139;
    if (cv >= 100 && cv <= 116) return cv + 60;
    if (cv >= 120 && cv <= 137) return cv + 201;
    return 0;
}

bool image_layout_serves(int decoder_type) {
    return (decoder_type >= 0 && decoder_type <= 8) || decoder_type == 80;
}

ImagePlacement place_cv_in_image(DecoderImage& image, int cv, const QString& value_text, bool pending_value) {
    if (!image_layout_serves(image.decoder_type)) return ImagePlacement::NotPlaced;
    const int p = cv_image_byte(cv, pending_value);
    // Speed-step CVs occupy p and p+1, so the image must reach p+1.
    const int last = has_complement_byte(cv) ? p + 1 : p;
    if (p == 0 || last > image.bytes.size()) return ImagePlacement::NotPlaced;
    const auto value = whole_value<int>(value_text, Rounding::Nearest);
    const int top = has_complement_byte(cv) ? kStepTotal : 255;
    if (!value || *value < 0 || *value > top) return ImagePlacement::BadValue;
    // p counts from 1 while bytes is indexed from 0; value 100 of a speed step puts 84 in the
    // following byte.
    image.bytes[p - 1] = static_cast<char>(*value);
    if (has_complement_byte(cv)) image.bytes[p] = static_cast<char>(kStepTotal - *value);
    return ImagePlacement::Placed;
}

ImagePlacement cv_value_to_image(Session& s, int cv) {
    return place_cv_in_image(s.image, cv, s.cv_table.cell(cv, 2), false);
}

ImagePlacement pending_cv_to_image(Session& s, int cv) {
    return place_cv_in_image(s.image, cv, s.cv_table.cell(cv, 15), true);
}

} // namespace velmor
