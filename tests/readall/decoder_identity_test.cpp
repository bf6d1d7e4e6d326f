/*
 * Checks how an 8-character decoder stamp becomes a display line and the date and serial fields of
 * DecoderIdentity. It also checks how the type 0 to 6 listing appends nine identity lines and
 * builds the caption from the texts at image bytes 481 to 512. Each table row builds its stamp
 * with the helper, then compares both stamp_line and decode_stamp_parts against that row. The
 * block tests run list_type0to6_cvs on a session prepared by set_listing_texts and read back the
 * main list and s.identity.
 */
#include "listing_fixture.h"
#include "platform/text_codec.h"
#include "readall/decoder_identity_block.h"
#include "readall/image_listings.h"

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::test;

namespace {
// Lays out letter, year byte, '1', day byte, '2', month byte, '3', '4'. The fixed characters are
// why every row expects serial digits 1 and 2 and serial "34". Latin-1 keeps each raw byte as one
// character.
QString stamp(char letter, int year, int day, int month) {
    const char raw[8] = {letter, static_cast<char>(year),  '1', static_cast<char>(day),
                         '2',    static_cast<char>(month), '3', '4'};
    return QString::fromLatin1(raw, 8);
}
} // namespace

TEST(IdentityStamp, ListLineAndParts) {
    Session s;
    set_listing_texts(s);
    // A row whose line drops a field, such as day byte 0x0A giving "C . M3", still expects the day
    // text "10" from decode_stamp_parts, so the line and the parts are checked separately.
    const struct {
        int year, day, month;
        const char* line;
        int stamp_year; // 0 = left as it was (1999 below)
        const char* day_text;
        const char* month_name;
    } cases[] = {
        {0x20, 0x15, 0x03, "C 15. M3 2020 #12 34", 2020, "15", "M3"},
        // The line shows the year of stamp_year's rule.
        {0x11, 0x15, 0x03, "C 15. M3 2011 #12 34", 2011, "15", "M3"},
        {0x0B, 0x15, 0x03, "C 15. M3 2005 #12 34", 2005, "15", "M3"},
        {0x30, 0x15, 0x03, "C 15. M3 2030 #12 34", 2030, "15", "M3"},
        {0x05, 0x15, 0x03, "C 15. M3 20 #12 34", 0, "15", "M3"},
        {0x20, 0x0A, 0x03, "C . M3 2020 #12 34", 2020, "10", "M3"},
        {0x20, 0x31, 10, "C 31. M10 2020 #12 34", 2020, "31", "10"},
        {0x20, 0x01, 0x10, "C 01. M10 2020 #12 34", 2020, "01", "M10"},
        {0x20, 0x01, 0x13, "C 01.  2020 #12 34", 2020, "01", "19"},
    };
    for (const auto& c : cases) {
        const QString st = stamp('C', c.year, c.day, c.month);
        EXPECT_EQ(stamp_line(st, s.texts), std::optional<QString>(c.line)) << c.line;
        DecoderIdentity id;
        // Preset to 1999 so that the row with year byte 0x05, whose line shows only "20", proves
        // decode_stamp_parts leaves the year as it was rather than writing some value.
        id.stamp_year = 1999;
        decode_stamp_parts(st, s.texts, id);
        EXPECT_EQ(id.stamp_year, c.stamp_year ? c.stamp_year : 1999) << c.line;
        EXPECT_EQ(id.stamp_day_text, c.day_text) << c.line;
        EXPECT_EQ(id.stamp_month_name, c.month_name) << c.line;
        EXPECT_EQ(id.stamp_letter, "C");
        EXPECT_EQ(id.stamp_serial_digit1, 1);
        EXPECT_EQ(id.stamp_serial_digit2, 2);
        EXPECT_EQ(id.stamp_serial, "34");
    }
    // Besides C, the letters J, S, M and F give a line; a lowercase c, X and a digit give none, so
    // the letter check is case sensitive.
    for (char letter : {'J', 'S', 'M', 'F'})
        EXPECT_TRUE(stamp_line(stamp(letter, 0x20, 1, 1), s.texts));
    for (char letter : {'c', 'X', '1'})
        EXPECT_FALSE(stamp_line(stamp(letter, 0x20, 1, 1), s.texts));
}

