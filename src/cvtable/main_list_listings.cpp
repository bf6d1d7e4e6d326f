/*
 * Builds main-list lines from the session. Table listings read column 2 of the CV table. The
 * type-7/8 and module listings instead read the held memory image through ImageListingWriter and
 * also write values back into the CV table and the identity. Both image listings, and the
 * generation step of list_standard_values, first check image_held_for, so they read only a whole
 * image of the current decoder type.
 */
#include "main_list_listings.h"

#include "frame/hauptform.h"
#include "frame/image_listing_writer.h"
#include "frame/image_positions.h"
#include "frame/main_list_lines.h"
#include "frame/shared_procedures.h"
#include "link/frames.h"
#include "platform/whole_number.h"

#include <QLabel>
#include <cstdint>

namespace velmor {

namespace {

const QString kBlank = QStringLiteral(" ");

void append_lines(Session& s, const QStringList& lines) {
    if (lines.isEmpty()) return;
    // This appends rather than replaces, so a caller wanting a fresh list must clear it first.
    s.main_list.setStringList(s.main_list.stringList() + lines);
}

// The 28 speed-step lines of a table listing: step s shows column 2 of CV 98 - s.
void table_speed_steps(const Session& s, QStringList& lines) {
    const QString label = s.message_text(301);
    // Step 1 shows CV97 and step 28 shows CV70.
    for (int step = 1; step <= 28; ++step)
        lines << label + speed_step_label(step) + s.cv_table.cell(98 - step, 2);
}

QString table_cv(const Session& s, int cv) {
    return cv_line(cv, s.cv_table.cell(cv, 2));
}

void table_cvs(const Session& s, QStringList& lines, int from, int to) {
    for (int cv = from; cv <= to; ++cv)
        lines << table_cv(s, cv);
}

} // namespace

QStringList table_listing_lines(const Session& s, int last_cv) {
    QStringList lines;
    table_speed_steps(s, lines);
    // CV2, CV4 to CV10 and CV99 are left out of a table listing.
    lines << kBlank << table_cv(s, 1) << table_cv(s, 3);
    table_cvs(s, lines, 11, 69);
    lines << kBlank << QStringLiteral("CV70 - CV80 ") + s.message_text(300) << kBlank;
    lines << table_cv(s, 98);
    table_cvs(s, lines, 100, last_cv);
    return lines;
}

QStringList fill_list1_lines(const Session& s) {
    return type_listing_lines(s, s.link.decoder_type);
}

QStringList type_listing_lines(const Session& s, int type) {
    const bool type78 = type == 7 || type == 8;
    // Any other type yields no lines, so fill_list1 leaves the list empty.
    if (!((type >= 0 && type <= 6) || type78 || type == 80)) return {};
    // Line count: 28 steps, 1 blank, CV1 and CV3, 59 CVs, 3 group lines, CV98, then last_cv - 99
    // more. For 139 that is 134 lines; for 159 it is 154, plus CV160 and CV161 when their
    // conditions hold.
    QStringList lines = table_listing_lines(s, type78 ? 159 : 139);
    if (type78) {
        if (s.decoder.firmware_number > 0) lines << table_cv(s, 160);
        if (s.decoder.lane_control_on == 1) lines << table_cv(s, 161);
    }
    return lines;
}

void clear_main_list(Hauptform& form) {
    form.session().main_list.setStringList({});
    form.Programm_Kennung->setText(QString());
    form.Programm_Kennung->setVisible(false);
    form.CV_Zeile->setText(QString());
    form.CV_Zeile->setVisible(false);
}

void fill_list1(Hauptform& form) {
    clear_main_list(form);
    append_lines(form.session(), fill_list1_lines(form.session()));
}

int speed_step_value(const QString& cell) {
    // Rounds to the nearest whole number. A value that does not fit in 16 bits gives 0.
    return whole_value<std::int16_t>(cell, Rounding::Nearest).value_or(0);
}

void list_standard_values(Session& s) {
    const int count = s.files.line_count;
    const QString label = s.message_text(301);
    QStringList lines;
    // Positions map to rows as follows: 1 to 28 are speed steps, 29 is CV1, 30 is CV3, 31 to 88
    // are CV11 to CV68 (pos - 20), 89 is CV69 plus CV70 to CV97, 90 is CV98, 91 to 107 are CV100
    // to CV116 (pos + 9) and 108 to 127 are CV120 to CV139 (pos + 12). Positions 128 to 155 add
    // nothing.
    for (int pos = 1; pos <= count; ++pos) {
        if (pos <= 28) {
            lines << label + speed_step_label(pos) + s.cv_table.cell(98 - pos, 2);
            if (pos == 28) lines << kBlank;
        } else if (pos == 29) {
            lines << table_cv(s, 1);
        } else if (pos == 30) {
            lines << table_cv(s, 3);
        } else if (pos <= 88) {
            lines << table_cv(s, pos - 20);
        } else if (pos == 89) {
            lines << table_cv(s, 69);
            for (int cv = 70; cv <= 97; ++cv) {
                lines << table_cv(s, cv);
                // The index 98 - cv puts CV97 at 1 and CV70 at 28.
                s.decoder.speed_steps_read[98 - cv] = speed_step_value(s.cv_table.cell(cv, 2));
            }
        } else if (pos == 90) {
            lines << table_cv(s, 98);
        } else if (pos <= 107) {
            lines << table_cv(s, pos + 9);
        } else if (pos <= 127) {
            lines << table_cv(s, pos + 12);
            if (pos == 127) lines << kBlank;
        } else if (pos == 156) {
            // The generation of the decoder whose image is held, never of a later reply.
            if (image_held_for(s, s.link.decoder_type))
                s.identity.speed_range_text = generation_text(s.image, s.texts);
            // The loop ends at position 156, so later positions add nothing even when line_count
            // is larger.
            break;
        }
    }
    append_lines(s, lines);
}

bool image_held_for(const Session& s, int type) {
    const int length = image_data_length(type);
    // A length of 0 marks a type without an image layout; a shorter byte array from a partial read
    // does not count as held.
    return length > 0 && s.image.decoder_type == type && s.image.bytes.size() >= length;
}

bool fill_list_type78(Session& s) {
    const int type = s.link.decoder_type;
    if ((type != 7 && type != 8) || !image_held_for(s, type)) return false;
    const DecoderImage& image = s.image;
    ImageListingWriter w(s, image);
    CvTable& t = s.cv_table;

    const QString label = s.message_text(301);
    for (int k = 1; k <= 28; ++k) {
        const QString v = w.text(speed_step_position(k));
        w.line(label + speed_step_label(k) + v);
        // Step 1 (CV97) also fills CV2, and step 28 (CV70) also fills CV5, in the table. Steps 1
        // to 4 are also copied into column 15.
        t.set(98 - k, 2, v);
        if (k <= 4) t.set(98 - k, 15, v);
        if (k == 1) {
            t.set(2, 2, v);
            t.set(2, 15, v);
        }
        if (k == 28) t.set(5, 2, v);
    }
    w.line(kBlank);
    for (int n : {1, 2, 3, 5})
        w.cv(n, core_cv_position(n));
    w.core_range(11, 69);
    for (int n = 70; n <= 97; ++n) {
        const int b = w.byte(core_cv_position(n));
        w.line(cv_line(n, b));
        // speed_steps_read gets the raw byte, while the line shows it formatted by cv_line.
        s.decoder.speed_steps_read[98 - n] = b;
    }
    w.cv(98, core_cv_position(98));
    // CV99 is listed and stored only at firmware sublevel 3.
    if (s.decoder.firmware_sublevel == 3) {
        const QString v = cv99_text(w.byte(kCv99Position));
        w.line(cv_line(99, v));
        t.set(99, 2, v);
    }
    w.core_range(100, 116);
    w.core_range(120, 137);
    w.cvs(138, 159, 631);
    if (s.decoder.firmware_number > 0) w.cv(160, 791);
    if (s.decoder.lane_control_on == 1) w.cv(161, 792);
    w.line(kBlank);
    for (int n : {303, 304, 305, 306})
        w.line(s.message_text(n));
    w.line(kBlank);
    // The reset steps are listed in reverse, 28 down to 1.
    for (int k = 28; k >= 1; --k)
        w.line(label + reset_step_label(k) + w.text(reset_step_position(k)));

    s.identity.chip_code = w.byte(192);
    s.identity.speed_range_text = generation_text(image, s.texts);
    w.finish();
    return true;
}

bool fill_list_module(Session& s) {
    if (s.link.decoder_type != 80 || !image_held_for(s, 80)) return false;
    const DecoderImage& image = s.image;
    ImageListingWriter w(s, image);
    // The module's version-1 rows; this listing leaves out CV92.
    for (const CvPosition& p : module_cv_positions(ModuleMap::Map1, 1, 0))
        if (p.cv != 92) w.cv(p.cv, p.position);

    DecoderIdentity& id = s.identity;
    // Byte 192 equal to 0 means the 168 chip and any other value the 328, so exactly one flag is
    // true.
    id.chip_is_168 = w.byte(192) == 0;
    id.chip_is_328 = !id.chip_is_168;
    id.chip_code = w.byte(192);
    id.speed_range_text = generation_text(image, s.texts);
    w.finish();
    return true;
}

} // namespace velmor
