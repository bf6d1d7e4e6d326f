/*
 * Tests how an opened vehicle list is shown: the fixed layouts for decoder types 0 to 6, 57 and
 * 7/8, the rebuilt firmware 3 and battery listings, the dispatcher list_opened_list with its
 * closing identity block, and the choice of explanation file. Each test builds its Session through
 * opened_session, so an expected line such as "CV100 = v100" shows both which CV was listed and
 * that its value came from column 2 of the table.
 */
#include "cvtable/rebuilt_listings.h"
#include "frame/session.h"
#include "lists/opened_list_display.h"

#include <gtest/gtest.h>

namespace velmor::test {
namespace {

// Message n reads "m<n>"; CV n holds "v<n>" (CV40 and CV41 numbers), identity lines name themselves.
void opened_session(Session& s, int type, int firmware, int rows) {
    for (int n = 1; n <= 1000; ++n)
        s.texts.var_texts.set_entry(n, QStringLiteral("%1 m%2").arg(n, 3, 10, QLatin1Char('0')).arg(n));
    // Column 1 holds the CV's number and column 2 holds "v<n>", so each listed value names the CV
    // it came from.
    for (int cv = 1; cv <= 256; ++cv) {
        s.cv_table.set(cv, 1, QString::number(cv));
        s.cv_table.set(cv, 2, QStringLiteral("v%1").arg(cv));
    }
    s.link.decoder_type = type;
    s.decoder.firmware_number = firmware;
    s.files.line_count = rows;
    s.settings.language = 3;
    s.identity.identity_line1 = QStringLiteral("id1");
    s.identity.identity_line2 = QStringLiteral("id2");
    s.identity.identity_line3 = QStringLiteral("id3");
    s.identity.identity_line4 = QStringLiteral("id4");
    s.identity.identity_stamp = QStringLiteral("stamp");
    s.identity.chip_is_328 = true;
}

TEST(OpenedListDisplay, FixedLayouts) {
    // Each case gives a decoder setup, the layout function to call, the expected number of lines
    // and one expected line; an index of -1 skips the line check.
    const struct {
        const char* what;
        int type, firmware, rows, sublevel, lane;
        QStringList (*layout)(const Session&);
        int count;
        int index;
        QString line;
    } cases[] = {
        {"0-6", 4, 2, 139, 0, 0, opened_lines_type0to6, 134, 94, "CV100 = v100"},
        {"0-6 CV99 of the file", 3, 2, 139, 3, 0, opened_lines_type0to6, 135, 94, "CV99 = v99"},
        {"0-6 group", 0, 0, 139, 0, 0, opened_lines_type0to6, 134, 91, "CV70 - CV80 m300"},
        {"57 all", 57, 0, 181, 0, 0, opened_lines_type57, 147, 146, "CV181 = v181"},
        {"57 to 100", 57, 0, 100, 0, 0, opened_lines_type57, 75, 74, "CV109 = v109"},
        {"57 to 89", 57, 0, 89, 0, 0, opened_lines_type57, 64, 63, " "},
        {"57 to 29", 57, 0, 29, 0, 0, opened_lines_type57, 1, 0, "CV1  = v1"},
        {"57 to 28", 57, 0, 28, 0, 0, opened_lines_type57, 0, -1, ""},
        {"7/8", 7, 0, 160, 0, 0, opened_lines_type78, 154, 153, "CV159 = v159"},
        {"7/8 CV160", 8, 2, 161, 0, 1, opened_lines_type78, 156, 155, "CV161 = v161"},
        {"7/8 lane only", 7, 0, 161, 0, 1, opened_lines_type78, 155, 154, "CV161 = v161"},
        {"7/8 negative firmware", 7, -1, 161, 0, 0, opened_lines_type78, 154, 0, "m301  1 = v97"},
    };
    // For type 57 the line count falls with the row count: 181 rows give 147 lines, 100 give 75,
    // 89 give 64 ending in a blank line, 29 give only CV1 and 28 give none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        opened_session(s, c.type, c.firmware, c.rows);
        // Type 3 with sublevel 3 gives 135 lines, with CV99 at index 94; type 7 with 161 rows
        // gives 155 lines with lane control on and 154 with it off.
        s.decoder.firmware_sublevel = c.sublevel;
        s.decoder.lane_control_on = c.lane;
        const QStringList lines = c.layout(s);
        EXPECT_EQ(lines.size(), c.count);
        if (c.index >= 0) {
            EXPECT_EQ(lines.value(c.index), c.line);
        }
    }
}

TEST(OpenedListDisplay, RebuiltListings) {
    Session s;
    opened_session(s, 7, 3, 184);
    // The flag selects the firmware 3 variant, which keeps the same first 177 lines and adds two
    // more, ending at CV184.
    const QStringList relist = relist_cvs_lines(s, false);
    const QStringList fw3 = relist_cvs_lines(s, true);
    ASSERT_EQ(relist.size(), 177);
    EXPECT_EQ(fw3.size(), 179);
    EXPECT_EQ(fw3.mid(0, 177), relist);
    // The first 28 lines pair a numbered m301 entry with a CV value counting down: entry 1 shows
    // CV97's value and entry 28 shows CV70's. The group heading for CV70 to CV97 follows at index
    // 91.
    EXPECT_EQ(relist[0], QStringLiteral("m301  1 = v97"));
    EXPECT_EQ(relist[27], QStringLiteral("m301 28 = v70"));
    EXPECT_EQ(relist[91], QStringLiteral("CV70 - CV97 m300"));
    EXPECT_EQ(relist[93], QStringLiteral("CV98 = v98"));
    EXPECT_EQ(relist[176], QStringLiteral("CV182 = v182"));
    EXPECT_EQ(fw3[178], QStringLiteral("CV184 = v184"));

    // The battery listing: heading, saved battery texts, then the file's lines from 178 on.
    s.cv_table.set(167, 14, QStringLiteral("--*CV167 = 9 *x"));
    // Column 14 holds saved battery texts. From "--*CV167 = 9 *x" the line keeps what follows the
    // first star, while a text with no star is shown whole.
    s.cv_table.set(168, 14, QStringLiteral("no star"));
    s.cv_table.set(172, 14, QStringLiteral("rot*"));
    // Buffer entries 178 to 182 are copied after the battery part; the listing ends with "step",
    // so neither the later "Ende FS" at 183 nor "after" at 184 appears.
    s.files.line_buffer[178] = QStringLiteral("177;1;1");
    s.files.line_buffer[179] = QStringLiteral("Ende FS early");
    s.files.line_buffer[180] = QStringLiteral("Berechnete Fahrstufen");
    s.files.line_buffer[181] = QStringLiteral("Ende FS");
    s.files.line_buffer[182] = QStringLiteral("step");
    s.files.line_buffer[183] = QStringLiteral("Ende FS");
    s.files.line_buffer[184] = QStringLiteral("after");
    const QStringList battery = relist_battery_lines(s);
    EXPECT_EQ(battery[0], QStringLiteral("m574:"));
    EXPECT_EQ(battery.mid(1, 161), relist.mid(0, 161));
    EXPECT_EQ(battery[163], QStringLiteral("CV167 = 9 *x"));
    EXPECT_EQ(battery[164], QStringLiteral("no star"));
    EXPECT_EQ(battery[169], QString());
    EXPECT_EQ(battery[174], QStringLiteral("CV177 = v177"));
    EXPECT_EQ(battery.mid(176),
              QStringList({"177;1;1", "Ende FS early", "Berechnete Fahrstufen", "Ende FS", "step"}));
}

TEST(OpenedListDisplay, DispatchAndClosing) {
    // The closing block holds a blank line, a calibration heading, identity lines split by blanks,
    // the stamp and the chip name. A model line follows it when opened_list_model_line returns
    // one.
    const QStringList closing{"", "Kalibrierung", "id1", "", "id2", "id3", "id4", "stamp", "ATmega328"};
    const struct {
        const char* what;
        int type, firmware, rows, byte80;
        int count; // lines before the closing
        bool closing;
        QString last_listed;
    } cases[] = {
        {"type 4", 4, 2, 139, 0, 134, true, "CV139 = v139"},
        {"fw3 relist", 7, 3, 182, 0, 177, true, "CV182 = v182"},
        {"fw3 relist after byte 80", 8, 3, 184, 1, 179, true, "CV184 = v184"},
        {"fw0 182 rows", 7, 0, 182, 0, 177, true, "CV182 = v182"},
        {"fw7 182 rows", 7, 7, 182, 0, 177, true, "CV182 = v182"},
        {"fw8 other rows", 8, 8, 170, 0, 155, true, "CV160 = v160"},
        {"fw5 battery", 7, 5, 182, 0, -1, false, ""},
        {"type 6 fw5", 6, 5, 139, 0, 134, false, "CV139 = v139"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        opened_session(s, c.type, c.firmware, c.rows);
        s.decoder.image_byte_80 = c.byte80;
        s.main_list.setStringList({"stale"});
        const OpenedListing out = list_opened_list(s);
        const QStringList lines = s.main_list.stringList();
        EXPECT_FALSE(out.module);
        EXPECT_FALSE(lines.contains("stale"));
        QStringList expected_closing = closing;
        if (const auto model = opened_list_model_line(c.type, 3)) expected_closing << *model;
        // Where a closing is expected, the listed lines come first and then exactly the closing.
        // The type 7 firmware 5 battery case has no closing and no fixed count, and type 6
        // firmware 5 lists 134 lines without a closing.
        if (c.closing) {
            EXPECT_EQ(lines.mid(lines.size() - expected_closing.size()), expected_closing);
            EXPECT_EQ(lines.size(), c.count + expected_closing.size());
            if (c.count) {
                EXPECT_EQ(lines.value(c.count - 1), c.last_listed);
            }
        } else {
            EXPECT_FALSE(lines.contains("Kalibrierung"));
            if (c.count > 0) {
                EXPECT_EQ(lines.size(), c.count);
            }
        }
    }
    EXPECT_EQ(opened_list_model_line(57, 5), QStringLiteral("VM07 Bande annonce"));
    EXPECT_EQ(opened_list_model_line(57, 0), std::nullopt);
    EXPECT_EQ(opened_list_model_line(3, 1), std::nullopt);
}

TEST(OpenedListDisplay, Firmware6AndModuleListsAreBuiltFromTheTable) {
    Session fw6;
    opened_session(fw6, 8, 6, 182);
    for (int cv = 1; cv <= 182; ++cv)
        fw6.cv_table.set(cv, 2, QString::number(cv % 200));
    // A filled image of another type shows that firmware 6 lines come from column 2 of the table,
    // which stays unchanged, and that identity lines are kept.
    fw6.image.bytes = QByteArray(1024, '\x07'); // the last read's image plays no part
    fw6.image.decoder_type = 8;
    list_opened_list(fw6);
    const QStringList lines = fw6.main_list.stringList();
    EXPECT_EQ(lines.value(0), QStringLiteral("m301  1 = 97"));
    EXPECT_TRUE(lines.contains(QStringLiteral("CV120 = 120")));
    EXPECT_TRUE(lines.contains(QStringLiteral("CV161 = 161")));
    EXPECT_EQ(fw6.cv_table.cell(120, 2), QStringLiteral("120"));
    EXPECT_EQ(fw6.identity.identity_line1, QStringLiteral("id1"));

    Session module;
    opened_session(module, 80, 3, 176);
    for (int cv = 1; cv <= 176; ++cv)
        module.cv_table.set(cv, 2, QString::number(cv % 100));
    module.decoder.module_version = 3;
    const OpenedListing out = list_opened_list(module);
    EXPECT_TRUE(out.module);
    const QStringList mlines = module.main_list.stringList();
    EXPECT_TRUE(mlines.contains(QStringLiteral("CV40 = 40")));
    EXPECT_EQ(module.cv_table.cell(40, 2), QStringLiteral("40"));
    EXPECT_TRUE(mlines.contains(QStringLiteral("id1")));
}

TEST(OpenedListDisplay, ExplanationFiles) {
    const struct {
        int chip, type, language, firmware, rows;
        const char* file;
    } cases[] = {
        {0, 80, 3, 0, 176, "CV_exp.txt"},
        {1, 0, 1, 0, 139, "CV_exp_Mai10_4.txt"},
        {1, 4, 2, 0, 139, "CV_exp_Mai10_4.txt"},
        {1, 1, 1, 0, 139, "CV_exp_v1_5.txt"},
        {1, 6, 1, 0, 139, "CV_exp_Mai10_6.txt"},
        {1, 7, 1, 5, 182, "CV_exp_vm07_F5.txt"},
        {1, 7, 2, 5, 182, "CV_exp_vm07_F5_NL.txt"},
        {1, 8, 2, 0, 170, "CV_exp_vm08.txt"},
        {1, 8, 2, 0, 182, "CV_exp_vm08_F3_NL.txt"},
        {1, 7, 4, 4, 170, "CV_exp_vm07.txt"},
        {1, 80, 3, 3, 176, "CV_exp_receiver_en.txt"},
        {1, 57, 4, 0, 181, "CV_exp_an07_ES.txt"},
    };
    // The file name depends on chip, type, language, firmware and row count. Chip 0 gives the
    // generic name even for type 80, types 0 and 4 share one file, and type 8 with language 2
    // picks different files for 170 and 182 rows.
    for (const auto& c : cases)
        EXPECT_EQ(opened_list_explanation_file(c.chip, c.type, c.language, c.firmware, c.rows),
                  QString::fromLatin1(c.file));
    // No file is returned for type 3, nor for type 7 with language 6.
    EXPECT_EQ(opened_list_explanation_file(1, 3, 1, 0, 139), std::nullopt);
    EXPECT_EQ(opened_list_explanation_file(1, 7, 6, 0, 139), std::nullopt);
}

} // namespace
} // namespace velmor::test
