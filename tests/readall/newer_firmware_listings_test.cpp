// The listings of decoder types 7 and 8 with firmware 4 and 6, and the tail they share with the
// battery listing.
#include "listing_fixture.h"
#include "readall/image_listings.h"

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::test;

namespace {

// The same eight-byte stamp as in the module tests, split after each hex escape so the following
// digit stays separate.
const QByteArray kStamp("C\x21"
                        "1\x15"
                        "2\x03"
                        "34",
                        8);

// Each test uses the one Session s. SetUp adds messages 412 and 451 to 455 to the shared texts and
// makes German the default locale; TearDown restores the C locale for later tests.
class NewerListingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The German locale prints decimals with a comma, which the "0,5" expectations below
        // depend on.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        set_listing_texts(s);
        set_message(s, 412, "FS4");
        for (int n : {451, 452, 453, 454, 455})
            set_message(s, n, QStringLiteral("T%1").arg(n));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // A type 8 image with byte p = p mod 251, no servo addresses and the given firmware.
    DecoderImage image(int firmware, int sublevel) {
        auto img = numbered_image(1024, 8);
        // The session's firmware number and sublevel are set to the same values as bytes 73 and
        // 72.
        set_byte(img, 73, firmware);
        set_byte(img, 72, sublevel);
        // Bytes 353 to 356 are the servo addresses. Zero leaves the CV12 and CV14 lines plain, as
        // Fw6ServoAddresses shows.
        for (int p = 353; p <= 356; ++p)
            set_byte(img, p, 0);
        set_text(img, 505, kStamp);
        s.decoder.firmware_number = firmware;
        s.decoder.firmware_sublevel = sublevel;
        return img;
    }
    // Entry of speed step k in the 16-bit table of firmware 4.
    static void set_entry(DecoderImage& img, int k, int value) {
        // Step k's 16-bit entry is high byte first at 969 - 2k and 970 - 2k. Step 28 sits at 913
        // and 914, and step 1 at 967 and 968.
        set_byte(img, 969 - 2 * k, value >> 8);
        set_byte(img, 970 - 2 * k, value & 0xFF);
    }
    ListingUi fw6(const DecoderImage& img) {
        // The list is emptied first so that a second listing in one test starts again at index 0.
        s.main_list.setStringList({});
        return list_fw6_cvs(s, ImageSource(img));
    }
    ListingUi fw4(const DecoderImage& img) {
        s.main_list.setStringList({});
        return list_fw4_cvs(s, img);
    }
    QStringList lines() const { return s.main_list.stringList(); }
    QString col(int cv, int c) const { return s.cv_table.cell(cv, c); }
    Session s;
};

// --- firmware 4 ---

