/*
 * Checks the CV lists that list_type0to6_cvs, list_type57_cvs and list_type7_8_cvs write into the
 * session's main list and CV table from a numbered image. It also checks the line formats, the
 * CV99 text and how apply_listing_ui shows the summary label. The fixture sets a German locale and
 * language 1, so decimals use a comma and labels come from the texts set by set_listing_texts.
 * Type78Test adds an image builder that sets the bytes choosing the type 7/8 listing and copies
 * them into s.decoder. Results are read through lines(), col() and the returned ListingUi.
 */
#include "listing_fixture.h"
#include "readall/image_listings.h"

#include "frame/hauptform.h"
#include "frame/main_list_lines.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::test;

namespace {

class ListingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // German gives the decimal comma the expected lines use, e.g. "CV99 = 74,5"; TearDown
        // restores the C locale so later tests in the process are not affected.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        set_listing_texts(s);
        s.settings.language = 1;
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    QStringList lines() const { return s.main_list.stringList(); }
    // Column 2 holds the listed value; column 15 is filled only for CV2 and CV94 to CV97.
    QString col(int cv, int c) const { return s.cv_table.cell(cv, c); }
    Session s;
};

} // namespace

TEST(Cv99, TextOfTheComputedValue) {
    const QLocale de(QLocale::German), en(QLocale::English);
    // The values follow (152 - x) / 2, with x = 0 giving 0: x = 3 gives 74.5, x = 153 gives -0.5,
    // and x = 255 gives -51.5. Only the decimal separator changes with the locale.
    const struct {
        int x;
        const char* de;
        const char* en;
    } cases[] = {{0, "0", "0"},           {152, "0", "0"},      {1, "75,5", "75.5"},   {2, "75", "75"},
                 {3, "74,5", "74.5"},     {151, "0,5", "0.5"},  {153, "-0,5", "-0.5"}, {200, "-24", "-24"},
                 {255, "-51,5", "-51.5"}, {101, "25,5", "25.5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(cv99_text(c.x, de), c.de) << c.x;
        EXPECT_EQ(cv99_text(c.x, en), c.en) << c.x;
    }
}

TEST(MainListLines, Formats) {
    // Single-digit CV numbers get one extra space so the equals signs line up up to CV99; three
    // digits get none. Speed step labels right-align in three places, while reset step labels get
    // only one leading space.
    EXPECT_EQ(cv_line(1, 3), "CV1  = 3");
    EXPECT_EQ(cv_line(11, 0), "CV11 = 0");
    EXPECT_EQ(cv_line(100, 255), "CV100 = 255");
    EXPECT_EQ(speed_step_label(1), "  1 = ");
    EXPECT_EQ(speed_step_label(28), " 28 = ");
    EXPECT_EQ(reset_step_label(9), " 9 = ");
    EXPECT_EQ(reset_step_label(10), " 10 = ");
}

TEST_F(ListingTest, Types0to6WithCv99) {
    auto img = numbered_image(512, 2);
    // Byte 157 at 3 gives CV99 = (152 - 3) / 2 = 74,5. Sublevel 3 lists CV99, while sublevel 4 in
    // the next test drops it, leaving one line fewer.
    set_byte(img, 157, 3);
    s.decoder.firmware_sublevel = 3;
    // A column-15 cell of a CV outside 2 and 94 to 97 must survive the listing.
    s.cv_table.set(80, 15, "keep");
    const ListingUi ui = list_type0to6_cvs(s, img);
    const QStringList l = lines();
    // The nine extra lines are the identity block at the end.
    ASSERT_EQ(l.size(), 193 + 9);
    EXPECT_EQ(l[0], "Fahrstufe  1 = 55");
    EXPECT_EQ(l[27], "Fahrstufe 28 = 1");
    EXPECT_EQ(l[28], " ");
    EXPECT_EQ(l[29], "CV1  = 71");
    EXPECT_EQ(l[32], "CV5  = 1");
    EXPECT_EQ(l[33], "CV11 = 95"); // 346 mod 251
    EXPECT_EQ(l[92], "CV70 = 1");
    EXPECT_EQ(l[119], "CV97 = 55");
    EXPECT_EQ(l[120], "CV98 = 158");
    EXPECT_EQ(l[121], "CV99 = 74,5");
    EXPECT_EQ(l[122], "CV100 = 160");
    EXPECT_EQ(l[158], "CV139 = 93"); // 344 mod 251
    EXPECT_EQ(l[159], " ");
    EXPECT_EQ(l[160], "T303"); // the reset table in the user's language
    EXPECT_EQ(l[164], " ");
    EXPECT_EQ(l[165], "Fahrstufe 28 = 6"); // reset table: 313 - 56 = 257 -> 6
    EXPECT_EQ(l[192], "Fahrstufe 1 = 60"); // 311 mod 251
    EXPECT_EQ(l[193], " ");
    // Shared positions show the same value; column 15 only for CV2 and CV94..97.
    EXPECT_EQ(col(27, 2), col(59, 2));
    EXPECT_EQ(col(24, 2), col(116, 2));
    EXPECT_EQ(col(2, 2), col(97, 2));
    EXPECT_EQ(col(5, 2), "1");
    EXPECT_EQ(col(99, 2), "74,5");
    for (int cv : {2, 94, 95, 96, 97})
        EXPECT_EQ(col(cv, 15), col(cv, 2)) << cv;
    EXPECT_EQ(col(93, 15), "");
    EXPECT_EQ(col(80, 15), "keep");
    // CV4 and CV117 are never listed, so their cells stay empty.
    EXPECT_EQ(col(4, 2), "");
    EXPECT_EQ(col(117, 2), "");
    EXPECT_EQ(s.decoder.speed_steps_read[1], 55);
    EXPECT_EQ(s.decoder.speed_steps_read[28], 1);
    // Types 0 to 6 leave the chooser size unset and hide the summary line.
    EXPECT_FALSE(ui.chooser_items);
    EXPECT_TRUE(ui.hide_cv_zeile);
}

TEST_F(ListingTest, Types0to6WithoutCv99KeepsItsCell) {
    auto img = numbered_image(512, 0);
    s.decoder.firmware_sublevel = 4;
    s.cv_table.set(99, 2, "old");
    list_type0to6_cvs(s, img);
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 192 + 9);
    EXPECT_EQ(l[121], "CV100 = 160");
    EXPECT_EQ(col(99, 2), "old");
    for (const QString& line : l)
        EXPECT_FALSE(line.startsWith("CV4 ") || line.startsWith("CV117")) << line;
}

