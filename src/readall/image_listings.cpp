/*
 * Builds the memory-image listings for decoder types 0 to 6, type 57 and types 7 and 8 below
 * firmware 4. Each listing resets the stamp parts and builds a ListingWriter on the image. Through
 * it, the listing appends list lines and fills column 2 (and 15) of the CV table. The speed table
 * and CV lines come first, then any closing speed table, then the identification block. It ends by
 * putting its caption, chooser size and menus into the returned ListingUi. Types 0 to 6 and 57
 * share main_cvs_0to6 and list_decoder_identity. The type 7/8 listing builds its own caption from
 * the stamp, message texts and CV183/CV22.
 */
#include "image_listings.h"

#include "decoder_identity_block.h"

#include "listing_writer.h"

namespace velmor {

namespace {

// The identification block of types 0 to 6 and 57.
void list_decoder_identity(ListingWriter& w, ListingUi& ui) {
    Session& s = w.session();
    DecoderIdentity& id = s.identity;
    // Fills the session identity from the image; the stamp read here is what stamp_line decodes
    // next.
    read_identity_fields(w.image(), s.texts, id);
    const auto decoded = stamp_line(id.identity_stamp, s.texts);
    for (const QString& l : identity_list_lines(id, decoded, s.texts))
        w.line(l);
    QString caption = QStringLiteral("| ") + id.identity_line2 + QStringLiteral(" | ") + id.identity_line4;
    // An undecodable stamp leaves the caption at the two identity lines.
    if (decoded) caption += QStringLiteral(" | ") + *decoded + QStringLiteral(" |");
    ui.programm_kennung = caption;
    // The bare placeholder text, which apply_listing_ui keeps hidden.
    ui.cv_zeile = QStringLiteral("CV_Zeile");
    decode_stamp_parts(id.identity_stamp, s.texts, id);
    decoder_menus(ui);
}

// The CV lines both types 0 to 6 and 57 have up to CV69.
void front_cvs_0to6(ListingWriter& w) {
    for (int n : {1, 2, 3, 5})
        w.core_cv(n);
    w.core_range(11, 69);
}

void back_cvs_0to6(ListingWriter& w) {
    w.core_range(100, 116);
    w.core_range(120, 137);
    // CV138 and CV139 sit at image bytes 343 and 344.
    w.cv(138, 343);
    w.cv(139, 344);
}

// What types 0 to 6 and 57 share up to CV139; type 57 has no CV70..CV97 lines.
void main_cvs_0to6(ListingWriter& w, ListingUi& ui, bool speed_step_cv_lines) {
    // CV_Zeile starts hidden; mnu_wartung is hidden and its enabled state is left alone.
    ui.hide_cv_zeile = true;
    ui.menu(QStringLiteral("mnu_wartung"), false);
    w.speed_step_table();
    w.blank();
    front_cvs_0to6(w);
    if (speed_step_cv_lines) w.speed_step_cv_lines();
    w.core_cv(98);
    // CV99 is listed only at firmware sublevel 3.
    if (w.session().decoder.firmware_sublevel == 3) w.cv99_line();
    back_cvs_0to6(w);
}

} // namespace

ListingUi list_type0to6_cvs(Session& s, const DecoderImage& image) {
    ListingUi ui;
    reset_stamp_parts(s.identity);
    ListingWriter w(s, image);
    main_cvs_0to6(w, ui, true);
    w.blank();
    for (int n : {303, 304, 305, 306})
        w.line(s.message_text(n));
    w.blank();
    // Types 0 to 6 close with the reset speed table, not the stored one.
    w.reversed_steps(reset_step_position);
    list_decoder_identity(w, ui);
    return ui;
}

ListingUi list_type57_cvs(Session& s, const DecoderImage& image) {
    ListingUi ui;
    reset_stamp_parts(s.identity);
    ListingWriter w(s, image);
    main_cvs_0to6(w, ui, false);
    // CV140..CV179 are placeholders: "---" in the list and "0" in column 2, so no earlier
    // decoder's values stay in those cells.
    for (int n = 140; n <= 179; ++n) {
        w.line(cv_line(n, QStringLiteral("---")));
        w.col2(n, QStringLiteral("0"));
    }
    w.cv(180, 345);
    w.cv(181, 346);
    ui.chooser_items = 181;
    list_decoder_identity(w, ui);
    return ui;
}

namespace {

// Column-2 text as a number, with 0 for empty or non-numeric text; " 12 " gives 12, "--" gives 0.
int cv_number(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Part of message text 601 that names the lane, by language.
QString lane_word(const QString& text601, int language) {
    // Language 1 takes the first 4 characters, languages 2 and 3 the first 5, and 4 and 5 five
    // characters from position 12 or 14. Any other language gives an empty string.
    switch (language) {
    case 1:
        return text601.mid(0, 4);
    case 2:
    case 3:
        return text601.mid(0, 5);
    case 4:
        return text601.mid(12, 5);
    case 5:
        return text601.mid(14, 5);
    default:
        return {};
    }
}

} // namespace

ListingUi list_type7_8_cvs(Session& s, const DecoderImage& image, int chooser_count) {
    ListingUi ui;
    reset_stamp_parts(s.identity);
    ListingWriter w(s, image);
    DecoderState& d = s.decoder;

    w.lane_and_servo_values();

    w.line(s.message_text(574) + QStringLiteral(":"));
    w.speed_step_table();
    w.blank();
    for (int n : {1, 2, 3, 5})
        w.core_cv(n);
    // Both servo-1 address bytes 0 list CV11/CV12 plainly; otherwise the CV12 line shows the
    // address from lane_and_servo_values.
    if (w.byte(353) == 0 && w.byte(354) == 0) {
        w.core_range(11, 12);
    } else {
        w.core_cv(11);
        w.line(QStringLiteral("CV12 = Servo 1 Adresse ") + QString::number(d.servo1_address));
        w.col2(12, w.text(347));
    }
    if (w.byte(355) == 0 && w.byte(356) == 0) {
        w.core_range(13, 14);
    } else {
        w.core_cv(13);
        w.line(QStringLiteral("CV14 = Servo 2 Adresse ") + QString::number(d.servo2_address));
        w.col2(14, w.text(356));
    }
    w.core_range(15, 69);
    w.speed_step_cv_lines();
    w.core_cv(98);
    // Unlike types 0 to 6, CV99 is listed at sublevel 4 too.
    if (d.firmware_sublevel == 3 || d.firmware_sublevel == 4) w.cv99_line();
    w.core_range(100, 116);
    w.core_range(120, 137);
    // CV n sits at image byte n + 631, so CV138 is byte 769 and CV200 byte 831.
    auto upper = [&w](int from, int to) {
        for (int n = from; n <= to; ++n)
            w.cv(n, n + 631);
    };
    upper(138, 159);
    // Firmware 0 lists only up to CV159. The extension CV185..CV200 needs three things: bit value
    // 2 in CV56's column-2 value, image byte 80 above 0 and lane control off. CV56 = 6 with byte
    // 80 = 1 and lane control 0 gives a 200-item chooser.
    if (d.firmware_number > 0) {
        upper(160, 184);
        const bool extension = (cv_number(w.cell2(56)) & 2) && d.image_byte_80 > 0 && d.lane_control_on == 0;
        if (extension) upper(185, 200);
        ui.chooser_items = extension ? 200 : 184;
        // Raising chooser_count to 184 or 200 keeps the fallback further down from replacing this
        // chooser size.
        chooser_count = *ui.chooser_items;
    }

    // Closing blocks: the reversed speed table.
    w.blank();
    for (int n : {303, 304, 305, 306})
        w.line(s.message_text(n));
    w.blank();
    // Types 7 and 8 close with the stored speed table, where types 0 to 6 use the reset one.
    w.reversed_steps(speed_step_position);

    // Identification block with the summary label and the label tails.
    DecoderIdentity& id = s.identity;
    read_identity_fields(image, s.texts, id);
    const auto decoded = stamp_line(id.identity_stamp, s.texts);
    for (const QString& l : identity_list_lines(id, decoded, s.texts))
        w.line(l);
    ui.cv_zeile = summary_line(s.cv_table);
    const QString p = QStringLiteral("| ") + id.identity_line2 + QStringLiteral(" | ") + id.identity_line4;
    QString caption = p;
    if (decoded) {
        const QString head = p + QStringLiteral(" | ") + *decoded + QStringLiteral(" |  ");
        // The caption end is picked in three steps, and the last one that applies wins. Text 599
        // is the default. Text 601 plus the lane word and CV183 is used when CV183 is above 0.
        // Text 600 is used when CV22 has bit value 32; CV22 = 33 gives text 600 even with CV183
        // set.
        caption = head + s.message_text(599);
        // Below firmware 1 this read wrote no CV183: the cell may still be an earlier decoder's.
        const int cv183 = d.firmware_number > 0 ? cv_number(w.cell2(183)) : 0;
        if (cv183 > 0) {
            const QString t601 = s.message_text(601);
            caption = head + t601;
            const QString word = lane_word(t601, s.settings.language);
            // For a language outside 1 to 5 the caption ends with text 601 alone.
            if (s.settings.language >= 1 && s.settings.language <= 5)
                caption += QStringLiteral(" ") + word + QStringLiteral(" = ") + w.cell2(183);
        }
        if (cv_number(w.cell2(22)) & 32) caption = head + s.message_text(600);
    }
    ui.programm_kennung = caption;
    decode_stamp_parts(id.identity_stamp, s.texts, id);

    // An image byte 545 of 255 means there is no maintenance text; otherwise 16 bytes from 545 are
    // listed as one line.
    if (w.byte(545) != 255) w.line(image_text(image, 545, 16));
    // Only when firmware 0 left the chooser below 150: lane control on gives 160 at sublevel 3 and
    // 182 otherwise, and lane control off gives 159.
    if (chooser_count < 150)
        ui.chooser_items = d.lane_control_on == 1 ? (d.firmware_sublevel == 3 ? 160 : 182) : 159;
    const QString correction = QStringLiteral("CV11-CV14 ") + s.message_text(313);
    const std::pair<QString, int> ends[] = {{QStringLiteral("Sublevel = "), 72},
                                            {QStringLiteral("Firmware = "), 73},
                                            {s.message_text(312) + QStringLiteral(" = "), 74},
                                            {correction + QStringLiteral(" 1 = "), 77},
                                            {correction + QStringLiteral(" 2 = "), 78}};
    // Each end line shows the image text at its position; only the correction-2 line, position 78,
    // carries the fixed suffix.
    for (const auto& [name, pos] : ends)
        w.line(name + w.text(pos) + (pos == 78 ? QStringLiteral(" [2022]") : QString()));
    decoder_menus(ui);
    return ui;
}

} // namespace velmor
