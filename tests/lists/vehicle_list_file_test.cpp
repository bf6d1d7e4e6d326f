/*
 * Tests the vehicle list file format. parse_vehicle_list turns text lines into a VehicleList, or
 * into a fault with the 1-based line it names. commit_vehicle_list puts a parsed list into a
 * Session's CV table, decoder and link. vehicle_list_text with vehicle_list_save renders a session
 * back into lines. The round-trip tests run read, parse, commit and render in that order,
 * expecting footer_copied false when the session came from read_decoder_like and true after a
 * commit. The remaining tests fix the footer layout, the stamp text, battery texts, "$" escaping,
 * refused files, footer-less short files and firmware_version_digit.
 */
#include "lists_fixture.h"

#include "cvtable/rebuilt_listings.h"
#include "frame/cv_list_format.h"
#include "lists/vehicle_list_file.h"
#include "platform/text_file.h"

#include <gtest/gtest.h>

namespace velmor::test {
namespace {

// The fixture is read as it lies on disk, so these checks fix what its header and footer must
// parse to, non-ASCII identity text included. After the commit, column 2 holds values, as in row
// 1's "4", and column 1 holds the CV number, as in row 182. The firmware goes to the decoder state
// and the footer's decoder type to the link.
TEST(VehicleListFile, ReadsAListAsExistingInstallationsWroteIt) {
    const TextReadResult file = read_text_lines(fixture_path("vm07_firmware3.vmr"));
    ASSERT_TRUE(file.ok);
    const VehicleListRead r = parse_vehicle_list(file.lines);
    ASSERT_TRUE(r.ok());
    const VehicleList& l = r.list;
    EXPECT_EQ(l.header_firmware, 3);
    EXPECT_EQ(l.row_count, 182);
    ASSERT_TRUE(l.footer);
    EXPECT_EQ(l.footer->identity_line1, QStringLiteral("VM07 Bus Müller"));
    EXPECT_EQ(l.footer->identity_line3, QStringLiteral("Kunde: Gärtnerei"));
    EXPECT_EQ(l.footer->identity_stamp, QStringLiteral("C 15.März.2021 #12  34"));
    EXPECT_EQ(l.footer->decoder_type, 7);
    EXPECT_EQ(l.footer->chip_is_328, true);
    EXPECT_EQ(l.footer->chip_code, 1);
    EXPECT_EQ(l.footer->speed_range_text, QStringLiteral("Generation 2"));
    EXPECT_EQ(l.footer->type_reply, QStringLiteral("27"));

    Session s;
    commit_vehicle_list(s, l);
    EXPECT_EQ(s.cv_table.cell(1, 2), QStringLiteral("4"));
    EXPECT_EQ(s.cv_table.cell(182, 1), QStringLiteral("182"));
    EXPECT_EQ(s.decoder.firmware_number, 3);
    EXPECT_EQ(s.link.decoder_type, 7);
}

// Saving straight after opening must give back every input line unchanged. The footer is copied
// rather than rebuilt, which is what makes that possible.
TEST(VehicleListFile, AnOpenedListSavesByteForByte) {
    for (const char* name : {"vm07_firmware3.vmr", "vm08_battery_firmware5.vmr"}) {
        SCOPED_TRACE(name);
        const TextReadResult file = read_text_lines(fixture_path(name));
        ASSERT_TRUE(file.ok);
        const VehicleListRead r = parse_vehicle_list(file.lines);
        ASSERT_TRUE(r.ok());
        Session s;
        commit_vehicle_list(s, r.list);
        const VehicleListText saved = vehicle_list_text(s.cv_table, s.files, vehicle_list_save(s));
        EXPECT_TRUE(saved.footer_copied);
        EXPECT_EQ(saved.lines, file.lines);
    }
}

// An empty identity line is part of the footer, not its end: nothing after it is dropped.
TEST(VehicleListFile, AnOpenedListWithAnEmptyIdentityLineSavesByteForByte) {
    // Each case blanks one line on a fresh copy, so only one line is empty at a time.
    const TextReadResult file = read_text_lines(fixture_path("vm07_firmware3.vmr"));
    ASSERT_TRUE(file.ok);
    QStringList lines = file.lines;
    // lastIndexOf finds the last "Ende CV", and the three lines after it are the ones blanked in
    // turn.
    const qsizetype end_cv = lines.lastIndexOf(QStringLiteral("Ende CV"));
    ASSERT_GT(end_cv, 0);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        QStringList changed = lines;
        changed[end_cv + k].clear();
        const VehicleListRead r = parse_vehicle_list(changed);
        ASSERT_TRUE(r.ok());
        Session s;
        commit_vehicle_list(s, r.list);
        EXPECT_EQ(vehicle_list_text(s.cv_table, s.files, vehicle_list_save(s)).lines, changed);
    }
}

// One configuration handed to read_decoder_like, in field order. A rows of 0 means the expected
// count is taken from the template's line count instead.
struct Layout {
    const char* template_file;
    int type;
    int firmware;
    int image_byte_80;
    int chip_code;
    int rows; // rows of the first save
};

// Save after a read, open, save again: the same lines; the rows the table gives.
TEST(VehicleListFile, RoundTripsEveryLayout) {
    const Layout layouts[] = {
        {"CV_Standart172.txt", 0, 0, 0, 0, 138},        {"CV_Standart172_Mai10_4.txt", 4, 2, 0, 1, 139},
        {"CV_Standart172_v1_5.txt", 1, 1, 0, 1, 139},   {"CV_Standart172_Mai10_6.txt", 6, 0, 0, 1, 138},
        {"CV_Standart_an07.txt", 57, 0, 0, 1, 181},     {"CV_Standart_an07.txt", 57, 2, 0, 1, 181},
        {"CV_Standart_vm07.txt", 7, 0, 0, 1, 0},        {"CV_Standart_vm07_F3.txt", 7, 3, 0, 1, 182},
        {"CV_Standart_vm07_F3.txt", 8, 3, 1, 1, 184},   {"CV_Standart_vm07_F4.txt", 7, 4, 0, 1, 0},
        {"CV_Standart_vm07_F5.txt", 8, 5, 0, 1, 182},   {"CV_Standart_vm07_F5.txt", 7, 8, 0, 1, 182},
        {"CV_Standart_vm07_F3.txt", 8, 6, 0, 1, 182},   {"CV_Standart_vm07_F3.txt", 7, 7, 0, 1, 182},
        {"CV_Standart_receiver.txt", 80, 3, 0, 1, 176}, {"CV_Standart_receiver.txt", 80, 3, 0, 0, 175},
    };
    for (const Layout& c : layouts) {
        SCOPED_TRACE(QStringLiteral("%1 type %2 firmware %3")
                         .arg(QLatin1String(c.template_file))
                         .arg(c.type)
                         .arg(c.firmware)
                         .toStdString());
        Session s;
        read_decoder_like(s, c.template_file, c.type, c.firmware, c.image_byte_80, c.chip_code);
        // Example: {"CV_Standart_vm07.txt", 7, 0, ...} has rows 0 and firmware 0 < 1, so it
        // expects line_count - 1 rows. {"CV_Standart_vm07_F4.txt", 7, 4, ...} expects line_count
        // rows.
        const int expected_rows = c.rows ? c.rows : s.files.line_count - (c.firmware < 1 ? 1 : 0);
        // A save taken from a read has no opened footer to copy, so the footer is built.
        const VehicleListText first = vehicle_list_text(s.cv_table, s.files, vehicle_list_save(s));
        EXPECT_FALSE(first.footer_copied);
        const VehicleListRead opened = parse_vehicle_list(first.lines);
        // The fault's enum value and line are printed so a failing layout shows where parsing
        // stopped.
        ASSERT_TRUE(opened.ok()) << static_cast<int>(opened.fault) << " line " << opened.line;
        EXPECT_EQ(opened.list.row_count, expected_rows);
        ASSERT_TRUE(opened.list.footer);
        EXPECT_EQ(opened.list.footer->decoder_type, c.type);

        // A fresh session that knows only the opened list must save the same lines with a copied
        // footer, and its last row's value column must match the original table.
        Session again;
        commit_vehicle_list(again, opened.list);
        const VehicleListText second =
            vehicle_list_text(again.cv_table, again.files, vehicle_list_save(again));
        EXPECT_TRUE(second.footer_copied);
        EXPECT_EQ(second.lines, first.lines);
        EXPECT_EQ(again.cv_table.cell(expected_rows, 2), s.cv_table.cell(expected_rows, 2));
    }
}

// Read as type 7, firmware 4, chip code 0. The footer lines from index e + 6 carry the padded
// type, the chip name, the padded chip code, the generation, the type reply, a blank, the firmware
// line and the end marker.
TEST(VehicleListFile, FooterLinesAndNumbers) {
    Session s;
    read_decoder_like(s, "CV_Standart_vm07_F3.txt", 7, 4, 0, 0);
    const QStringList lines = vehicle_list_text(s.cv_table, s.files, vehicle_list_save(s)).lines;
    const qsizetype e = lines.indexOf(kEndCvLine);
    ASSERT_GT(e, 0);
    EXPECT_EQ(lines[0], QStringLiteral("CV;Wert;Werkswert;Bezeichnung;;;;;;;;;Grenzwert;Markierung*4"));
    EXPECT_EQ(lines.mid(e + 6),
              QStringList({QStringLiteral(" 7 "), QStringLiteral("ATmega168"), QStringLiteral(" 0 "),
                           QStringLiteral("Generation 1"), QStringLiteral("27"), QStringLiteral(" "),
                           QStringLiteral("Firmware_Version: 4"), kEndFsLine}));

    // A module list has the single line "80" in place of generation and type reply.
    Session m;
    // Read with chip code 1, so the chip line reads "ATmega328" and " 1 ", against "ATmega168" and
    // " 0 " above. Although firmware 3 is passed, this footer states "Firmware_Version: 0".
    read_decoder_like(m, "CV_Standart_receiver.txt", 80, 3, 0, 1);
    const QStringList module = vehicle_list_text(m.cv_table, m.files, vehicle_list_save(m)).lines;
    EXPECT_EQ(module.mid(module.indexOf(kEndCvLine) + 6),
              QStringList({QStringLiteral(" 80 "), QStringLiteral("ATmega328"), QStringLiteral(" 1 "),
                           QStringLiteral("80"), QStringLiteral(" "), QStringLiteral("Firmware_Version: 0"),
                           kEndFsLine}));
}

TEST(VehicleListFile, StampLineWithoutADecoderIsSeparatorsOnly) {
    // A default identity renders the year and the serial digits as nothing. The layout is letter,
    // space, day, ".", month, ".", year, " #", two digits, two spaces, serial, so only the
    // separators remain.
    EXPECT_EQ(stamp_text(DecoderIdentity{}), QStringLiteral(" .. #  "));
    DecoderIdentity id;
    id.stamp_letter = QStringLiteral("C");
    id.stamp_day_text = QStringLiteral("15");
    id.stamp_month_name = QStringLiteral("März");
    id.stamp_year = 2021;
    id.stamp_serial_digit1 = 1;
    id.stamp_serial_digit2 = 2;
    id.stamp_serial = QStringLiteral("34");
    EXPECT_EQ(stamp_text(id), QStringLiteral("C 15.März.2021 #12  34"));
}

// A battery decoder's rows keep one text behind one "*", however often the list is saved.
TEST(VehicleListFile, BatteryTextsAndCalculatedBlockAreWrittenOnce) {
    Session s;
    read_decoder_like(s, "CV_Standart_vm07_F5.txt", 8, 5, 0, 1);
    // Two hundred filler lines. Only the placed CV texts and the appended block matter.
    QStringList main(200, QStringLiteral("x"));
    // The rows are taken by their CV, wherever the listing put them.
    for (int cv = 167; cv <= 172; ++cv)
        main[cv == 172 ? 190 : cv + 17] = QStringLiteral("CV%1 = 9 (7,5 V)").arg(cv);
    // The block found by its table heading, whatever the language of its title.
    main << QStringLiteral(" ") << QStringLiteral("Tablas calculadas") << QStringLiteral("Tabla CV163:")
         << QStringLiteral(" ");
    s.main_list.setStringList(main);
    const QStringList first = vehicle_list_text(s.cv_table, s.files, vehicle_list_save(s)).lines;
    // Row 167's line gets its text after a "*" that follows the template's "--" field.
    EXPECT_TRUE(first[167].endsWith(QStringLiteral(";--*CV167 = 9 (7,5 V)"))) << first[167].toStdString();
    EXPECT_TRUE(first[172].endsWith(QStringLiteral("*CV172 = 9 (7,5 V)")));
    // The calculated block goes at the end, ahead of the one end marker.
    EXPECT_EQ(first.mid(first.size() - 5),
              QStringList({QStringLiteral(" "), QStringLiteral("Tablas calculadas"),
                           QStringLiteral("Tabla CV163:"), QStringLiteral(" "), kEndFsLine}));

    Session opened;
    // The texts come back from the parsed rows alone, so saved_battery_text can find row 167's
    // text in the committed table.
    commit_vehicle_list(opened, parse_vehicle_list(first).list);
    EXPECT_EQ(saved_battery_text(opened.cv_table, 167), QStringLiteral("CV167 = 9 (7,5 V)"));
    opened.main_list.setStringList({}); // the rebuilt list has no lines where a read had them
    const QStringList second =
        vehicle_list_text(opened.cv_table, opened.files, vehicle_list_save(opened)).lines;
    // Saving the reopened list must not add the text or the block a second time. One end marker
    // and identical lines show that.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second.filter(kEndFsLine).size(), 1);
}

// The rows of a saved list: the first three fields from the table, the rest from the template.
TEST(VehicleListFile, RowFieldsComeFromTableAndTemplate) {
    Session s;
    read_decoder_like(s, "CV_Standart_vm07_F3.txt", 7, 3, 0, 1);
    s.cv_table.set(1, 4, QStringLiteral("renamed"));
    s.cv_table.set(2, 2, QStringLiteral("a\r\nb$c"));
    const QStringList lines = vehicle_list_text(s.cv_table, s.files, vehicle_list_save(s)).lines;
    // CV 1, value 4, factory value 3 come from the table. The rest is template text.
    EXPECT_EQ(lines[1], QStringLiteral("1;4;3;Erste Adresse (kurz);;;;;;;;;1 - 126;--"));
    // A line break in a cell goes back as "$": the file keeps one line per row.
    EXPECT_EQ(lines[2].section(u';', 1, 1), QStringLiteral("a$b$c"));
    Session back;
    commit_vehicle_list(back, parse_vehicle_list(lines).list);
    // Reading turns only the first "$" back into "\r\n", so "a\r\nb$c" saves as "a$b$c" and reads
    // back unchanged.
    EXPECT_EQ(back.cv_table.cell(2, 2), QStringLiteral("a\r\nb$c"));
}

// damage alters a copy of the fixture's lines. fault and line are what the refusal must report,
// with line counted from 1.
struct Malformed {
    const char* what;
    std::function<void(QStringList&)> damage;
    VehicleListFault fault;
    int line;
};

TEST(VehicleListFile, MalformedFilesAreRefused) {
    const TextReadResult file = read_text_lines(fixture_path("vm07_firmware3.vmr"));
    ASSERT_TRUE(file.ok);
    // e is the 1-based line of "Ende CV", so l[e + 5] is 0-based and is reported as line e + 6.
    const int e = static_cast<int>(file.lines.indexOf(kEndCvLine)) + 1;
    const Malformed cases[] = {
        {"too many lines", [](QStringList& l) { l += QStringList(400, QStringLiteral("x")); },
         VehicleListFault::TooManyLines, 551},
        {"no Ende CV", [](QStringList& l) { l.removeAll(kEndCvLine); }, VehicleListFault::NoEndCv, 196},
        {"Ende CV as header", [](QStringList& l) { l[0] = kEndCvLine; }, VehicleListFault::NoEndCv, 1},
        {"too many rows",
         [e](QStringList& l) {
             // Eighty rows inserted before "Ende CV" push it to line e + 80, the line TooManyRows
             // names.
             for (int i = 0; i < 80; ++i)
                 l.insert(e - 1, QStringLiteral("1;2;3"));
         },
         VehicleListFault::TooManyRows, e + 80},
        {"too many fields", [](QStringList& l) { l[5] += QStringLiteral(";;;;;"); },
         VehicleListFault::TooManyFields, 6},
        {"header number", [](QStringList& l) { l[0] += QStringLiteral("x"); },
         VehicleListFault::BadHeaderNumber, 1},
        {"decoder type", [e](QStringList& l) { l[e + 5] = QStringLiteral(" seven "); },
         VehicleListFault::BadFooterNumber, e + 6},
        {"chip code", [e](QStringList& l) { l[e + 7] = QString(); }, VehicleListFault::BadFooterNumber,
         e + 8},
        {"type beyond 16 bits", [e](QStringList& l) { l[e + 5] = QStringLiteral(" 70000 "); },
         VehicleListFault::BadFooterNumber, e + 6},
    };
    // Every case starts again from the intact fixture.
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines = file.lines;
        c.damage(lines);
        const VehicleListRead r = parse_vehicle_list(lines);
        EXPECT_EQ(r.fault, c.fault);
        EXPECT_EQ(r.line, c.line);
    }
}

