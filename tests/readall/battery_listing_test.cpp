// The battery-decoder listing on its own: voltages, windows, level tables and the list it builds.
#include "read_fixture.h"

#include "readall/battery_listing.h"
#include "readall/read_steps.h"

#include "platform/text_file.h"
#include "platform/waits.h"
#include "sim/device.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

using namespace velmor;
using namespace velmor::test;

namespace {

const QLocale kComma(QLocale::German, QLocale::Germany);
const QLocale kPoint(QLocale::English, QLocale::UnitedStates);

TEST(BatteryVoltage, TextsAndTenthsInBothSeparators) {
    const struct {
        int reading;
        const char* comma;
        const char* point;
        int tenths;
    } cases[] = {
        {600, "5,16", "5.16", 52}, {512, "4,40", "4.40", 44}, {1023, "8,8", "8.8", 88},
        {465, "4", "4", 40},       {57, "0,49", "0.49", 5},   {151, "1,29", "1.29", 13},
        {349, "3,00", "3.00", 30}, {700, "6,02", "6.02", 60}, {200, "1,72", "1.72", 17},
        {100, "0,86", "0.86", 9},  {220, "1,89", "1.89", 19}, {-20, "-0,17", "-0.17", -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading);
        const double v = battery_volts(c.reading);
        EXPECT_EQ(volts_text(v, kComma), c.comma);
        EXPECT_EQ(volts_text(v, kPoint), c.point);
        // The tenths do not depend on the separator.
        EXPECT_EQ(volts_tenths(c.comma, kComma), c.tenths);
        EXPECT_EQ(volts_tenths(c.point, kPoint), c.tenths);
    }
}

TEST(BatteryVoltage, WindowsAndClassTexts) {
    EXPECT_EQ(battery_window("1")->low, 5);
    EXPECT_EQ(battery_window("3")->high, 45);
    EXPECT_EQ(battery_window("6")->high_text, 520);
    for (const char* none : {"0", "7", "", "01", " 1"})
        EXPECT_FALSE(battery_window(QLatin1String(none))) << none;
    const std::pair<int, int> classes[] = {{11, 505}, {13, 452}, {20, 506}, {21, 506}, {34, 512}, {35, 462},
                                           {45, 471}, {36, 0},   {10, 0},   {16, 0},   {46, 0},   {-3, 0}};
    for (const auto& [tenths, text] : classes)
        EXPECT_EQ(voltage_class_text(tenths), text) << tenths;
}

TEST(BatteryLevels, LevelTable) {
    const struct {
        const char* what;
        LevelInputs in;
        int anchor; // 0: no table entry
        std::array<int, 5> values;
    } cases[] = {
        {"CV162 1, anchor CV169, step CV173", {"1", 151, 13, 5, 0, 0}, 169, {82, 77, 72, 67, 62}},
        {"CV162 4, anchor CV170, step 12", {"4", 349, 30, 5, 0, 0}, 170, {200, 188, 176, 164, 152}},
        {"top bit of CV173 does not count", {"1", 151, 13, 133, 0, 0}, 169, {82, 77, 72, 67, 62}},
        {"CV162 2 at 2.2 V: six more", {"2", 250, 22, 4, 0, 0}, 171, {141, 137, 133, 129, 125}},
        {"CV162 2 at 2.9 V: two steps less", {"2", 330, 29, 4, 0, 0}, 167, {151, 147, 143, 139, 135}},
        {"CV174 and CV175 move the anchor", {"3", 465, 40, 5, 10, 4}, 169, {240, 235, 230, 225, 220}},
        {"CV162 5 keeps the reading", {"5", 420, 36, 0, 0, 0}, 169, {234, 222, 210, 198, 186}},
        {"no entry inside the window", {"1", 80, 7, 5, 0, 0}, 0, {}},
        {"no entry for CV162 4 at 2.6 V", {"4", 300, 26, 5, 0, 0}, 0, {}},
        {"no entry for CV162 7", {"7", 465, 40, 5, 0, 0}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto levels = compute_levels(c.in);
        ASSERT_EQ(levels.has_value(), c.anchor != 0);
        if (!levels) continue;
        EXPECT_EQ(levels->anchor_cv, c.anchor);
        EXPECT_EQ(levels->values, c.values);
        EXPECT_TRUE(levels->in_byte_range());
    }
    // A large CV175 pushes the levels below 0.
    const auto low = compute_levels({"1", 151, 13, 5, 0, 100});
    ASSERT_TRUE(low);
    EXPECT_FALSE(low->in_byte_range());
}

// The listing with the unit replaced: what it reads, writes and reads again is recorded.
class BatteryListingTest : public ReadFixture {
  protected:
    void SetUp() override {
        fill_read_texts(s);
        QLocale::setDefault(kComma);
        link.read_ram = [this] {
            s.link.ram_reply = ram;
            return ram_ok;
        };
        link.write = [this](int cv, int value) {
            writes.emplace_back(cv, value);
            return write_ok;
        };
        link.read_again = [this] {
            ++reads_again;
            return true;
        };
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The simulator's firmware-5 battery decoder, CV162 3 and a 4.0 V reading, as the read takes it,
    // with the levels CV167 to CV171 and the step CV173 the listings here are worked out for.
    DecoderImage image(const QString& kind = QStringLiteral("28-battery")) {
        auto d = sim::Device::make(kind);
        for (int cv = 167; cv <= 171; ++cv)
            d->write_cv(cv, 180 + 10 * (cv - 167));
        d->write_cv(173, 0);
        DecoderImage img;
        img.bytes = d->image;
        img.decoder_type = d->decoder_type;
        ram = d->ram.left(225);
        return img;
    }
    static void set(DecoderImage& img, int p, int v) { img.bytes[p - 1] = static_cast<char>(v); }
    static void set_reading(DecoderImage& img, int high_position, int reading) {
        set(img, high_position, reading >> 8);
        set(img, high_position + 1, reading & 0xFF);
    }
    ListingUi list(const DecoderImage& img) {
        s.main_list.setStringList({});
        s.image = img;
        take_identity(s.decoder, img);
        return list_battery_cvs(s, ImageSource(img), link);
    }
    QStringList lines() const { return s.main_list.stringList(); }
    int index(int cv) const { return cv_line_index(lines(), cv); }
    QString line_of(int cv) const { return lines().value(index(cv)); }

    BatteryLink link;
    QByteArray ram;
    bool ram_ok = true;
    bool write_ok = true;
    int reads_again = 0;
    std::vector<std::pair<int, int>> writes;
};

} // namespace

TEST_F(BatteryListingTest, WholeListInItsOrder) {
    DecoderImage img = image();
    set(img, 794, 130); // CV163 with its top bit
    set(img, 797, 127);
    set(img, 158, 28); // CV98
    const ListingUi ui = list(img);
    EXPECT_FALSE(ui.failure);
    EXPECT_TRUE(prompts.shown().empty());
    const QStringList l = lines();
    // Sublevel 3 and byte 80 clear: with the CV99 line, CV162 is item 182.
    EXPECT_EQ(index(162), 182);
    const std::pair<int, const char*> items[] = {
        {0, "m574:"},
        {1, "m301  1 = 45"},
        {29, " "},
        {121, "CV98 = 28"},
        {122, "CV99 = 0"},
        {182, "CV162 = 3"},
        {183, "CV163 = 128+2 = 130"},
        {186, "CV166 = 127"},
        {187, " "},
        {188, "CV167 = 3,09 Volt (180)"},
        {192, "CV171 = 3,78 Volt (220)"},
        {194, "CV172 = 3   || 4 Volt (232)"},
        {195, "CV173 = 0"},
        {196, "CV174 = 0"},
        {197, "CV175 = 0"},
        {198, " "},
        {199, "m303"},
        {204, "m301 28 = 168"},
    };
    for (const auto& [item, text] : items)
        EXPECT_EQ(l.value(item), text) << item;
    // The stored tables close the list: 128 lines, the last one step 1 of CV166 from RAM position 223.
    EXPECT_EQ(l.value(l.size() - 128), " ");
    EXPECT_EQ(l.value(l.size() - 126), "m576 CV163:");
    EXPECT_EQ(l.last(), "m301 1 = " + QString::number(static_cast<unsigned char>(ram[222])));
    EXPECT_EQ(l.count("m575"), 4);
    EXPECT_EQ(s.cv_table.cell(162, 16), "232,5");
    EXPECT_EQ(s.cv_table.cell(172, 16), "232,5");
    EXPECT_EQ(s.cv_table.cell(163, 2), "130");
    EXPECT_EQ(s.cv_table.cell(171, 2), "220");
    EXPECT_EQ(ui.chooser_items, 175);
    EXPECT_TRUE(ui.value_field_white);
    EXPECT_TRUE(s.link.ram_tables_read);
    EXPECT_TRUE(writes.empty());
    // Two reads of the same decoder give the same list.
    list(img);
    EXPECT_EQ(lines(), l);
}

TEST_F(BatteryListingTest, Cv99LineAndClosingRowsByTheirConditions) {
    const struct {
        int sublevel, byte80, cv56, lane;
        bool cv99;
        int last_cv, chooser;
    } cases[] = {
        {3, 0, 2, 0, true, 175, 175},    {4, 0, 2, 0, false, 175, 175}, {4, 1, 2, 0, true, 200, 200},
        {3, 1, 255, 0, false, 200, 200}, {4, 1, 1, 0, true, 184, 184},  {4, 1, 2, 1, true, 184, 184},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("sublevel %1 byte80 %2 CV56 %3 lane %4")
                         .arg(c.sublevel)
                         .arg(c.byte80)
                         .arg(c.cv56)
                         .arg(c.lane)
                         .toStdString());
        DecoderImage img = image();
        set(img, 72, c.sublevel);
        set(img, 80, c.byte80);
        set(img, 219, c.cv56);
        set(img, 792, c.lane);
        const ListingUi ui = list(img);
        EXPECT_EQ(index(99) >= 0, c.cv99);
        EXPECT_EQ(index(162), c.cv99 ? 182 : 181);
        EXPECT_GE(index(c.last_cv), 0);
        EXPECT_EQ(index(c.last_cv + 1), -1);
        EXPECT_EQ(ui.chooser_items, c.chooser);
        EXPECT_EQ(s.decoder.lane_control_on, c.lane);
        for (int cv : {117, 118, 119})
            EXPECT_EQ(index(cv), -1);
    }
}

// A level of 0 V (CV175 one above CV174 plus the level byte) is listed as 0 V; nothing stops.
TEST_F(BatteryListingTest, ZeroLevelRowShowsZeroVolts) {
    DecoderImage img = image();
    set(img, 798, 1);
    set(img, 805, 4);
    set(img, 806, 5);
    const ListingUi ui = list(img);
    EXPECT_FALSE(ui.failure);
    EXPECT_EQ(line_of(167), "CV167 = 0 Volt (0)");
    EXPECT_EQ(line_of(168), "CV168 = 3,25 Volt (189)");
    EXPECT_GE(index(174), 0);
    EXPECT_EQ(lines().last().left(4), "m301");
}

TEST_F(BatteryListingTest, PointSeparatorKeepsTheTenths) {
    QLocale::setDefault(kPoint);
    DecoderImage img = image();
    set_reading(img, 929, 512); // 4.40 V, inside the window of CV162 3
    list(img);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(line_of(167), "CV167 = 3.09 Volt (180)");
    EXPECT_EQ(s.cv_table.cell(162, 16), "256");
}

TEST_F(BatteryListingTest, ReadingsOutsideTheWindowListSectionB) {
    const struct {
        const char* cv162;
        int reading;
        const char* message_start;
        bool select_cv162;
    } cases[] = {
        {"2", 100, "CV162 = 2\r\nAkkuspannung = 0,86\r\nm596\r\n\r\nm514\r\n\r\n\r\n", true},
        {"1", 200, "m515\r\n\r\nm607\r\nm608", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cv162);
        DecoderImage img = image();
        set(img, 793, QString(c.cv162).toInt());
        set_reading(img, 929, c.reading);
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // the window message
        prompts.expect_answer(Answer::Ok); // text 598 after section B
        list(img);
        ASSERT_EQ(prompts.shown().size(), 2u);
        EXPECT_TRUE(prompts.shown()[0].message.text.startsWith(QLatin1String(c.message_start)))
            << prompts.shown()[0].message.text;
        EXPECT_EQ(prompts.shown()[1].message.text, "m598");
        EXPECT_EQ(s.read_all.select_cv162_after_read, c.select_cv162);
        // Plain rows CV163 to CV184 straight after CV162, then the blank line and the tail.
        const int at = index(162);
        EXPECT_EQ(lines().value(at + 1), "CV163 = 0");
        EXPECT_EQ(lines().value(at + 22), "CV184 = 0");
        EXPECT_EQ(lines().value(at + 23), " ");
        EXPECT_EQ(lines().value(at + 24), "m303");
        EXPECT_EQ(s.cv_table.cell(163, 2), "0");
    }
}

TEST_F(BatteryListingTest, ZeroReadings) {
    // First reading 0: a notice, then section A without a check.
    DecoderImage img = image();
    set_reading(img, 929, 0);
    s.flags.skip_list_warning = true;
    prompts.expect_answer(Answer::Ok);
    list(img);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].message.title, "CV162");
    EXPECT_TRUE(prompts.shown()[0].message.text.startsWith("m497\r\n\r\nm498\r\nm499\r\n\r\nm607"));
    EXPECT_EQ(s.cv_table.cell(162, 16), "0");
    EXPECT_FALSE(s.flags.skip_list_warning);
    EXPECT_GE(index(174), 0);

    // Second reading 0: the CV172 row, CV173, a blank line, then the identification block
    // without the stored speed table; the RAM tables still close the list.
    img = image();
    set_reading(img, 865, 0);
    prompts.clear();
    prompts.expect_answer(Answer::Ok);
    list(img);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].message.title, "CV172");
    const int at = index(172);
    EXPECT_EQ(lines().value(at), "CV172 = 3   || 0 Volt");
    EXPECT_EQ(lines().value(at + 1), "CV173 = 0");
    EXPECT_EQ(lines().value(at + 2), " ");
    EXPECT_EQ(lines().value(at + 3), " ");
    EXPECT_EQ(lines().value(at + 4), "m447");
    EXPECT_EQ(index(174), -1);
    EXPECT_FALSE(lines().contains("m303"));
    EXPECT_EQ(lines().count("m575"), 4);
    EXPECT_EQ(s.cv_table.cell(172, 16), "0");
}

