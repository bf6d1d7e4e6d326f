#pragma once
#include <QString>

// Where the CVs of a CV table go in the memory image (decoder types 0 to 8 and the ZR module).
namespace velmor {

struct DecoderImage;
struct Session;

// The image byte of cv; 0 when the layout gives it none. CV22 has one only for current values.
int cv_image_byte(int cv, bool pending_value = false);
// The layout serves decoder types 0 to 8 and 80.
bool image_layout_serves(int decoder_type);
// The speed-step CVs 70 to 97 also fill the byte above their value with 184 minus the value.
constexpr bool has_complement_byte(int cv) {
    return cv >= 70 && cv <= 97;
}

enum class ImagePlacement {
    Placed,
    NotPlaced, // type or CV without a place, or the image too short: the image is unchanged
    BadValue,  // the text is no number in 0..255 (speed steps: 0..184): the image is unchanged
};

// Puts the value text of cv into image at its layout byte (rounded to the nearest, halves to even).
ImagePlacement place_cv_in_image(DecoderImage& image, int cv, const QString& value_text, bool pending_value);

// The current value (column 2) or the value waiting to be written (column 15) of cv into the
// session's image.
ImagePlacement cv_value_to_image(Session& s, int cv);
ImagePlacement pending_cv_to_image(Session& s, int cv);

} // namespace velmor