TEST(IdentityBlock, Types0to6NineLinesAndCaption) {
    Session s;
    set_listing_texts(s);
    auto img = numbered_image(512, 0);
    // Bytes 1 and 2 at 90 and 94 give the speed range "FS 0-180"; raising byte 2 to 95 below gives
    // "FS 0-168".
    set_byte(img, 1, 90);
    set_byte(img, 2, 94);
    // Byte 59 appears as the "7" line of the identity block.
    set_byte(img, 59, 7);
    // Byte 192 at 1 is what chip_is_328 and chip_code 1 are checked against.
    set_byte(img, 192, 1);
    // The four 8-byte texts at 481, 489, 497 and 505 become the last four listed lines.
    set_text(img, 481, "FW123456");
    set_text(img, 489, "LINE3xyz");
    set_text(img, 497, "ID000042");
    // X is not a stamp letter, so the stamp is listed raw and adds nothing to the caption, yet
    // stamp_letter is still filled.
    set_text(img, 505,
             QByteArray("X\x20"
                        "1\x15"
                        "2\x03"
                        "34",
                        8));
    const ListingUi ui = list_type0to6_cvs(s, img);
    const QStringList l = s.main_list.stringList();
    // Only the last nine lines form the identity block.
    const QStringList tail = l.mid(l.size() - 9);
    EXPECT_EQ(tail, (QStringList{" ", "T447", "7", " ", "T448", "FW123456", "LINE3xyz", "ID000042",
                                 QString::fromLatin1("X\x20"
                                                     "1\x15"
                                                     "2\x03"
                                                     "34",
                                                     8)}));
    EXPECT_EQ(*ui.programm_kennung, "| FW123456 | ID000042"); // undecoded stamp adds nothing
    EXPECT_EQ(s.identity.speed_range_text, "FS 0-180");
    EXPECT_TRUE(s.identity.chip_is_328);
    EXPECT_EQ(s.identity.chip_code, 1);
    EXPECT_EQ(s.identity.firmware_text, "FW123456");
    EXPECT_EQ(s.identity.decoder_id_text, "ID000042");
    EXPECT_EQ(s.identity.stamp_letter, "X");
    set_byte(img, 2, 95);
    set_text(img, 505,
             QByteArray("C\x20"
                        "1\x15"
                        "2\x03"
                        "34",
                        8));
    // Cleared so the second listing's lines are not appended after the first's.
    s.main_list.setStringList({});
    const ListingUi ui2 = list_type0to6_cvs(s, img);
    EXPECT_EQ(s.identity.speed_range_text, "FS 0-168");
    // With the letter C, the decoded stamp line and a closing bar follow the firmware and ID
    // texts.
    EXPECT_EQ(*ui2.programm_kennung, "| FW123456 | ID000042 | C 15. M3 2020 #12 34 |");
}

// Bytes 0x80 to 0xFF must come back unchanged through encode_cp1252, so identity_line2 and
// identity_stamp keep every byte for a saved list. The stamp's date still decodes although its
// serial bytes are high.
TEST(IdentityBlock, FieldsKeepEveryByteForASavedList) {
    Session s;
    set_listing_texts(s);
    auto img = numbered_image(512, 0);
    set_text(img, 481,
             QByteArray("\x80\x81\x9F\xA0\xFF"
                        "abc",
                        8));
    set_text(img, 505,
             QByteArray("C\x20"
                        "1\x15"
                        "2\x03"
                        "\x80\x99",
                        8));
    list_type0to6_cvs(s, img);
    EXPECT_EQ(encode_cp1252(s.identity.identity_line2), QByteArray("\x80\x81\x9F\xA0\xFF"
                                                                   "abc",
                                                                   8));
    EXPECT_EQ(encode_cp1252(s.identity.identity_stamp), QByteArray("C\x20"
                                                                   "1\x15"
                                                                   "2\x03"
                                                                   "\x80\x99",
                                                                   8));
    EXPECT_EQ(s.identity.stamp_year, 2020) << "codes are read from the bytes themselves";
    EXPECT_EQ(s.identity.stamp_day_text, "15");
}