TEST_F(ListingTest, Type57) {
    auto img = numbered_image(512, 57);
    s.decoder.firmware_sublevel = 1;
    const ListingUi ui = list_type57_cvs(s, img);
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 172 + 9);
    EXPECT_EQ(l[92], "CV98 = 158");
    // CV140 to CV179 are listed as --- although their column-2 cells read 0. CV181's cell matches
    // CV11's.
    EXPECT_EQ(l[130], "CV140 = ---");
    EXPECT_EQ(l[169], "CV179 = ---");
    EXPECT_EQ(l[170], "CV180 = 94");
    EXPECT_EQ(l[171], "CV181 = 95");
    EXPECT_EQ(col(150, 2), "0");
    EXPECT_EQ(col(11, 2), col(181, 2));
    // Type 57 sizes the chooser to its last CV, 181, and does not fill speed_steps_read.
    EXPECT_EQ(ui.chooser_items, 181);
    EXPECT_EQ(s.decoder.speed_steps_read[1], 0); // not filled by this listing
}

class Type78Test : public ListingTest {
  protected:
    // Sets firmware at byte 73, sublevel at 72, byte 80, lane control at 815 and CV56 at 219. It
    // zeroes byte 62 and the servo bytes 353 to 356 so labels and servo lines start from known
    // values, and copies firmware, sublevel and byte 80 into s.decoder so session and image agree.
    DecoderImage image(int firmware, int sublevel, int byte80, int lane, int cv56) {
        auto img = numbered_image(1024, 8);
        set_byte(img, 73, firmware);
        set_byte(img, 72, sublevel);
        set_byte(img, 80, byte80);
        set_byte(img, 815, lane);
        set_byte(img, 219, cv56);
        set_byte(img, 62, 0);
        set_byte(img, 353, 0);
        set_byte(img, 354, 0);
        set_byte(img, 355, 0);
        set_byte(img, 356, 0);
        s.decoder.firmware_number = firmware;
        s.decoder.firmware_sublevel = sublevel;
        s.decoder.image_byte_80 = byte80;
        return img;
    }
};

