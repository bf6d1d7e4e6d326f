/*
 * Turns a memory image read back from a decoder into CV values, and records where each CV sits in
 * that image. A Filler applies one of four position maps, which fill_by_map chooses by decoder
 * type. extract_image_cvs uses the maps to write values. image_cv_positions runs the same maps
 * over an empty image only to collect positions. judge_identity compares the image's chip and
 * generation bytes with the identity of the current data.
 */
#include "image_values.h"

#include "frame/image_positions.h"
#include "frame/main_list_lines.h"

namespace velmor {

ImageMapInputs image_map_inputs(const Session& s) {
    ImageMapInputs in;
    // The locale is not set here and keeps its default.
    in.decoder_type = s.link.decoder_type;
    in.firmware_number = s.decoder.firmware_number;
    in.firmware_sublevel = s.decoder.firmware_sublevel;
    in.lane_control_on = s.decoder.lane_control_on;
    in.image_byte_80 = s.decoder.image_byte_80;
    in.module_version = s.decoder.module_version;
    in.module_hw_code = s.decoder.module_hw_code;
    return in;
}

namespace {

class Filler {
  public:
    Filler(const QByteArray& image, DecoderValueTable& values, ImagePositions* positions = nullptr)
        : image_(image), values_(values), positions_(positions) {}
    void take(int cv, int position) {
        // The position is recorded even when it lies outside the image, but a value is written
        // only for positions 1 to size. With an empty image, only positions are gathered.
        if (positions_) (*positions_)[cv] = position;
        if (position >= 1 && position <= image_.size())
            values_[cv] = QString::number(static_cast<unsigned char>(image_[position - 1]));
    }
    // CVs first..last at CV + offset.
    void run(int first, int last, int offset) {
        for (int cv = first; cv <= last; ++cv)
            take(cv, cv + offset);
    }
    void zero(int first, int last) {
        // Zeroed CVs get no position, so image_cv_positions reports 0 for them.
        for (int cv = first; cv <= last; ++cv)
            values_[cv] = QStringLiteral("0");
    }
    int byte(int position) const {
        return position >= 1 && position <= image_.size() ? static_cast<unsigned char>(image_[position - 1])
                                                          : 0;
    }
    void set(int cv, const QString& text) { values_[cv] = text; }

  private:
    const QByteArray& image_;
    DecoderValueTable& values_;
    ImagePositions* positions_;
};

// Maps A, B and C share the listings' positions (CV59 at 178 like CV27, as the listings take it).
void core_map(Filler& f) {
    for (const CvPosition& p : core_cv_positions())
        f.take(p.cv, p.position);
}

void cv99(Filler& f, const ImageMapInputs& in) {
    // CV99 is set as text, not taken, so it never gets an image position.
    f.set(99, cv99_text(f.byte(kCv99Position), in.locale));
}

void map_a(Filler& f, const ImageMapInputs& in) {
    core_map(f);
    // Unlike map B, CV99 is read only at sublevel exactly 3.
    if (in.firmware_sublevel == 3) cv99(f, in);
    f.take(138, 343);
    f.take(139, 344);
}

void map_b(Filler& f, const ImageMapInputs& in) {
    core_map(f);
    if (in.firmware_sublevel >= 3) cv99(f, in);
    // Every position in this map is CV + 631 (CV138 at 769, CV160 at 791), so the overlapping
    // conditions below only widen the range read. Firmware 5 or 8 reaches CV175, sublevel 4
    // reaches CV182, and with image_byte_80 equal to 1 the range reaches CV184.
    f.run(138, 159, 631);
    if (in.firmware_number > 0) {
        f.take(160, 791);
        if (in.firmware_sublevel == 3) f.run(161, 162, 631);
    }
    if (in.lane_control_on > 0) f.take(161, 792);
    if (in.firmware_number == 5 || in.firmware_number == 8) f.run(161, 175, 631);
    if (in.firmware_sublevel == 4) {
        f.run(161, 182, 631);
        if (in.image_byte_80 == 1) f.run(183, 184, 631);
    }
}

void map_c(Filler& f) {
    core_map(f);
    f.take(138, 343);
    f.take(139, 344);
    // CVs 140 to 179 read 0 without reading the image.
    f.zero(140, 179);
    f.take(180, 345);
    f.take(181, 346);
}

// The module's listed CVs by its lister's table; the CVs it never lists within its range read 0.
void map_d(Filler& f, const ImageMapInputs& in) {
    for (const CvPosition& p :
         module_cv_positions(module_map_for(80, in.module_version), in.module_version, in.module_hw_code))
        f.take(p.cv, p.position);
    // These ranges are zeroed after the table's CVs are taken, so they read 0 whatever positions
    // the table gives them.
    f.zero(109, 110);
    f.zero(119, 119);
    f.zero(136, 139);
}

void fill_by_map(Filler& f, const ImageMapInputs& in) {
    // A type with no map leaves values and positions untouched.
    const int t = in.decoder_type;
    if (t >= 0 && t <= 6)
        map_a(f, in);
    else if (t == 7 || t == 8)
        map_b(f, in);
    else if (t == 57)
        map_c(f);
    else if (t == 80)
        map_d(f, in);
}

} // namespace

void extract_image_cvs(const QByteArray& image, const ImageMapInputs& in, DecoderValueTable& values) {
    Filler f(image, values);
    fill_by_map(f, in);
}

ImagePositions image_cv_positions(const ImageMapInputs& in) {
    ImagePositions positions{};
    const QByteArray no_image;
    // Values go into a throwaway table, and with no image none would be written anyway.
    DecoderValueTable unused;
    Filler f(no_image, unused, &positions);
    fill_by_map(f, in);
    return positions;
}

bool same_image_byte(const ImagePositions& positions, int a, int b) {
    if (a == b) return true;
    const auto in_range = [&](int cv) { return cv >= 0 && cv < static_cast<int>(positions.size()); };
    // Position 0 means the CV is not read from the image, so two such CVs never count as sharing a
    // byte.
    return in_range(a) && in_range(b) && positions[a] != 0 && positions[a] == positions[b];
}

IdentityFit judge_identity(const QByteArray& image, int decoder_type, const DecoderIdentity& current,
                           const QString& text298, const QString& text299) {
    // Bytes beyond the image read as -1, so a short image cannot match the sums tested below.
    auto byte = [&](int p) { return p <= image.size() ? static_cast<unsigned char>(image[p - 1]) : -1; };
    const int b192 = byte(192);
    const int g = byte(1) + byte(2);
    IdentityFit fit;
    // Byte 192 cannot be both 0 and 1, so at most one of the two blocks decides. In the first, a
    // sum of 184 names text299 and 172 names text298, and the decoder fits only when its
    // speed-range text equals the name. Any other sum gives no name and no fit.
    if (current.chip_is_168 && b192 == 0 && current.chip_code == 0) {
        if (g == 184) {
            fit.model_name = text299;
            fit.fits = current.speed_range_text == text299;
        } else if (g == 172) {
            fit.model_name = text298;
            fit.fits = current.speed_range_text == text298;
        }
    }
    if (current.chip_is_328 && b192 == 1 && current.chip_code == 1) {
        // Type 57 fits on chip alone, with no name. Other types fit only with a sum of 172 and the
        // text298 speed range. Otherwise they are named text299 and do not fit.
        if (decoder_type == 57) {
            fit.fits = true;
        } else if (g == 172) {
            fit.fits = current.speed_range_text == text298;
            fit.model_name = fit.fits ? text298 : text299;
        } else {
            fit.model_name = text299;
        }
    }
    return fit;
}

} // namespace velmor