TEST_F(BatteryListingTest, OverflowingReadingsEndTheListing) {
    for (int p : {929, 865}) {
        SCOPED_TRACE(p);
        DecoderImage img = image();
        set(img, p, 200);
        const ListingUi ui = list(img);
        ASSERT_TRUE(ui.failure);
        EXPECT_TRUE(ui.failure->contains(QString::number(p)));
        EXPECT_TRUE(lines().isEmpty());
    }
}

// A RAM read that failed keeps every CV and leaves out only the stored tables, with a note.
TEST_F(BatteryListingTest, RamTimeOutKeepsTheListing) {
    for (const bool short_reply : {false, true}) {
        SCOPED_TRACE(short_reply);
        DecoderImage img = image();
        ram_ok = short_reply;
        if (short_reply) ram = ram.left(222);
        const ListingUi ui = list(img);
        EXPECT_FALSE(ui.failure);
        EXPECT_EQ(lines().last(), "m672");
        EXPECT_FALSE(lines().contains("m575"));
        EXPECT_GE(index(175), 0);
        EXPECT_TRUE(ui.programm_kennung);
        EXPECT_FALSE(s.link.ram_tables_read);
        EXPECT_TRUE(s.link.ram_reply.isEmpty());
    }
}

TEST_F(BatteryListingTest, IdentityLabelEnd) {
    const struct {
        const char* kind;
        int cv22;
        bool battery_text;
    } cases[] = {{"28-battery-fw8", 0, false}, {"28-battery-fw8", 32, true}, {"28-battery", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        DecoderImage img = image(QLatin1String(c.kind));
        set(img, 62, c.cv22);
        const ListingUi ui = list(img);
        ASSERT_TRUE(ui.programm_kennung);
        EXPECT_EQ(ui.programm_kennung->endsWith(" | m600"), c.battery_text) << *ui.programm_kennung;
    }
}

// After a single write of CV162 the listing offers to move CV167 to CV171 to the measured voltage.
TEST_F(BatteryListingTest, LevelsAfterACv162Write) {
    const struct {
        const char* what;
        int cv162, reading, cv173, cv175;
        Answer answer;
        const char* extra_message; // after the question; "" = none
        bool queued;
        std::array<int, 5> values;
    } cases[] = {
        {"Yes queues the levels", 3, 465, 5, 0, Answer::Yes, "", true, {234, 229, 224, 219, 214}},
        {"No leaves them", 3, 465, 5, 0, Answer::No, "", false, {}},
        {"no table entry queues nothing", 3, 384, 5, 0, Answer::Yes, "m675", false, {}},
        {"levels beyond a byte queue nothing", 3, 465, 5, 250, Answer::Yes, "m676", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DecoderImage img = image();
        set(img, 793, c.cv162);
        set(img, 803, c.cv162);
        set(img, 804, c.cv173);
        set(img, 806, c.cv175);
        set_reading(img, 929, c.reading);
        s.read_all.notices.special_cv_written = 162;
        s.read_all.timer4_write_pending = false;
        s.read_all.deferred_levels = {};
        prompts.clear();
        prompts.expect_answer(c.answer);
        if (*c.extra_message) prompts.expect_answer(Answer::Ok);
        list(img);
        ASSERT_TRUE(prompts.all_answered());
        EXPECT_EQ(prompts.shown()[0].message.text, "m594\r\nm595");
        EXPECT_EQ(prompts.shown()[0].message.buttons, Buttons::YesNo);
        if (*c.extra_message) {
            EXPECT_EQ(prompts.shown()[1].message.text, c.extra_message);
        }
        const int at = index(173);
        EXPECT_TRUE(lines().value(at + 1).endsWith(" = " + QString::number(qRound(c.reading / 2.0 - 0.01))));
        EXPECT_EQ(s.read_all.timer4_write_pending, c.queued);
        EXPECT_EQ(s.read_all.notices.special_cv_written, c.answer == Answer::Yes ? 0 : 162);
        if (c.queued) {
            EXPECT_EQ(s.read_all.deferred_levels, c.values);
            EXPECT_EQ(lines().value(at + 2), "m472");
            EXPECT_EQ(lines().value(at + 3), "m475");
            EXPECT_EQ(lines().value(at + 4), "CV174 = 0");
        } else {
            EXPECT_EQ(lines().value(at + 2), "CV174 = 0");
        }
    }
}

// Voltages without a class text get a neutral label, never the text of an earlier message.
TEST_F(BatteryListingTest, NeutralClassLabel) {
    DecoderImage img = image();
    set(img, 793, 7); // no window: the question comes for any voltage
    set(img, 803, 7);
    set_reading(img, 929, 420); // 3.61 V: tenths 36 have no class text
    s.read_all.notices.special_cv_written = 162;
    prompts.expect_answer(Answer::No);
    list(img);
    EXPECT_EQ(lines().value(index(173) + 1), "m674 = 210");
}

// After a single write of CV162 or CV172 the other one follows: one write, then a new read whose
// list stands alone. A refused write is not repeated.
TEST_F(BatteryListingTest, AlignmentOfCv172AndCv162) {
    const struct {
        bool cv172_due;
        bool write_ok;
        std::pair<int, int> write;
        bool read_again;
    } cases[] = {
        {true, true, {172, 3}, true},
        {false, true, {162, 2}, true},
        {true, false, {172, 3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write.first);
        DecoderImage img = image();
        set(img, 803, 2); // CV172 2, CV162 3
        s.read_all.notices.cv172_notice_due = c.cv172_due;
        s.read_all.notices.cv162_notice_due = !c.cv172_due;
        write_ok = c.write_ok;
        writes.clear();
        reads_again = 0;
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        prompts.expect_answer(Answer::Ok);
        const ListingUi ui = list(img);
        const QString name = QStringLiteral("CV%1").arg(c.write.first);
        ASSERT_EQ(prompts.shown().size(), 2u);
        EXPECT_EQ(prompts.shown()[0].message.text, name + " c987");
        EXPECT_EQ(prompts.shown()[1].message.title, name);
        EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{c.write}));
        EXPECT_EQ(reads_again, c.read_again ? 1 : 0);
        EXPECT_EQ(ui.read_again, c.read_again);
        EXPECT_FALSE(s.read_all.notices.cv172_notice_due);
        EXPECT_FALSE(s.read_all.notices.cv162_notice_due);
        // Superseded: this run adds nothing; refused: the listing goes on to its end.
        EXPECT_EQ(lines().isEmpty(), c.read_again);
    }
}

// Byte 929 of 255: CV162 is asked for, checked, written and the decoder read again.
TEST_F(BatteryListingTest, Cv162PromptValidatesAndWritesOnce) {
    DecoderImage img = image();
    set(img, 929, 255);
    prompts.expect_answer(Answer::Ok);
    prompts.expect_text(QStringLiteral("9"));
    prompts.expect_answer(Answer::Ok);
    prompts.expect_text(QStringLiteral("abc"));
    prompts.expect_answer(Answer::Ok);
    prompts.expect_text(QStringLiteral("2"));
    prompts.expect_answer(Answer::Ok);
    const ListingUi ui = list(img);
    EXPECT_TRUE(prompts.all_answered());
    const auto& shown = prompts.shown();
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[0].message.text, "CV162 c987");
    EXPECT_EQ(shown[1].prompt, "CV162 1-4");
    EXPECT_EQ(shown[2].message.text, "m673");
    EXPECT_EQ(shown[6].message.title, "CV162");
    EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{{162, 2}}));
    EXPECT_EQ(reads_again, 1);
    EXPECT_TRUE(ui.read_again);
    EXPECT_FALSE(s.read_all.battery_repair_read);

    // Cancel abandons the repair: nothing written, the listing goes on without a voltage check.
    writes.clear();
    prompts.clear();
    prompts.expect_answer(Answer::Ok);
    prompts.expect_text(std::nullopt);
    const ListingUi cancelled = list(img);
    EXPECT_FALSE(cancelled.failure);
    EXPECT_FALSE(cancelled.read_again);
    EXPECT_TRUE(writes.empty());
    EXPECT_GE(index(174), 0);
    EXPECT_EQ(lines().count("m575"), 4);

    // The read that follows a repair does not ask again.
    s.read_all.battery_repair_read = true;
    prompts.clear();
    list(img);
    EXPECT_TRUE(prompts.shown().empty());
    s.read_all.battery_repair_read = false;
}