TEST_F(NewerListingTest, Fw4ScalesTheWideTableToCv5) {
    // top is step 28's entry and cv5 is byte 795. entries overwrite single steps, and shown pairs
    // each step with its expected listed value.
    struct Case {
        const char* what;
        int top, cv5;
        std::vector<std::pair<int, int>> entries; // speed step, entry
        std::vector<std::pair<int, int>> shown;   // speed step, listed value
    };
    // Worked examples follow. With top 400 and CV5 200 the factor is 2, so 5 lists as 2 and 7 as 4
    // (halves go to even). With top 100 and CV5 200, entry 200 lists as 400. With top 1 and CV5
    // 255, entry 200 would scale to 51000, so step 3 repeats step 2's 255. With top 0x9000 and CV5
    // 144 the factor is 256, so the entries are read unsigned: 0x8000 gives 128 and 0xFF00 gives
    // 255.
    const Case cases[] = {
        {"factor 2, halves to even", 400, 200, {{1, 0}, {2, 5}, {3, 7}}, {{1, 0}, {2, 2}, {3, 4}, {28, 200}}},
        {"factor rounded before dividing", 28, 50, {{1, 21}}, {{1, 37}, {28, 50}}},
        {"not clamped to a byte", 100, 200, {{1, 200}}, {{1, 400}}},
        {"CV5 0 lists every step as 0", 400, 0, {{1, 300}}, {{1, 0}, {14, 0}, {28, 0}}},
        {"top entry 0 lists every step as 0", 0, 100, {{1, 300}}, {{1, 0}, {28, 0}}},
        {"beyond 16 bits keeps the step before",
         1,
         255,
         {{1, 0}, {2, 1}, {3, 200}},
         {{1, 0}, {2, 255}, {3, 255}}},
        {"entries of 32768 and more",
         0x9000,
         144,
         {{1, 0x8000}, {2, 0xFF00}},
         {{1, 128}, {2, 255}, {28, 144}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto img = image(4, 1);
        for (int k = 1; k <= 28; ++k)
            set_entry(img, k, 0);
        set_entry(img, 28, c.top);
        set_byte(img, 795, c.cv5);
        for (auto [k, v] : c.entries)
            set_entry(img, k, v);
        fw4(img);
        for (auto [k, v] : c.shown) {
            // The 28 step lines come first, one per step, labelled with message 412's text.
            EXPECT_EQ(lines()[k - 1], "FS4" + speed_step_label(k) + QString::number(v)) << k;
            EXPECT_EQ(s.decoder.speed_steps_f5[k], v) << k;
            // Step k's cell is CV 98 - k: step 1 lands in CV97 and step 28 in CV70.
            EXPECT_EQ(col(98 - k, 2), QString::number(v)) << k;
        }
    }
}

TEST_F(NewerListingTest, Fw4CvRowsAndCells) {
    auto img = image(4, 3);
    set_byte(img, 157, 151);
    set_byte(img, 794, 40);
    set_byte(img, 795, 160);
    set_entry(img, 28, 640);
    set_entry(img, 1, 20);
    set_byte(img, 55, 9); // the 8-bit table's step 1
    // CV80's pending cell and CV117's current cell are preset to show that the listing leaves both
    // alone.
    s.cv_table.set(80, 15, "keep");
    s.cv_table.set(117, 2, "keep");
    const ListingUi ui = fw4(img);
    const QStringList l = lines();
    // Step 1's entry 20 divided by the factor 640 / 160 = 4 lists as 5.
    EXPECT_EQ(l[0], "FS4  1 = 5");
    // Index 28 is the blank between the step lines and the CV rows.
    EXPECT_EQ(l[28], " ");
    EXPECT_EQ(l[29], "CV1  = 71");
    EXPECT_EQ(l[30], "CV2  = 40");
    EXPECT_EQ(l[31], "CV3  = 88"); // 339 mod 251
    EXPECT_EQ(l[32], "CV5  = 160");
    EXPECT_EQ(l[33], "CV11 = 95");
    EXPECT_EQ(l[72], "CV50 = 213");
    EXPECT_EQ(l[115], "CV93 = 47");
    EXPECT_EQ(l[119], "CV97 = 9");
    // With the German locale in force, the CV99 value prints with a decimal comma.
    EXPECT_EQ(l[121], "CV99 = 0,5");
    EXPECT_EQ(l[122], "CV100 = 160");
    EXPECT_FALSE(l.contains("CV117 = 177"));
    EXPECT_EQ(l[160 + 1 + 29], "CV171 = 49"); // 802 mod 251

    // The image bytes win over the speed steps in CV2 and CV5; the 8-bit table stays in the lines.
    EXPECT_EQ(col(2, 2), "40");
    // CV5's cell shows byte 795 (160), not step 28's scaled value.
    EXPECT_EQ(col(5, 2), "160");
    // CV97 holds step 1 scaled (5), while speed_steps_read[1] keeps the 8-bit table's byte 55 (9).
    EXPECT_EQ(col(97, 2), "5");
    EXPECT_EQ(s.decoder.speed_steps_read[1], 9);
    EXPECT_EQ(col(27, 2), col(59, 2));
    EXPECT_EQ(col(99, 2), "0,5");
    EXPECT_EQ(col(117, 2), "keep");
    // Nothing waits to be written that the decoder does not hold.
    for (int cv = 1; cv <= 256; ++cv)
        EXPECT_TRUE(col(cv, 15).isEmpty() || col(cv, 15) == col(cv, 2) || cv == 80) << cv;
    // CV2's pending cell copies its read value, so a later write-all finds no difference.
    EXPECT_EQ(col(2, 15), "40");
    EXPECT_EQ(col(80, 15), "keep");
    // Firmware 4 offers CVs up to 171 in the chooser.
    EXPECT_EQ(ui.chooser_items, 171);
}

TEST_F(NewerListingTest, Fw4TrailingRows) {
    struct Case {
        // cv162 goes to byte 793 and lane to byte 792; b929 and b930 are bytes 929 and 930.
        int sublevel, cv162, lane, b929, b930;
        QStringList expected; // lines after CV171, up to the identification block
    };
    // CV162 values 12, 24 and 36 choose messages 451, 452 and 453, each followed by a number built
    // from bytes 929 and 930. 0 gives the single line "-6" instead. Lane byte 1 adds "CV161 = 1"
    // before the last blank.
    const Case cases[] = {
        {1, 0, 0, 0, 0, {"-6", "T454", "T455", " ", " "}},
        {1, 12, 0, 1, 10, {" ", "T451", "132", "T454", "T455", " ", " "}},
        {1, 24, 1, 127, 255, {" ", "T452", "16505", "T454", "T455", " ", "CV161 = 1", " "}},
        {1, 36, 0, 128, 10, {" ", "T453", "16388", "T454", "T455", " ", " "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cv162);
        auto img = image(4, c.sublevel);
        set_byte(img, 793, c.cv162);
        set_byte(img, 792, c.lane);
        set_byte(img, 929, c.b929);
        set_byte(img, 930, c.b930);
        fw4(img);
        const QStringList l = lines();
        // CV171 reads byte 802, 802 - 3 × 251 = 49 in every case, so the trailing rows are found
        // from it.
        const int after = l.indexOf(QStringLiteral("CV171 = 49")) + 1;
        EXPECT_EQ(l.mid(after, c.expected.size()), c.expected);
        EXPECT_EQ(l[after + c.expected.size()], " "); // the identification block begins
        EXPECT_EQ(l[after + c.expected.size() + 1], "T447");
        EXPECT_EQ(s.decoder.lane_control_on, c.lane);
        // With lane control on, "CV161 = 1" appears twice: once in the trailing rows and once
        // elsewhere in the listing.
        EXPECT_EQ(l.count(QStringLiteral("CV161 = 1")), c.lane == 1 ? 2 : 0);
    }
}

TEST_F(NewerListingTest, Fw4IdentificationAndLabels) {
    auto img = image(4, 1);
    set_text(img, 481, "FW-4.01 ");
    set_text(img, 497, "VM08    ");
    set_byte(img, 545, 255);
    // Stamp values of an earlier decoder are planted so the test can see that they are replaced,
    // not kept.
    s.identity.stamp_year = 1999;
    s.identity.stamp_text = "from before";
    set_byte(img, 506, 0); // a year code outside every range
    const ListingUi ui = fw4(img);
    const QStringList l = lines();
    EXPECT_EQ(*ui.programm_kennung, "| FW-4.01  | VM08    ");
    EXPECT_TRUE(ui.cv_zeile->startsWith("CV2=" + col(2, 2) + " CV5=" + col(5, 2)));
    EXPECT_TRUE(ui.cv_zeile->endsWith(" CV113=" + col(113, 2)));
    EXPECT_EQ(l.last().left(4), "C 15");
    // Message 447 stands eight lines from the end, at the start of the identification block's own
    // lines.
    EXPECT_EQ(l[l.size() - 8], "T447");
    EXPECT_EQ(s.identity.stamp_year, 0) << "reset, not an earlier decoder's";
    EXPECT_EQ(s.identity.decoder_id_text, "VM08    ");

    set_byte(img, 545, 0);
    fw4(img);
    // With byte 545 at 0 the last line is 16 characters long.
    EXPECT_EQ(lines().last().size(), 16);
}

// --- firmware 6 ---

TEST_F(NewerListingTest, Fw6LayoutBySublevel) {
    struct Case {
        int sublevel;
        bool cv99;
        int tail, chooser;
    };
    // Sublevels 3 and 4 add a CV99 row. Sublevel 4 extends the rows to CV184 (tail 204, chooser
    // 184); sublevels 0 and 5 stop at CV161 (chooser 161).
    const Case cases[] = {
        {0, false, 180, 161}, {3, true, 181, 161}, {4, true, 204, 184}, {5, false, 180, 161}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sublevel);
        auto img = image(6, c.sublevel);
        set_byte(img, 545, 255);
        // Bytes 814 and 815 are expected back as lane_choice 2 and lane_control_on 1, and under
        // sublevel 4 as the CV183 and CV184 lines.
        set_byte(img, 814, 2);
        set_byte(img, 815, 1);
        // CV99's old cell must survive whenever the sublevel lists no CV99.
        s.cv_table.set(99, 2, "old");
        const ListingUi ui = fw6(img);
        const QStringList l = lines();
        const int T = c.tail;
        // T is the index of the blank after the CV rows. Message 303 follows it, then a speed
        // table from step 28 down to step 1, the identification block, and four closing lines.
        ASSERT_EQ(l.size(), T + 47);
        EXPECT_EQ(l[0], "Fahrstufe  1 = 55");
        EXPECT_EQ(l[28], " ");
        EXPECT_EQ(l[29], "CV1  = 71");
        EXPECT_EQ(l[92], "CV70 = 1");
        EXPECT_EQ(l[120], "CV98 = 158");
        EXPECT_EQ(l[121].startsWith("CV99 = "), c.cv99);
        EXPECT_EQ(col(99, 2) == "old", !c.cv99);
        EXPECT_TRUE(l[T - 1].startsWith(c.sublevel == 4 ? "CV184 = " : "CV161 = ")) << l[T - 1];
        EXPECT_EQ(l[T], " ");
        EXPECT_EQ(l[T + 1], "T303");
        // The repeated table counts down: step 28 at T+6, step 10 at T+24, step 1 at T+33.
        EXPECT_EQ(l[T + 6], "Fahrstufe 28 = 1");
        EXPECT_EQ(l[T + 24], "Fahrstufe 10 = 37");
        EXPECT_EQ(l[T + 33], "Fahrstufe 1 = 55");
        EXPECT_EQ(l[T + 35], "T447");
        EXPECT_TRUE(l[T + 42].startsWith("C 15. M3 2021")) << l[T + 42];
        EXPECT_EQ(l.mid(T + 43), (QStringList{QString("Sublevel = %1").arg(c.sublevel), "Firmware = 6",
                                              "T312 = 74", "CV11 - CV14 T313 = 77"}));
        EXPECT_EQ(ui.chooser_items, c.chooser);
        EXPECT_EQ(s.decoder.lane_choice, 2);
        EXPECT_EQ(s.decoder.lane_control_on, 1);
        if (c.sublevel == 4) {
            // Under sublevel 4, CV162 to CV179 list "--" while their cells hold 0.
            EXPECT_EQ(l[181], "CV162 = --");
            EXPECT_EQ(l[198], "CV179 = --");
            EXPECT_EQ(col(170, 2), "0");
            EXPECT_EQ(l[202], "CV183 = 2");
            EXPECT_EQ(l[203], "CV184 = 1");
            EXPECT_EQ(col(184, 2), "1");
        }
    }
}

TEST_F(NewerListingTest, Fw6CellsAndSpeedSteps) {
    auto img = image(6, 4);
    fw6(img);
    EXPECT_EQ(col(2, 2), "55");
    // CV2 gets a pending copy of its read value; CV5 gets none.
    EXPECT_EQ(col(2, 15), "55");
    EXPECT_EQ(col(5, 2), "1");
    EXPECT_EQ(col(5, 15), "");
    EXPECT_EQ(col(27, 2), col(59, 2));
    EXPECT_EQ(col(24, 2), col(116, 2));
    EXPECT_EQ(col(161, 2), "39"); // 792 mod 251
    EXPECT_EQ(s.decoder.speed_steps_read[28], 1);
    EXPECT_EQ(s.decoder.speed_steps_read[1], 55);
}

// Each servo address is two bytes, high byte first. Bytes 0 and 5 give servo 1 address 5, and
// bytes 1 and 0 give servo 2 address 256. Bytes 128 and 44 give 128 × 256 + 44 = 32812. Address 0
// adds nothing to the CV12 or CV14 line.
TEST_F(NewerListingTest, Fw6ServoAddresses) {
    struct Case {
        int b353, b354, b355, b356;
        const char* cv12;
        const char* cv14;
        int servo1;
    };
    const Case cases[] = {
        {0, 0, 0, 0, "CV12 = 96", "CV14 = 99", 0},
        {0, 5, 0, 0, "CV12 = 96    A-Servo 1 = 5", "CV14 = 99", 5},
        {0, 0, 1, 0, "CV12 = 96", "CV14 = 99    A-Servo 2 = 256", 0},
        // An erased or high address byte lists the whole address.
        {128, 44, 255, 255, "CV12 = 96    A-Servo 1 = 32812", "CV14 = 99    A-Servo 2 = 65535", 32812},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cv12);
        auto img = image(6, 0);
        set_byte(img, 353, c.b353);
        set_byte(img, 354, c.b354);
        set_byte(img, 355, c.b355);
        set_byte(img, 356, c.b356);
        fw6(img);
        const QStringList l = lines();
        ASSERT_EQ(l.size(), 227 + 1); // the maintenance line (byte 545 is 43)
        EXPECT_EQ(l[33], "CV11 = 95");
        EXPECT_EQ(l[34], c.cv12);
        EXPECT_EQ(l[35], "CV13 = 98");
        EXPECT_EQ(l[36], c.cv14);
        EXPECT_EQ(col(12, 2), "96");
        EXPECT_EQ(col(14, 2), "99");
        EXPECT_EQ(s.decoder.servo1_address, c.servo1);
    }
}

TEST_F(NewerListingTest, Fw6IdentityLabelAndStampText) {
    auto img = image(6, 0);
    set_text(img, 481, "FW-6.00 ");
    set_text(img, 497, "VM08    ");
    ListingUi ui = fw6(img);
    EXPECT_EQ(*ui.programm_kennung,
              QString::fromUtf8("| FW-6.00  | VM08     | C 15. M3 2021 #12 34 | Spurführung aktiv"));
    EXPECT_EQ(s.identity.stamp_text, "C 15. M3 2021");
    EXPECT_EQ(s.identity.stamp_year, 2021);
    EXPECT_EQ(*ui.cv_zeile, "CV2=55 CV5=1 CV24=176 CV25=146 CV27=178 CV28=177 CV69=179 CV100=160 CV113=173");

    // With byte 505 at 0, the caption ends at the ID field and stamp_text is emptied. The raw
    // stamp line, starting with a NUL character, still appears in the block.
    set_byte(img, 505, 0);
    ui = fw6(img);
    EXPECT_EQ(*ui.programm_kennung, "| FW-6.00  | VM08    ");
    EXPECT_EQ(s.identity.stamp_text, "") << "no stamp text of the decoder before";
    EXPECT_EQ(lines()[180 + 42], QString(QChar(0)) + QString::fromLatin1(kStamp.mid(1)));
}

TEST_F(NewerListingTest, Fw6FromAnIncompleteSourceSaysSo) {
    auto img = image(6, 4);
    // Cutting the image to 800 bytes makes the source too short. The listing must report failure
    // and write no line at all.
    img.bytes.truncate(800);
    s.main_list.setStringList({});
    const ListingUi ui = list_fw6_cvs(s, ImageSource(img));
    EXPECT_TRUE(ui.failure);
    EXPECT_TRUE(lines().isEmpty());
}

// --- the tail as the battery listing uses it ---

TEST_F(NewerListingTest, TailVariants) {
    struct Case {
        const char* what;
        TailOptions options;
        int b553;
        int lines;
        QString caption_end;
        int maintenance_size;
    };
    // The battery cases leave out the opening blank and check the maintenance line. With the speed
    // table off only ten lines remain. end_lines adds four lines after the maintenance line.
    const Case cases[] = {
        {"battery",
         {.opening_blank = false, .caption_end = "T600", .checked_maintenance = true},
         65,
         43,
         " | T600",
         16},
        {"battery, unprintable second half",
         {.opening_blank = false, .checked_maintenance = true},
         255,
         43,
         "VM08    ",
         8},
        {"from the identification block",
         {.speed_table = false, .checked_maintenance = true},
         31,
         10,
         "VM08    ",
         8},
        {"firmware 6", {.caption_end = "T601", .end_lines = true}, 255, 48, " | T601", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto img = image(6, 0);
        set_text(img, 497, "VM08    ");
        set_byte(img, 545, 0);
        set_byte(img, 553, c.b553);
        s.main_list.setStringList({});
        const ImageSource source(img);
        ListingUi ui;
        {
            // The writer goes out of scope before the list is read, as the other tests finish
            // their writers before reading.
            SourceWriter w(s, source);
            list_tail(w, ui, c.options);
        }
        const QStringList l = lines();
        EXPECT_EQ(l.size(), c.lines);
        EXPECT_TRUE(ui.programm_kennung->endsWith(c.caption_end)) << ui.programm_kennung->toStdString();
        // With end_lines the maintenance line is fifth from the end; otherwise it is the last
        // line.
        EXPECT_EQ(l[l.size() - (c.options.end_lines ? 5 : 1)].size(), c.maintenance_size);
        EXPECT_EQ(ui.menus.size(), 3u);
    }
}

} // namespace