TEST_F(Type78Test, ExtensionGateDecidesTheLastCv) {
    // Only byte 80 at 1, with lane control off and CV56 holding bit value 2 (3), extends the list
    // to CV200 and the chooser to 200. Dropping any one of the three, e.g. CV56 = 1, stops at
    // CV184.
    const struct {
        int byte80, lane, cv56;
        const char* last_cv;
        int chooser;
    } cases[] = {{1, 0, 3, "CV200 = ", 200},
                 {1, 1, 3, "CV184 = ", 184},
                 {1, 0, 1, "CV184 = ", 184},
                 {0, 0, 3, "CV184 = ", 184}};
    for (const auto& c : cases) {
        s.main_list.setStringList({});
        const ListingUi ui = list_type7_8_cvs(s, image(7, 3, c.byte80, c.lane, c.cv56), 139);
        const QStringList l = lines();
        // The last CV line sits two lines above the T303 heading, with a separator line between.
        const int before_closing = l.indexOf("T303") - 2;
        EXPECT_TRUE(l[before_closing].startsWith(c.last_cv)) << l[before_closing].toStdString();
        EXPECT_EQ(ui.chooser_items, c.chooser);
    }
}

TEST_F(Type78Test, LinesAndClosingBlocks) {
    auto img = image(7, 4, 0, 0, 0);
    // Byte 157 at 101 gives CV99 = (152 - 101) / 2 = 25,5.
    set_byte(img, 157, 101);
    set_byte(img, 355, 3);
    // Servo 2's address is 3 * 256 + 232 = 1000, while CV14's cell keeps only the low byte 232.
    set_byte(img, 356, 232);
    set_byte(img, 545, 65);
    const ListingUi ui = list_type7_8_cvs(s, img, 139);
    const QStringList l = lines();
    // Types 7 and 8 open with the T574 heading, so every step line is one later than for types 0
    // to 6.
    EXPECT_EQ(l[0], "T574:");
    EXPECT_EQ(l[1], "Fahrstufe  1 = 55");
    EXPECT_EQ(l[29], " ");
    EXPECT_EQ(l[30], "CV1  = 71");
    EXPECT_EQ(l[34], "CV11 = 95");
    EXPECT_EQ(l[35], "CV12 = 96");
    EXPECT_EQ(l[36], "CV13 = 98");
    EXPECT_EQ(l[37], "CV14 = Servo 2 Adresse 1000");
    EXPECT_EQ(col(14, 2), "232");
    EXPECT_TRUE(l.contains("CV99 = 25,5"));
    const int closing = l.indexOf("T303");
    ASSERT_GT(closing, 0);
    // 4 headings + separator + 28 reversed steps + 9 identity lines + image text + 5 end lines
    EXPECT_EQ(l.size() - closing + 1, 49);
    // Reversed steps start five lines after T303, so step k sits at closing + 5 + (28 - k): step 9
    // at closing + 24, step 1 at closing + 32.
    EXPECT_EQ(l[closing + 5], "Fahrstufe 28 = 1");
    EXPECT_EQ(l[closing + 24], "Fahrstufe 9 = 39");
    EXPECT_EQ(l[closing + 32], "Fahrstufe 1 = 55");
    EXPECT_EQ(l[l.size() - 6].size(), 16); // image text line
    EXPECT_EQ(l[l.size() - 5], "Sublevel = 4");
    EXPECT_EQ(l[l.size() - 4], "Firmware = 7");
    EXPECT_EQ(l.last(), "CV11-CV14 T313 2 = 78 [2022]");
    EXPECT_EQ(*ui.cv_zeile, "CV2=55 CV5=1 CV24=176 CV25=146 CV27=178 CV28=177 CV69=179 CV100=160 CV113=173");
}

