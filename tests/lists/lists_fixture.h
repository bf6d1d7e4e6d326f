/*
 * Gives the list tests their file paths and a prepared Session. fixture_path and data_path join a
 * name onto the source folder or the data folder named by environment variables. read_decoder_like
 * loads a standard file into the Session, then overwrites values and identity fields to match the
 * state a read decoder leaves behind.
 */
#pragma once
#include "frame/cv_list_format.h"
#include "frame/session.h"

#include <QDir>
#include <QString>
#include <gtest/gtest.h>

namespace velmor::test {

// An unset VELMOR_SOURCE_DIR gives an empty prefix, so the path then starts with
// "/tests/lists/fixtures/".
inline QString fixture_path(const char* name) {
    return qEnvironmentVariable("VELMOR_SOURCE_DIR") + QStringLiteral("/tests/lists/fixtures/") +
           QLatin1String(name);
}

inline QString data_path(const char* name) {
    return qEnvironmentVariable("VELMOR_DATA_DIR") + u'/' + QLatin1String(name);
}

// The state a read of a decoder leaves for a save: its standard file as the template, values
// that differ from the factory values, and an identity.
inline void read_decoder_like(Session& s, const char* standard_file, int type, int firmware,
                              int image_byte_80, int chip_code) {
    // ASSERT_TRUE in a void function returns early, so a file that fails to open leaves the
    // Session with only what read_cv_list_file put in it.
    const CvListFileResult r = read_cv_list_file(data_path(standard_file), s.files, s.cv_table);
    ASSERT_TRUE(r.opened) << standard_file;
    // A non-zero image byte 80 forces the line count to 184, whatever the file held.
    if (image_byte_80) s.files.line_count = 184;
    // Each CV whose column 1 is filled gets (column 3 + cv) % 256 in column 2. For example, column
    // 3 "5" at CV 1 gives "6", and "3" at CV 255 gives 258 % 256 = 2.
    for (int cv = 1; cv <= 256; ++cv)
        if (!s.cv_table.cell(cv, 1).isEmpty())
            s.cv_table.set(cv, 2, QString::number((s.cv_table.cell(cv, 3).toInt() + cv) % 256));
    s.link.decoder_type = type;
    s.writing.shown_decoder.type_reply = QStringLiteral("27");
    s.decoder.firmware_number = firmware;
    s.decoder.image_byte_80 = image_byte_80;
    DecoderIdentity& id = s.identity;
    id.chip_code = chip_code;
    // Chip code 0 marks the 168 chip, and any other code marks the 328.
    id.chip_is_168 = chip_code == 0;
    id.chip_is_328 = chip_code != 0;
    id.identity_line1 = QStringLiteral("VM07 Bus Müller");
    id.identity_line2 = QStringLiteral("Firmware %1").arg(firmware);
    id.identity_line3 = QStringLiteral("Kunde");
    id.identity_line4 = QStringLiteral("VM-0815");
    id.speed_range_text = QStringLiteral("Generation 1");
    id.stamp_letter = QStringLiteral("J");
    id.stamp_day_text = QStringLiteral("02");
    id.stamp_month_name = QStringLiteral("Mai");
    id.stamp_year = 2019;
    id.stamp_serial = QStringLiteral("07");
}

} // namespace velmor::test