// A header and 149 rows, 150 lines, need no "Ende CV" and no footer.
TEST(VehicleListFile, ShortFilesAreRowsOnly) {
    QStringList lines{QStringLiteral("Kopf")};
    for (int cv = 1; cv <= 149; ++cv)
        lines << QStringLiteral("%1;%2;0;a$b$c;x$y").arg(cv).arg(cv % 7);
    VehicleListRead r = parse_vehicle_list(lines);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.list.row_count, 150); // the row after the last line is empty
    EXPECT_FALSE(r.list.footer);
    EXPECT_FALSE(r.list.header_firmware);
    Session s;
    s.decoder.firmware_number = 6;
    // With no header firmware, the commit sets the decoder's firmware from 6 down to 0.
    commit_vehicle_list(s, r.list);
    EXPECT_EQ(s.decoder.firmware_number, 0);
    EXPECT_EQ(s.cv_table.cell(3, 4), QStringLiteral("a\r\nb$c"));
    // The fifth field keeps its "$". Only field 4's first "$" became a line break.
    EXPECT_EQ(s.cv_table.cell(3, 5), QStringLiteral("x$y"));

    lines << QStringLiteral("150;1;0");
    r = parse_vehicle_list(lines);
    // One more line makes 151, and from there a footer is required.
    EXPECT_EQ(r.fault, VehicleListFault::NoEndCv); // 151 lines: the footer is required
}

TEST(VehicleListFile, FirmwareVersionDigit) {
    // A buffer of 551 empty lines, searched from the given index onward.
    std::vector<QString> buffer(551);
    buffer[190] = QStringLiteral("Firmware_Version: 12");
    // From 182 the first match is at 190, and only its first digit counts: "12" gives 1.
    EXPECT_EQ(firmware_version_digit(buffer, 182), 1);
    buffer[185] = QStringLiteral("Firmware_Version: 5");
    // The earliest match at or after the start wins: 185 comes before 190. A start of 186 skips
    // 185 and finds 190 again.
    EXPECT_EQ(firmware_version_digit(buffer, 182), 5);
    EXPECT_EQ(firmware_version_digit(buffer, 186), 1);
    // Nothing at or after index 300 matches.
    EXPECT_EQ(firmware_version_digit(buffer, 300), std::nullopt);
    buffer[185] = QStringLiteral("Firmware_Version");
    // A matching line without a digit at 185 gives no value rather than a search on to 190.
    EXPECT_EQ(firmware_version_digit(buffer, 182), std::nullopt);
}

} // namespace
} // namespace velmor::test
