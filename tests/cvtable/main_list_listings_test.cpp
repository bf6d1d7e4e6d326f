/*
 * Tests how the main list is built from the CV table or from a held decoder image.
 * fill_list1_lines lists column 2 of the table in a layout chosen by decoder type.
 * list_standard_values also lists column 2, stops at files.line_count and updates the read speed
 * steps and the speed range text. fill_list_type78 and fill_list_module decode an image of
 * matching type and size into the list, the table, the speed steps and the chip identity. Expected
 * image values are written as num(p), the fixture's p modulo 251 as text, and set_byte plants
 * known values.
 */
#include "cvtable/main_list_listings.h"
#include "cvtable_fixture.h"

#include "frame/hauptform.h"

#include <QLabel>
#include <QLocale>
#include <gtest/gtest.h>

namespace velmor {
namespace {

using test::fill_texts;
using test::num;
using test::numbered_image;
using test::set_byte;

class Listings : public ::testing::Test {
  protected:
    Listings() { fill_texts(s); }
    QStringList list() const { return s.main_list.stringList(); }
    // Line n counted from 1.
    QString line(int n) const { return list().value(n - 1); }
    // A distinct text v<cv> in column 2 shows which CV each listed line came from.
    void fill_column2(int from, int to) {
        for (int cv = from; cv <= to; ++cv)
            s.cv_table.set(cv, 2, QStringLiteral("v%1").arg(cv));
    }
    Session s;
};

TEST_F(Listings, FillList1Types0To6WithEmptyCells) {
    s.link.decoder_type = 0;
    const QStringList l = fill_list1_lines(s);
    // Types 0 to 6 give 134 lines: 28 m301 step lines, a blank, CV lines up to CV69, a blank, one
    // summary line for CV70 to CV80, another blank, then CV98 and CV100 to CV139 with no CV99.
    ASSERT_EQ(l.size(), 134);
    EXPECT_EQ(l[0], "m301  1 = ");
    EXPECT_EQ(l[27], "m301 28 = ");
    EXPECT_EQ(l[28], " ");
    EXPECT_EQ(l[29], "CV1  = ");
    EXPECT_EQ(l[30], "CV3  = ");
    EXPECT_EQ(l[31], "CV11 = ");
    EXPECT_EQ(l[89], "CV69 = ");
    EXPECT_EQ(l[90], " ");
    EXPECT_EQ(l[91], "CV70 - CV80 m300");
    EXPECT_EQ(l[92], " ");
    EXPECT_EQ(l[93], "CV98 = ");
    EXPECT_EQ(l[94], "CV100 = ");
    EXPECT_EQ(l[133], "CV139 = ");
}

TEST_F(Listings, FillList1ShowsColumnTwoAsStored) {
    s.link.decoder_type = 3;
    // Step 1 shows column 2 of CV97 and step 28 that of CV70. CV5 has no line in this layout, so
    // changing it changes nothing.
    s.cv_table.set(97, 2, QStringLiteral("45"));
    s.cv_table.set(70, 2, QStringLiteral("255"));
    const QStringList before = fill_list1_lines(s);
    s.cv_table.set(5, 2, QStringLiteral("9"));
    EXPECT_EQ(fill_list1_lines(s), before) << "CV5 has no line";
    EXPECT_EQ(before[0], "m301  1 = 45");
    EXPECT_EQ(before[27], "m301 28 = 255");

    // Type 80 lists like types 0 to 6, while 57, 81 and -1 give no lines.
    s.link.decoder_type = 80;
    EXPECT_EQ(fill_list1_lines(s), before) << "the module branch lists as types 0 to 6";
    for (int type : {57, 81, -1}) {
        s.link.decoder_type = type;
        EXPECT_TRUE(fill_list1_lines(s).isEmpty()) << type;
    }
    s.texts.var_texts.set_entry(301, QStringLiteral("0301"));
    s.link.decoder_type = 0;
    // An entry holding only its number gives an empty text, so the line keeps just its step and
    // value.
    EXPECT_EQ(fill_list1_lines(s)[0], "  1 = 45");
}

TEST_F(Listings, FillList1Types7And8ListUpToCv161ByFirmwareAndLaneControl) {
    fill_column2(140, 161);
    s.link.decoder_type = 7;
    // Type 7 with firmware_number 1 and lane_control_on 1 adds CV140 to CV161 to the 134 base
    // lines, 156 in all. The three changes below together drop CV160 and CV161.
    s.decoder.firmware_number = 1;
    s.decoder.lane_control_on = 1;
    QStringList l = fill_list1_lines(s);
    ASSERT_EQ(l.size(), 156);
    EXPECT_EQ(l[133], "CV139 = ");
    EXPECT_EQ(l[134], "CV140 = v140");
    EXPECT_EQ(l[153], "CV159 = v159");
    EXPECT_EQ(l[154], "CV160 = v160");
    EXPECT_EQ(l[155], "CV161 = v161");

    s.link.decoder_type = 8;
    s.decoder.firmware_number = 0;
    s.decoder.lane_control_on = -1; // only exactly 1 counts
    l = fill_list1_lines(s);
    ASSERT_EQ(l.size(), 154);
    EXPECT_EQ(l.last(), "CV159 = v159");
}

TEST_F(Listings, FillList1ClearsAndHidesTheLabels) {
    Hauptform form(s);
    form.Programm_Kennung->setText(QStringLiteral("old"));
    form.Programm_Kennung->setVisible(true);
    form.CV_Zeile->setText(QStringLiteral("old"));
    s.main_list.setStringList({QStringLiteral("stale")});
    s.link.decoder_type = 57;
    // An unknown type still empties the list and clears and hides Programm_Kennung and CV_Zeile.
    fill_list1(form);
    EXPECT_TRUE(list().isEmpty());
    EXPECT_TRUE(form.Programm_Kennung->text().isEmpty());
    EXPECT_TRUE(form.Programm_Kennung->isHidden());
    EXPECT_TRUE(form.CV_Zeile->text().isEmpty());
    EXPECT_TRUE(form.CV_Zeile->isHidden());

    s.link.decoder_type = 2;
    fill_list1(form);
    EXPECT_EQ(list().size(), 134);
}

TEST_F(Listings, StandardListingStopsAtLineCountAndFillsSpeedSteps) {
    s.link.decoder_type = 2;
    fill_column2(1, 139);
    s.identity.speed_range_text = QStringLiteral("kept");
    // With line_count 100 the list ends after 129 lines at CV109. Unlike fill_list1, CV70 to CV80
    // are listed one by one.
    s.files.line_count = 100;
    list_standard_values(s);
    ASSERT_EQ(list().size(), 129);
    EXPECT_EQ(line(129), "CV109 = v109");
    EXPECT_EQ(line(90), "CV69 = v69");
    EXPECT_EQ(line(91), "CV70 = v70");
    EXPECT_EQ(line(101), "CV80 = v80");
    EXPECT_EQ(line(118), "CV97 = v97");
    EXPECT_EQ(line(119), "CV98 = v98");
    // Speed step 1 follows CV97 and step 18 follows CV80 through speed_step_value. So "v97" and
    // the emptied CV70 give 0, and " 7 " gives 7.
    EXPECT_EQ(s.decoder.speed_steps_read[1], 0) << "v97 is no number";
    EXPECT_EQ(s.identity.speed_range_text, "kept");

    s.cv_table.set(80, 2, QStringLiteral("12"));
    s.cv_table.set(97, 2, QStringLiteral(" 7 "));
    s.cv_table.set(70, 2, QString());
    s.main_list.setStringList({});
    list_standard_values(s);
    EXPECT_EQ(s.decoder.speed_steps_read[18], 12);
    EXPECT_EQ(s.decoder.speed_steps_read[1], 7);
    EXPECT_EQ(s.decoder.speed_steps_read[28], 0);
}

TEST_F(Listings, StandardListingFullLengthAndGeneration) {
    s.link.decoder_type = 4;
    fill_column2(1, 139);
    // With line_count 127 the list has 157 lines. It runs to CV139, skips CV117 to CV119 and ends
    // with a blank.
    s.files.line_count = 127;
    list_standard_values(s);
    ASSERT_EQ(list().size(), 157);
    EXPECT_EQ(line(136), "CV116 = v116");
    EXPECT_EQ(line(137), "CV120 = v120") << "CV117 to CV119 have no line";
    EXPECT_EQ(line(156), "CV139 = v139");
    EXPECT_EQ(line(157), " ");

    struct {
        int b1, b2, held_type;
        const char* expected;
    } cases[] = {{100, 84, 4, "m299"}, {100, 85, 4, "m298"}, {100, 84, 7, "before"}};
    for (const auto& c : cases) {
        s.identity.speed_range_text = QStringLiteral("before");
        s.image = numbered_image(c.held_type == 7 ? 1024 : 512, c.held_type);
        set_byte(s.image, 1, c.b1);
        set_byte(s.image, 2, c.b2);
        s.link.serial_reply = QByteArray("\x64\x54"); // a later reply must not count
        s.files.line_count = 200;
        s.main_list.setStringList({});
        list_standard_values(s);
        EXPECT_EQ(list().size(), 157);
        EXPECT_EQ(s.identity.speed_range_text, QString::fromLatin1(c.expected)) << c.b2 << " " << c.held_type;
    }
}

TEST_F(Listings, StandardListingShortFiles) {
    s.link.decoder_type = 0;
    s.files.line_count = 1;
    list_standard_values(s);
    EXPECT_EQ(list(), QStringList{QStringLiteral("m301  1 = ")});
    for (int count : {0, -1}) {
        s.main_list.setStringList({});
        s.files.line_count = count;
        list_standard_values(s);
        EXPECT_TRUE(list().isEmpty()) << count;
    }
}

// Halves round to even (2.5 gives 2, 3.5 gives 4), blanks are trimmed, and 99999 counts as 0 like
// text.
TEST(SpeedStepValue, EmptyOrNonNumericCountsAsZero) {
    struct {
        const char* cell;
        int value;
    } cases[] = {{"", 0},    {"abc", 0}, {"12", 12}, {" 30 ", 30},
                 {"2.5", 2}, {"3.5", 4}, {"-4", -4}, {"99999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(speed_step_value(QString::fromLatin1(c.cell)), c.value) << c.cell;
}

// Each image test starts from a 1024-byte type 7 image with firmware_sublevel 3, firmware_number 1
// and lane_control_on 1.
class ImageListings : public Listings {
  protected:
    ImageListings() {
        s.image = numbered_image(1024, 7);
        s.link.decoder_type = 7;
        s.decoder.firmware_sublevel = 3;
        s.decoder.firmware_number = 1;
        s.decoder.lane_control_on = 1;
    }
};

TEST_F(ImageListings, Type78FromTheHeldImage) {
    // Byte 1 is 100, so the lines that read it show 100, and byte 2 is 84, so the range text
    // becomes m299.
    set_byte(s.image, 1, 100);
    set_byte(s.image, 2, 84);
    s.cv_table.set(93, 15, QStringLiteral("pending"));
    s.cv_table.set(117, 2, QStringLiteral("kept"));
    ASSERT_TRUE(fill_list_type78(s));
    const QStringList l = list();
    // The list has 215 lines: the step lines, CV lines through CV161 with CV117 to CV119 skipped,
    // an m303 line, and a second step block running from 28 down to 1 at the end.
    ASSERT_EQ(l.size(), 215);
    EXPECT_EQ(line(1), "m301  1 = " + num(55));
    EXPECT_EQ(line(28), "m301 28 = 100") << "byte 1";
    EXPECT_EQ(line(29), " ");
    EXPECT_EQ(line(30), "CV1  = " + num(71));
    EXPECT_EQ(line(31), "CV2  = " + num(55));
    EXPECT_EQ(line(32), "CV3  = " + num(339));
    EXPECT_EQ(line(33), "CV5  = 100");
    EXPECT_EQ(line(34), "CV11 = " + num(346));
    EXPECT_EQ(l[l.indexOf("CV59 = " + num(178)) + 1], "CV60 = " + num(223));
    EXPECT_EQ(line(93), "CV70 = 100");
    EXPECT_EQ(line(120), "CV97 = " + num(55));
    EXPECT_EQ(line(121), "CV98 = " + num(158));
    EXPECT_EQ(line(122).left(7), "CV99 = ");
    const qsizetype cv116 = l.indexOf("CV116 = " + num(176));
    ASSERT_GE(cv116, 0);
    EXPECT_EQ(l[cv116 + 1], "CV120 = " + num(321));
    EXPECT_TRUE(l.contains("CV138 = " + num(769)));
    EXPECT_TRUE(l.contains("CV159 = " + num(790)));
    EXPECT_TRUE(l.contains("CV160 = " + num(791)));
    EXPECT_TRUE(l.contains("CV161 = " + num(792)));
    EXPECT_TRUE(l.contains("m303"));
    EXPECT_EQ(line(187), " ");
    EXPECT_EQ(line(188), "m301 28 = " + num(257));
    EXPECT_EQ(line(207), "m301 9 = " + num(295)) << "one blank before a one-digit step here";
    EXPECT_EQ(l.last(), "m301 1 = " + num(311));

    // Columns 2 and 15 are written from the image. CV93's pending column 15 value is kept, and
    // CV117's column 2 is left alone.
    EXPECT_EQ(s.cv_table.cell(2, 2), num(55));
    EXPECT_EQ(s.cv_table.cell(2, 15), num(55));
    EXPECT_EQ(s.cv_table.cell(97, 15), num(55));
    EXPECT_EQ(s.cv_table.cell(94, 15), num(57 - 8));
    EXPECT_EQ(s.cv_table.cell(93, 15), "pending");
    EXPECT_EQ(s.cv_table.cell(5, 2), "100");
    EXPECT_EQ(s.cv_table.cell(117, 2), "kept");
    EXPECT_EQ(s.decoder.speed_steps_read[1], 55);
    EXPECT_EQ(s.decoder.speed_steps_read[28], 100);
    EXPECT_EQ(s.identity.chip_code, 192);
    EXPECT_EQ(s.identity.speed_range_text, "m299");
}

TEST_F(ImageListings, Type78ConditionalLines) {
    s.decoder.firmware_sublevel = 4;
    s.decoder.firmware_number = 0;
    s.decoder.lane_control_on = -1;
    s.cv_table.set(99, 2, QStringLiteral("old99"));
    s.cv_table.set(160, 2, QStringLiteral("old160"));
    set_byte(s.image, 2, 85);
    set_byte(s.image, 1, 100);
    ASSERT_TRUE(fill_list_type78(s));
    EXPECT_EQ(list().size(), 212);
    EXPECT_EQ(line(122), "CV100 = " + num(160));
    EXPECT_EQ(s.cv_table.cell(99, 2), "old99");
    EXPECT_EQ(s.cv_table.cell(160, 2), "old160");
    EXPECT_EQ(s.identity.speed_range_text, "m298");
}

TEST_F(ImageListings, Type78Cv99FromByte157) {
    // Byte 157 maps to CV99 as the table shows: 0 and 152 give 0, 2 gives 75, 151 gives one half
    // written with the locale's decimal point, and 160 gives -4.
    const QString half = QLocale().decimalPoint();
    struct {
        int byte;
        QString text;
    } cases[] = {{0, "0"}, {2, "75"}, {151, "0" + half + "5"}, {152, "0"}, {160, "-4"}};
    for (const auto& c : cases) {
        set_byte(s.image, 157, c.byte);
        s.main_list.setStringList({});
        ASSERT_TRUE(fill_list_type78(s));
        EXPECT_EQ(line(122), "CV99 = " + c.text) << c.byte;
        EXPECT_EQ(s.cv_table.cell(99, 2), c.text) << c.byte;
    }
}

TEST_F(ImageListings, WithoutAMatchingWholeImageNothingChanges) {
    s.cv_table.set(1, 2, QStringLiteral("file"));
    s.main_list.setStringList({QStringLiteral("caller")});
    // A 1025-byte reply is set so that a reader falling back on it would change the list.
    s.link.serial_reply = QByteArray(1025, '\x05'); // the last reply is never taken for an image
    // Each refusal must leave the caller's list, the table cell and chip_code as they were.
    const auto expect_unchanged = [&](const char* why) {
        EXPECT_EQ(list(), QStringList{QStringLiteral("caller")}) << why;
        EXPECT_EQ(s.cv_table.cell(1, 2), "file") << why;
        EXPECT_EQ(s.identity.chip_code, 0) << why;
    };
    s.image = {};
    EXPECT_FALSE(fill_list_type78(s));
    expect_unchanged("no image");
    s.image = numbered_image(1024, 8);
    EXPECT_FALSE(fill_list_type78(s));
    expect_unchanged("image of type 8 while type 7 is current");
    // 700 bytes is too short for type 7. For the module, 470 bytes is too short, and a type 7
    // image is refused by its type.
    s.image = numbered_image(700, 7);
    EXPECT_FALSE(fill_list_type78(s));
    expect_unchanged("short image");
    s.link.decoder_type = 80;
    s.image = numbered_image(470, 80);
    EXPECT_FALSE(fill_list_module(s));
    expect_unchanged("short module image");
    s.image = numbered_image(1024, 7);
    EXPECT_FALSE(fill_list_module(s));
    expect_unchanged("decoder image for the module");
}

TEST_F(ImageListings, ModuleFromTheHeldImage) {
    s.link.decoder_type = 80;
    s.image = numbered_image(512, 80);
    // Byte 192 at 0 gives chip_is_168 and chip_code 0; set to 1 below, it gives chip_is_328 and
    // chip_code 1.
    set_byte(s.image, 192, 0);
    set_byte(s.image, 1, 100);
    set_byte(s.image, 2, 84);
    s.cv_table.set(2, 2, QStringLiteral("c2"));
    s.cv_table.set(92, 2, QStringLiteral("c92"));
    ASSERT_TRUE(fill_list_module(s));
    const QStringList l = list();
    // The module list has 146 lines from CV1 to CV176, with gaps such as CV2 to CV10, CV16, CV92
    // to CV95 and CV136 to CV139. Cells 2 and 92 of column 2 are not rewritten.
    ASSERT_EQ(l.size(), 146);
    EXPECT_EQ(l.first(), "CV1  = " + num(471));
    EXPECT_EQ(line(2), "CV11 = " + num(346));
    EXPECT_EQ(l.last(), "CV176 = 85");
    const auto followed_by = [&](const QString& a, const QString& b) {
        const qsizetype i = l.indexOf(a);
        return i >= 0 && l.value(i + 1) == b;
    };
    EXPECT_TRUE(followed_by("CV15 = " + num(367), "CV17 = " + num(342)));
    EXPECT_TRUE(followed_by("CV91 = " + num(416), "CV96 = " + num(368)));
    EXPECT_TRUE(followed_by("CV99 = " + num(419), "CV100 = 100"));
    EXPECT_TRUE(followed_by("CV135 = 48", "CV140 = 49"));
    EXPECT_TRUE(l.contains("CV59 = " + num(222)));
    EXPECT_EQ(s.cv_table.cell(1, 2), num(471));
    EXPECT_EQ(s.cv_table.cell(2, 2), "c2");
    EXPECT_EQ(s.cv_table.cell(92, 2), "c92");
    EXPECT_TRUE(s.identity.chip_is_168);
    EXPECT_FALSE(s.identity.chip_is_328);
    EXPECT_EQ(s.identity.chip_code, 0);
    EXPECT_EQ(s.identity.speed_range_text, "m299");

    set_byte(s.image, 192, 1);
    set_byte(s.image, 2, 85);
    // Bytes 18 and 19 set to 0 and 255 appear unchanged as CV111 and CV112.
    set_byte(s.image, 18, 0);
    set_byte(s.image, 19, 255);
    s.main_list.setStringList({});
    ASSERT_TRUE(fill_list_module(s));
    EXPECT_FALSE(s.identity.chip_is_168);
    EXPECT_TRUE(s.identity.chip_is_328);
    EXPECT_EQ(s.identity.chip_code, 1);
    EXPECT_EQ(s.identity.speed_range_text, "m298");
    EXPECT_TRUE(list().contains("CV111 = 0"));
    EXPECT_TRUE(list().contains("CV112 = 255"));
    EXPECT_EQ(s.cv_table.cell(111, 2), "0");
}

} // namespace
} // namespace velmor
