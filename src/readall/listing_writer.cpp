/*
 * Implements the writer blocks that the memory-image listings share. These are the 28-step speed
 * table, CV70..CV97, CV99, the lane and servo values, and the reversed steps. Values go to the
 * list, to column 2 and, for a few steps, to column 15. Several blocks read or write session state
 * only when the writer records; otherwise they list what the tables already hold. decoder_menus
 * and summary_line are the common menu set and the CV_Zeile text.
 */
#include "listing_writer.h"

namespace velmor {

void ListingWriter::speed_step_table() {
    const QString label = message(301);
    for (int k = 1; k <= 28; ++k) {
        // Step k is CV 98 - k: step 1 is CV97 and step 28 is CV70.
        const QString v = cv_text(98 - k, speed_step_position(k));
        line(label + speed_step_label(k) + v);
        col2(98 - k, v);
        // Step 1 also fills CV2 in columns 2 and 15 and CV97 in column 15. Steps 2 to 4 fill
        // column 15 of CV96..CV94, and step 28 becomes CV5's column-2 value.
        if (k == 1) {
            col2(2, v);
            col15(2, v);
            col15(97, v);
        } else if (k <= 4) {
            col15(98 - k, v);
        } else if (k == 28) {
            col2(5, v);
        }
    }
}

void ListingWriter::speed_step_cv_lines() {
    for (int n = 70; n <= 97; ++n) {
        const int p = core_cv_position(n);
        line(cv_line(n, cv_text(n, p)));
        // CV n lands at index 98 - n, so CV97 is step 1 and CV70 step 28, stored only when
        // recording.
        if (records()) s_.decoder.speed_steps_read[98 - n] = byte(p);
    }
}

void ListingWriter::cv99_line() {
    // A shown listing repeats CV99's column-2 text instead of decoding an image byte.
    const QString v = records() ? cv99_text(byte(kCv99Position)) : cell2(99);
    line(cv_line(99, v));
    col2(99, v);
}

void ListingWriter::lane_and_servo_values() {
    if (!records()) return;
    DecoderState& d = s_.decoder;
    d.lane_choice = byte(814);
    d.lane_control_on = byte(815);
    // In 32 bits: a high byte of 128 or more (an erased one too) gives the address the decoder
    // holds instead of an overflow.
    d.servo1_address = byte(353) * 256 + byte(354);
    // High byte times 256 plus low byte: bytes 1 and 44 give address 300.
    d.servo2_address = byte(355) * 256 + byte(356);
}

void ListingWriter::reversed_steps(int (*position)(int)) {
    const QString label = message(301);
    // Steps run from 28 down to 1, each reading the image text at the position that position(k)
    // returns.
    for (int k = 28; k >= 1; --k)
        line(label + reset_step_label(k) + text(position(k)));
}

void decoder_menus(ListingUi& ui) {
    ui.menu(QStringLiteral("mnu_Receiver"), false);
    ui.menu(QStringLiteral("mnu_fzg"), true);
    // The module list menu is both hidden and disabled.
    ui.menu(QStringLiteral("mnu_velmor_zr_list"), false, false);
}

QString summary_line(const CvTable& table) {
    static const std::pair<const char*, int> pairs[] = {{"CV2=", 2},    {" CV5=", 5},     {" CV24=", 24},
                                                        {" CV25=", 25}, {" CV27=", 27},   {" CV28=", 28},
                                                        {" CV69=", 69}, {" CV100=", 100}, {" CV113=", 113}};
    QString text;
    // Empty cells give a bare "CV24=" with no value.
    for (const auto& [name, cv] : pairs)
        text += QLatin1String(name) + table.cell(cv, 2);
    return text;
}

} // namespace velmor
