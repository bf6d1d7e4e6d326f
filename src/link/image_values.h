#pragma once
#include "frame/session.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <array>
#include <optional>

// CV values and identity taken from a memory image read for the write-back check.
namespace velmor {

// What the position maps depend on, all of the current data (not of the image just read).
struct ImageMapInputs {
    int decoder_type = -1;
    int firmware_number = 0;
    int firmware_sublevel = 0;
    int lane_control_on = 0;
    int image_byte_80 = 0;
    int module_version = 0;
    int module_hw_code = 0;
    QLocale locale; // decimal separator of CV99
};
ImageMapInputs image_map_inputs(const Session& s);

// Fills values from the image reply (byte p at index p-1) by the map of the decoder type:
// A types 0-6, B types 7/8, C type 57, D type 80. Entries the map does not write are left alone;
// no map for other types.
void extract_image_cvs(const QByteArray& image, const ImageMapInputs& in, DecoderValueTable& values);

// By CV (0..256), the image position the same maps read it from; 0 for a CV they do not read there.
using ImagePositions = std::array<int, 257>;
ImagePositions image_cv_positions(const ImageMapInputs& in);
// Whether CVs a and b are the same CV or one byte of the decoder (CV2 and CV97, say).
bool same_image_byte(const ImagePositions& positions, int a, int b);

// Whether the decoder whose image was read fits the identity of the current data.
struct IdentityFit {
    bool fits = false;
    std::optional<QString> model_name; // set when a rule names the decoder's generation
};
// text298/text299: the generation texts (message texts 298 and 299).
IdentityFit judge_identity(const QByteArray& image, int decoder_type, const DecoderIdentity& current,
                           const QString& text298, const QString& text299);

} // namespace velmor