// Firmware 0 always ends at CV159 and leaves CV160's cell alone. The chooser becomes 159, or 160
// with lane control, or 182 on sublevel 2 with lane control, and comes back empty when 184 was
// passed in.
TEST_F(Type78Test, FirmwareZeroStopsAtCv159AndSizesTheChooser) {
    const struct {
        int lane, sublevel, chooser_before;
        std::optional<int> chooser_after;
    } cases[] = {{0, 3, 139, 159}, {1, 3, 139, 160}, {1, 2, 139, 182}, {0, 3, 184, std::nullopt}};
    for (const auto& c : cases) {
        s.main_list.setStringList({});
        s.cv_table.set(160, 2, "old");
        const ListingUi ui = list_type7_8_cvs(s, image(0, c.sublevel, 0, c.lane, 0), c.chooser_before);
        const QStringList l = lines();
        EXPECT_TRUE(l[l.indexOf("T303") - 2].startsWith("CV159 = "));
        EXPECT_EQ(ui.chooser_items, c.chooser_after);
        EXPECT_EQ(col(160, 2), "old");
    }
}

// Bytes 353 and 354 form 200 * 256 + 10 = 51210, above the signed 16-bit range, and must show as
// that positive number.
TEST_F(Type78Test, HighServoAddressIsShownUnsigned) {
    auto img = image(7, 3, 0, 0, 0);
    set_byte(img, 353, 200);
    set_byte(img, 354, 10);
    list_type7_8_cvs(s, img, 200);
    EXPECT_TRUE(lines().contains("CV12 = Servo 1 Adresse 51210"));
    EXPECT_EQ(s.decoder.servo1_address, 51210);
}

// The caption tail after the last bar is T599 by default. With CV183 (byte 814) set, language 1
// shows the lane text with the lane number, while language 9 shows it without. CV22 (byte 62) at
// 32 gives T600 even with CV183 set. The stamp's year byte 0x21 shows as 2021.
TEST_F(Type78Test, LabelTails) {
    const QByteArray stamp("C\x21"
                           "1\x15"
                           "2\x03"
                           "34",
                           8);
    const struct {
        int cv22, cv183, language;
        QString tail;
    } cases[] = {
        {0, 0, 1, "T599"},
        {0, 2, 1, QString::fromUtf8("Spurführung aktiv Spur = 2")},
        {0, 2, 9, QString::fromUtf8("Spurführung aktiv")},
        {32, 2, 1, "T600"},
    };
    for (const auto& c : cases) {
        auto img = image(7, 3, 0, 0, 0);
        set_text(img, 505, stamp);
        set_byte(img, 62, c.cv22);
        set_byte(img, 814, c.cv183);
        s.settings.language = c.language;
        const ListingUi ui = list_type7_8_cvs(s, img, 200);
        ASSERT_TRUE(ui.programm_kennung);
        EXPECT_TRUE(ui.programm_kennung->endsWith(" |  " + c.tail)) << ui.programm_kennung->toStdString();
        EXPECT_TRUE(ui.programm_kennung->contains("C 15. M3 2021 #12 34"));
    }
}

// Firmware 0 builds the tail from the image alone: a CV183 cell of 2 from an earlier read neither
// turns on the lane text nor gets overwritten.
TEST_F(Type78Test, FirmwareZeroIgnoresAnEarlierDecodersCv183) {
    auto img = image(0, 3, 0, 0, 0);
    set_text(img, 505,
             QByteArray("C\x21"
                        "1\x15"
                        "2\x03"
                        "34",
                        8));
    s.cv_table.set(183, 2, "2"); // left by the decoder read before
    const ListingUi ui = list_type7_8_cvs(s, img, 200);
    ASSERT_TRUE(ui.programm_kennung);
    EXPECT_TRUE(ui.programm_kennung->endsWith(" |  T599")) << ui.programm_kennung->toStdString();
    EXPECT_EQ(col(183, 2), "2");
}

// The placeholder text CV_Zeile hides the label. A real summary shows it, sized at least to its
// size hint so the text is not cut off.
TEST(ListingUi, SummaryLabelShowsOnlyARealSummary) {
    Session s;
    Hauptform form(s);
    ListingUi ui;
    ui.cv_zeile = "CV_Zeile";
    apply_listing_ui(form, ui);
    EXPECT_TRUE(form.CV_Zeile->isHidden());
    ui.cv_zeile = "CV2=5 CV5=160 CV24=0";
    apply_listing_ui(form, ui);
    EXPECT_FALSE(form.CV_Zeile->isHidden());
    EXPECT_GE(form.CV_Zeile->width(), form.CV_Zeile->sizeHint().width());
}
