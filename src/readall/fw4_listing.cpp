#include "image_listings.h"

#include "decoder_identity_block.h"

#include <cmath>

namespace velmor {

namespace {

// Entry k (1..28) of the 16-bit speed table, high byte first, step 28 at 913.
int wide_entry(const ListingWriter& w, int k) {
    return w.byte(969 - 2 * k) * 256 + w.byte(970 - 2 * k);
}

// The 28 steps scaled so that the top entry shows as CV5 (image byte 795). The factor is formed
// first and each entry divided by it, both in double precision, halves to the even neighbour.
// No factor (CV5 or the top entry 0) lists every step as 0; a result beyond 16 bits keeps the
// value of the step before.
void wide_speed_steps(ListingWriter& w) {
    DecoderState& d = w.session().decoder;
    const int top = wide_entry(w, 28), cv5 = w.byte(795);
    const std::optional<double> factor =
        top > 0 && cv5 > 0 ? std::optional<double>(double(top) / cv5) : std::nullopt;
    const QString label = w.message(412);
    int value = 0;
    for (int k = 1; k <= 28; ++k) {
        if (factor) {
            const double q = std::nearbyint(wide_entry(w, k) / *factor);
            if (q >= -32768 && q <= 32767) value = int(q);
        }
        const QString v = QString::number(value);
        w.line(label + speed_step_label(k) + v);
        d.speed_steps_f5[k] = value;
        w.col2(98 - k, v);
        if (k == 1) {
            w.col15(97, v);
        } else if (k <= 4) {
            w.col15(98 - k, v);
        } else if (k == 28) {
            w.col2(5, v);
        }
    }
}

void cv_rows(ListingWriter& w) {
    w.core_cv(1);
    // CV2 and CV5 have bytes of their own here; the pending CV2 is what the decoder holds, so
    // a write-all leaves it alone.
    w.cv(2, 794);
    w.col15(2, w.cell2(2));
    w.core_cv(3);
    w.cv(5, 795);
    w.core_range(11, 69);
    w.speed_step_cv_lines();
    w.core_cv(98);
    if (w.session().decoder.firmware_sublevel == 3) w.cv99_line();
    w.core_range(100, 116);
    w.core_range(120, 137);
    w.cvs(138, 171, 631);
}

void trailing_rows(ListingWriter& w) {
    switch (w.cell2(162).toInt()) {
    case 12:
        w.blank();
        w.line(w.message(451));
        break;
    case 24:
        w.blank();
        w.line(w.message(452));
        break;
    case 36:
        w.blank();
        w.line(w.message(453));
        break;
    default:
        break;
    }
    // In 32 bits: a byte 929 of 128 or more is not dropped.
    w.line(QString::number(w.byte(929) * 128 + w.byte(930) - 6));
    w.line(w.message(454));
    w.line(w.message(455));
    w.blank();
    if (w.session().decoder.lane_control_on == 1) w.cv(161, 792);
    w.blank();
}

} // namespace

ListingUi list_fw4_cvs(Session& s, const DecoderImage& image) {
    ListingUi ui;
    reset_stamp_parts(s.identity);
    const ImageSource source(image);
    SourceWriter w(s, source);
    s.decoder.lane_control_on = w.byte(792);
    wide_speed_steps(w);
    w.blank();
    cv_rows(w);
    trailing_rows(w);
    list_identification(w, ui, std::nullopt, false);
    ui.chooser_items = 171;
    decoder_menus(ui);
    return ui;
}

} // namespace velmor