namespace {

// Battery decoders read on the main window from the simulated unit.
class BatteryReadTest : public ReadWindowFixture {
  protected:
    void SetUp() override { QLocale::setDefault(kComma); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    void start() { form->Start->click(); }
    QStringList lines() const { return s.main_list.stringList(); }
    int frames() const {
        int n = 0;
        for (const sim::Received& r : unit->received())
            n += r.what == u"frame EWS";
        return n;
    }
};

} // namespace

TEST_F(BatteryReadTest, EveryFirmwareIsListed) {
    for (const char* kind : {"27-battery", "28-battery", "28-battery-fw8"}) {
        SCOPED_TRACE(kind);
        connect_device(QLatin1String(kind));
        start();
        EXPECT_TRUE(prompts.shown().empty()) << prompts.messages().join("|").toStdString();
        EXPECT_TRUE(s.flags.decoder_read);
        EXPECT_TRUE(lines().contains("CV162 = 3"));
        EXPECT_TRUE(lines().contains("CV172 = 3   || 4 Volt (232)"));
        EXPECT_EQ(lines().count("m575"), 4);
        EXPECT_EQ(form->CV_Nummer->count(), 175);
        EXPECT_TRUE(s.link.ram_tables_read);
    }
}

// An unaligned reading: the user sets CV162, the decoder measures anew, and the list is the one
// of the new read alone.
TEST_F(BatteryReadTest, UnalignedReadingIsRepairedByOneWrite) {
    sim::DeviceOptions o;
    o.unaligned = true;
    o.battery_reading = 250; // 2.15 V, inside the window of CV162 2
    const sim::Device& device = connect_device("28-battery", o);
    prompts.expect_answer(Answer::Ok);
    prompts.expect_text(QStringLiteral("2"));
    prompts.expect_answer(Answer::Ok);
    prompts.expect_answer(Answer::Ok); // the link's confirmation of the write
    start();
    EXPECT_EQ(prompts.messages().last(), "CV 162  m297");
    EXPECT_EQ(frames(), 1);
    EXPECT_EQ(device.cv_value(162), 2);
    EXPECT_EQ(lines().count("m574:"), 1);
    EXPECT_EQ(lines().count("CV162 = 2"), 1);
    EXPECT_EQ(lines().count("m575"), 4);
    EXPECT_EQ(s.cv_table.cell(162, 16), "125");
    EXPECT_EQ(s.image.bytes, device.image);
    EXPECT_TRUE(s.flags.decoder_read);
    EXPECT_EQ(s.read_all.depth, 0);
}

// A refused write is tried once and reported; the listing goes on without a voltage check.
TEST_F(BatteryReadTest, RefusedRepairWriteIsNotRepeated) {
    sim::DeviceOptions o;
    o.unaligned = true;
    const sim::Device& device = connect_device("28-battery", o);
    unit->add_fault(*sim::parse_fault(QStringLiteral("refuse:frame")));
    prompts.expect_answer(Answer::Ok);
    prompts.expect_text(QStringLiteral("3"));
    prompts.expect_answer(Answer::Ok);
    prompts.expect_answer(Answer::Ok); // the link's refusal message
    start();
    EXPECT_EQ(frames(), 1);
    EXPECT_EQ(device.byte(929), 255);
    EXPECT_TRUE(prompts.messages().last().startsWith("m83")) << prompts.messages().last();
    EXPECT_EQ(lines().count("m574:"), 1);
    EXPECT_TRUE(lines().contains("CV162 = 3"));
    EXPECT_TRUE(s.flags.decoder_read);
}

// After a single write of CV162 and Yes, Timer4 writes the computed levels and reads again.
TEST_F(BatteryReadTest, DeferredLevelsAreWrittenByTimer4) {
    sim::Device& device = connect_device("28-battery");
    device.write_cv(173, 5);
    device.written_cvs.clear();
    s.writing.notices.special_cv_written = 162; // as a single write of CV162 leaves it
    prompts.expect_answer(Answer::Yes);
    start();
    EXPECT_TRUE(s.read_all.timer4_write_pending);
    EXPECT_TRUE(form->Timer4->isActive());
    ASSERT_TRUE(wait_until([&] { return !s.read_all.timer4_write_pending && !s.unit_busy(); }, 8000));
    const std::vector<std::pair<int, int>> expected = {
        {167, 234}, {168, 229}, {169, 224}, {170, 219}, {171, 214}};
    std::vector<std::pair<int, int>> written;
    for (const sim::WrittenCv& w : unit->device().written_cvs)
        written.emplace_back(w.cv, w.value);
    EXPECT_EQ(written, expected);
    for (const auto& [cv, value] : expected)
        EXPECT_EQ(unit->device().cv_value(cv), value);
    // The new read lists what the decoder now holds; nothing is queued again.
    EXPECT_TRUE(lines().contains("CV167 = 4,02 Volt (234)"));
    EXPECT_EQ(s.read_all.notices.special_cv_written, 0);
    EXPECT_FALSE(form->Timer4->isActive());
    EXPECT_FALSE(s.flags.dialog_writing);
    EXPECT_EQ(form->Einzelne_speichern->text(), "c900 c901");
}

// The five levels are one batch: a refused CV168 stops it, the levels left are named, and the
// read after lists what the decoder holds.
TEST_F(BatteryReadTest, ARefusedLevelStopsTheLevelsAndNamesThoseLeft) {
    sim::Device& device = connect_device("28-battery");
    device.write_cv(173, 5);
    std::array<std::optional<int>, 5> before;
    for (int cv = 167; cv <= 171; ++cv)
        before[cv - 167] = device.cv_value(cv);
    device.written_cvs.clear();
    s.writing.notices.special_cv_written = 162;
    prompts.expect_answer(Answer::Yes);
    start();
    ASSERT_TRUE(s.read_all.timer4_write_pending);
    unit->add_fault(*sim::parse_fault(QStringLiteral("refuse:frame:1")));
    prompts.expect_answer(Answer::Ok); // the link's refusal
    prompts.expect_answer(Answer::Ok); // the levels left
    ASSERT_TRUE(wait_until([&] { return !s.read_all.timer4_write_pending && !s.unit_busy(); }, 8000));
    unit->clear_faults();
    std::vector<std::pair<int, int>> written;
    for (const sim::WrittenCv& w : device.written_cvs)
        written.emplace_back(w.cv, w.value);
    EXPECT_EQ(written, (std::vector<std::pair<int, int>>{{167, 234}}));
    for (int cv = 168; cv <= 171; ++cv)
        EXPECT_EQ(device.cv_value(cv), before[cv - 167]) << cv;
    const QStringList m = prompts.messages();
    ASSERT_GE(m.size(), 3);
    EXPECT_TRUE(m[1].startsWith("m83")) << m[1];
    EXPECT_EQ(m[2], "m640 CV168, CV169, CV170, CV171");
    EXPECT_EQ(m.size(), 3) << m.join(" | ").toStdString();
    EXPECT_TRUE(lines().contains("CV167 = 4,02 Volt (234)"));
    EXPECT_FALSE(form->Timer4->isActive());
    EXPECT_FALSE(s.flags.dialog_writing);
    EXPECT_EQ(form->Einzelne_speichern->text(), "c900 c901");
}

// Levels queued by a read that then stops (here on a damaged standard-value file) belong to that
// read: no later read writes them.
TEST_F(BatteryReadTest, LevelsQueuedByAReadThatStopsAreNeverWritten) {
    connect_device("28-battery");
    start();
    // A program folder with the read's files, its standard-value file cut short in line 41.
    const QString standard = QFileInfo(s.files.standard_file_path).fileName();
    const QString explanation = QFileInfo(s.files.help_file_name).fileName();
    for (const QString& name : {standard, explanation})
        ASSERT_TRUE(QFile::copy(folder + u'/' + name, dir.path() + u'/' + name));
    QStringList file = read_text_lines(dir.path() + u'/' + standard).lines;
    file[40] = "40;1;1;Na";
    ASSERT_TRUE(write_text_lines(dir.path() + u'/' + standard, file).ok);
    s.services.program_folder = dir.path();

    connect_device("28-battery").write_cv(173, 5);
    s.writing.notices.special_cv_written = 162;
    prompts.expect_answer(Answer::Yes);
    prompts.expect_answer(Answer::Ok); // the damaged file
    start();
    EXPECT_TRUE(prompts.messages().value(1).startsWith("m651"))
        << prompts.messages().join(" | ").toStdString();
    EXPECT_FALSE(s.flags.decoder_read);
    EXPECT_FALSE(s.read_all.timer4_write_pending);
    EXPECT_FALSE(form->Timer4->isActive());

    // Another decoder read next: nothing is written to it.
    s.services.program_folder = folder;
    const sim::Device& other = connect_device("27-fw6");
    start();
    wait_seconds(0.5); // Timer4 would have fired
    EXPECT_TRUE(s.flags.decoder_read);
    EXPECT_TRUE(other.written_cvs.empty());
    EXPECT_EQ(frames(), 0);
    EXPECT_FALSE(form->Timer4->isActive());
}

// The stored speed tables are the battery decoder's: any later read drops them and their flag.
TEST_F(BatteryReadTest, StoredTablesGoWithTheNextRead) {
    connect_device("28-battery");
    start();
    ASSERT_TRUE(s.link.ram_tables_read);
    ASSERT_FALSE(s.link.ram_reply.isEmpty());
    connect_device("27");
    start();
    EXPECT_TRUE(s.flags.decoder_read);
    EXPECT_FALSE(s.link.ram_tables_read);
    EXPECT_TRUE(s.link.ram_reply.isEmpty());
}

TEST_F(BatteryReadTest, RamTimeOutKeepsTheListing) {
    connect_device("28-battery");
    unit->add_fault(*sim::parse_fault(QStringLiteral("no-answer:ram")));
    prompts.expect_answer(Answer::Ok); // the link's time-out message
    start();
    EXPECT_EQ(prompts.messages().value(0), "m233");
    EXPECT_TRUE(s.flags.decoder_read);
    EXPECT_TRUE(lines().contains("CV172 = 3   || 4 Volt (232)"));
    EXPECT_TRUE(lines().contains("m672"));
    EXPECT_FALSE(lines().contains("m575"));
}

// Below the window the read ends on CV162's line, found by its prefix: without the CV99 line and
// with section B it is not item 182.
TEST_F(BatteryReadTest, ReadEndsOnTheCv162LineWhereverItStands) {
    sim::DeviceOptions o;
    o.sublevel = 4; // no CV99 line
    o.battery_reading = 100;
    sim::Device& device = connect_device("28-battery", o);
    device.write_cv(162, 2);
    prompts.expect_answer(Answer::Ok); // below the window
    prompts.expect_answer(Answer::Ok); // section B
    prompts.expect_answer(Answer::Ok); // no standard-value file for this sublevel
    start();
    const int row = form->List1->currentIndex().row();
    EXPECT_EQ(row, 181);
    EXPECT_EQ(lines().value(row), "CV162 = 2");
    EXPECT_EQ(form->CV_Nummer->currentIndex(), 161);
    EXPECT_EQ(s.current_cv, 162);
}
