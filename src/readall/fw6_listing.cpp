/*
 * Lists the CVs of a type 7 or 8 decoder with firmware 6 from a ListingSource, which is either a
 * read's image or an opened list standing in for one. An incomplete source stops at once with a
 * failure text and writes nothing. Otherwise a SourceWriter takes every byte from the source and
 * runs the steps in order: the speed table, CV1 to CV161 with the servo-address pairs, and CV99
 * and CV162..CV184 chosen by the source's sublevel. list_tail then adds the reversed speed table,
 * the identification block and the end lines.
 */
#include "image_listings.h"

#include "decoder_identity_block.h"

namespace velmor {

namespace {

// CV11/CV12 and CV13/CV14 with a servo address: the second line names it.
void servo_pair(SourceWriter& w, int first_cv, int high_position, int address, int servo) {
    // Both address bytes 0 (for CV11: bytes 353 and 354) mean no servo address, so the pair is
    // listed like any other CV.
    if (w.byte(high_position) == 0 && w.byte(high_position + 1) == 0) {
        w.core_range(first_cv, first_cv + 1);
        return;
    }
    w.core_cv(first_cv);
    const int second = first_cv + 1;
    // The second CV keeps its own value; the servo number and address are only appended to its
    // line.
    const QString v = w.cv_text(second, core_cv_position(second));
    w.line(cv_line(second, v) + QStringLiteral("    A-Servo %1 = %2").arg(servo).arg(address));
    w.col2(second, v);
}

} // namespace

ListingUi list_fw6_cvs(Session& s, const ListingSource& source) {
    ListingUi ui;
    if (!source.complete()) {
        ui.failure = QStringLiteral("list_fw6_cvs: the memory image is incomplete.");
        return ui;
    }
    reset_stamp_parts(s.identity);
    SourceWriter w(s, source);
    DecoderState& d = s.decoder;
    // When the writer does not record, this leaves the lane and servo values as the session holds
    // them, and servo_pair names those addresses.
    w.lane_and_servo_values();
    ui.menu(QStringLiteral("mnu_spur"), true);

    w.speed_step_table();
    w.blank();
    for (int n : {1, 2, 3, 5})
        w.core_cv(n);
    servo_pair(w, 11, 353, d.servo1_address, 1);
    servo_pair(w, 13, 355, d.servo2_address, 2);
    w.core_range(15, 69);
    w.speed_step_cv_lines();
    w.core_cv(98);
    // The source picks the layout, so an opened list can show sublevel 4 rows whatever the last
    // read's sublevel was.
    const int sublevel = source.sublevel(d);
    if (sublevel == 3 || sublevel == 4) w.cv99_line();
    w.core_range(100, 116);
    w.core_range(120, 137);
    w.cvs(138, 161, 631);
    if (sublevel == 4) {
        // At sublevel 4, CV162..CV179 have no value here: each line shows "--" and its column-2
        // cell is set to "0".
        for (int n = 162; n <= 179; ++n) {
            w.line(QStringLiteral("CV%1 = --").arg(n));
            w.col2(n, QStringLiteral("0"));
        }
        w.cvs(180, 184, 631);
    }
    // Every listed CV can be chosen, CV161 (lane control) too.
    ui.chooser_items = sublevel == 4 ? 184 : 161;

    // With the defaults, the tail also lists the reversed speed table and the full 16-byte
    // maintenance text.
    list_tail(w, ui, {.opening_blank = true, .caption_end = s.message_text(601), .end_lines = true});
    return ui;
}

} // namespace velmor
