/*
 * Checks zr_report, the Anzeigen window built on it, vehicle_cv_print_lines and
 * mnu_FzCVdrucken_Click against CV values written into column 2 of s.cv_table. A report is a
 * caption, an empty line and a turnout block closed by "----", followed by lines that depend on
 * the kind chosen from CV98 and CV100. Captions and text keys such as " c7: c8" are compared
 * exactly as the report builds them. Print tests script every answer through prompts before the
 * click that asks for it, and read the output back with printed() and printed_lines(), which
 * depend on VELMOR_PRINT_PDF naming the pdf file.
 */
#include "help_fixture.h"

#include "help/anzeigen.h"
#include "help/vehicle_cv_print.h"
#include "help/zr_report.h"

#include <QListWidget>
#include <QPushButton>

namespace velmor::test {
namespace {

using CvValues = std::vector<std::pair<int, const char*>>;

class ReportTest : public HelpTest {
  protected:
    // Writes each pair into column 2 of the CV's row without clearing the table, so tests that
    // loop over cases clear s.cv_table themselves, and values set earlier in a test stay in place.
    void set(const CvValues& values) {
        for (const auto& [cv, value] : values)
            s.cv_table.set(cv, 2, QString::fromLatin1(value));
    }
    // The lines after the heading, the empty line, the turnout block and its "----".
    QStringList kind_lines(const CvValues& values) {
        set(values);
        const QStringList lines = zr_report(s).lines;
        // indexOf finds the first "----", which is the one closing the turnout block; any later
        // "----" lines of the kind section are returned with it.
        const qsizetype dash = lines.indexOf(QStringLiteral("----"));
        // A report without any "----" yields the single line "<no report>", so a missing report
        // never compares equal to an empty kind section.
        return dash < 0 ? QStringList{"<no report>"} : lines.mid(dash + 1);
    }
};

// The cases show that CV98 picks the kind whenever it names one, even with CV100 = 1 present. With
// CV98 = 0 the kind comes from CV100, where 1 or 16 gives Light. CV98 = 8 or an empty value gives
// None.
TEST_F(ReportTest, KindByTheGeneralFunction) {
    struct {
        CvValues values;
        ZrReportKind kind;
        const char* caption;
    } cases[] = {
        {{{98, "2"}}, ZrReportKind::Class, " c7: c8"},
        {{{98, "18"}}, ZrReportKind::Class, " c7: c8"},
        {{{98, "34"}, {100, "1"}}, ZrReportKind::Class, " c7: c8"},
        {{{98, "4"}}, ZrReportKind::VehicleNumber, " c7: c9"},
        {{{98, "16"}}, ZrReportKind::Light, " c7: c10"},
        {{{98, "48"}}, ZrReportKind::Light, " c7: c10"},
        {{{98, "0"}, {100, "16"}}, ZrReportKind::Light, " c7: c10"},
        {{{98, "0"}, {100, "1"}}, ZrReportKind::Light, " c7: c10"},
        {{{98, "8"}}, ZrReportKind::None, " c7"},
        {{{98, ""}, {100, "x"}}, ZrReportKind::None, " c7"},
    };
    for (const auto& c : cases) {
        // All cases share the fixture's table, so without clearing, a CV100 from an earlier case
        // would change the kind of a later one.
        s.cv_table.clear();
        set(c.values);
        const ZrReport r = zr_report(s);
        // The caption is streamed as the failure message, so a wrong kind shows which report was
        // built.
        EXPECT_EQ(r.kind, c.kind) << r.caption;
        EXPECT_EQ(r.caption, c.caption);
        // A None report has no lines at all, while every other kind starts its lines with the
        // caption and an empty line.
        if (c.kind == ZrReportKind::None) {
            EXPECT_TRUE(r.lines.isEmpty());
        } else {
            EXPECT_EQ(r.lines.mid(0, 2), (QStringList{c.caption, ""}));
        }
    }
}

// The last lines of each block list CV31 onward, one per position given by CV39: two for 2, three
// for 3, four for 4. "02" with a leading zero, 5 and an empty value give no block.
TEST_F(ReportTest, TurnoutBlockByKind) {
    struct {
        CvValues values;
        QStringList block;
    } cases[] = {
        {{{39, "2"}, {40, "0"}, {41, "1"}, {31, "50"}, {32, "150"}},
         {"c18", "c11", "c13", "c16", "c12", "c17", "c12 = 50", "c13 = 150"}},
        {{{39, "3"}, {40, "16"}, {41, "8"}, {31, "1"}, {32, "2"}, {33, "3"}},
         {"c19", "c11", "c16", "c14", "c17", "c12 = 1", "c13 = 2", "c14 = 3"}},
        {{{39, "4"}, {40, "128"}, {41, "16"}, {31, "1"}, {32, "2"}, {33, "3"}, {34, "4"}},
         {"c20", "c11", "c15", "c16", "c12", "c991", "c17", "c12 = 1", "c13 = 2", "c14 = 3", "c15 = 4"}},
        {{{39, "02"}}, {}},
        {{{39, "5"}}, {}},
        {{{39, ""}}, {}},
    };
    for (const auto& c : cases) {
        s.cv_table.clear();
        set(c.values);
        set({{98, "4"}});
        const QStringList lines = zr_report(s).lines;
        // The block runs from index 2, after the caption and empty line, up to the first "----".
        // When the block is empty, "----" sits at index 2 and mid(2, 0) gives an empty list. The
        // message shows the case's CV39 text.
        EXPECT_EQ(lines.mid(2, lines.indexOf("----") - 2), c.block) << c.values.front().second;
    }
}

// Each slot CV101 to CV105 picks its function CV by its value. 0 reads CV120, 14 reads CV134 and
// 15 reads CV135. The non-numeric "x" reads like 0, so slot 4 shows CV120's lines while CV124 = 0
// is never used. 200 lies beyond the table and gives no function lines.
TEST_F(ReportTest, ClassSlotsWithFunctionsAndTheCommandValueExplained) {
    s.explanation_table.set(57, 3, QStringLiteral("0 = keiner"));
    s.explanation_table.set(57, 5, QStringLiteral("2 = Pfeife lang"));
    const QStringList lines = kind_lines({{98, "2"},
                                          {101, "0"},
                                          {120, "17"},
                                          {102, "14"},
                                          {134, "64"},
                                          {57, "2"},
                                          {103, "200"}, // beyond the table: no functions
                                          {104, "x"},
                                          {124, "0"},
                                          {105, "15"},
                                          {135, "255"},
                                          {58, "99"}}); // a value without an explanation line
    // Between its header and "----" a slot lists one line per set bit of its function CV: 17 has
    // bits 0 and 4 and gives two lines, 64 has only bit 6, and 255 gives all eight. The bit-6 line
    // adds the explanation of the value from that CV's explanation row, here "2 = Pfeife lang" for
    // CV57 = 2. CV58 = 99 matches no explanation line, so its line ends after "= ".
    const QStringList expected{"m487 1: & m488 0",
                               "m489",
                               "m493",
                               "----",
                               "m487 2: & m488 14",
                               "m49557 =  Pfeife lang",
                               "----",
                               "m487 3: & m488 200",
                               "----",
                               "m487 4: & m488 x",
                               "m489",
                               "m493",
                               "----",
                               "m487 5: & m488 15",
                               "m489",
                               "m490",
                               "m491",
                               "m492",
                               "m493",
                               "m494",
                               "m49558 = ",
                               "m496",
                               "----"};
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    // Slots 6 to 8 each give a header, two function lines and "----", so 3 × 4 = 12 lines follow
    // the expected part.
    EXPECT_EQ(lines.size(), expected.size() + 3 * 4) << "slots 6 to 8 with code 0 (CV120 = 17)";
}

// The VehicleNumber kind lists only CVs that hold a value. Each entry is "CVn = value" plus the
// lines that value brings: CV141 = 68 adds two lines, CV141 = 3 adds one and CV150 = 32 adds none.
// The CR LF inside an entry stays within a single report line.
TEST_F(ReportTest, VehicleNumberEntriesNameTheirPositionsAndStoredCommands) {
    struct {
        CvValues values;
        QStringList lines;
    } cases[] = {
        {{}, {}},
        {{{92, "3"}, {111, "7"}}, {"CV92 = 3 (c981)", "CV111 = 7 (c9)"}},
        {{{141, "68"}}, {"CV141 = 68", "c23", "c19\r\nc14"}},
        {{{141, "3"}}, {"CV141 = 3", "c19\r\nc12, c13"}},
        {{{150, "32"}}, {"CV150 = 32"}},
        // The command stored in CV60 names the line, not the entry's place.
        {{{60, "5"}}, {"CV60 = 5 c23", "    c139"}},
        {{{61, "130"}}, {"CV61 = 130 c23", "    c136 m983"}},
        {{{62, "69"}}, {"CV62 = 69 c23", "    c989"}},
        {{{63, "100"}}, {"CV63 = 100 c23", "    100"}},
    };
    for (const auto& c : cases) {
        // CV98 = 4 is set fresh for every case, and kind_lines then adds the case values on top of
        // it.
        s.cv_table.clear();
        set({{98, "4"}});
        EXPECT_EQ(kind_lines(c.values), c.lines);
    }
}

// The Light kind needs no CV98 here: CV100 alone gives it in cases 1 and 3, as does CV98 = 16 or
// 112 together with CV100.
TEST_F(ReportTest, LightEventsWithTransistorDirectionAndCommand) {
    struct {
        CvValues values;
        QStringList lines;
    } cases[] = {
        {{{100, "1"}, {99, "1"}, {96, "0"}, {172, "3"}}, {"c24c25", "c21", "c23", "c137", "----", "----"}},
        {{{100, "16"}, {98, "16"}, {176, "130"}}, {"c32c33", "c23", "c136 m983", "----", "----"}},
        {{{100, "6"}, {96, "4"}}, {"c26c27", "----", "c28c29", "c22", "----", "----"}},
        {{{100, "33"}, {98, "112"}}, {"c24c25", "----", "c34", "----", "c35", "c36"}},
    };
    for (const auto& c : cases) {
        s.cv_table.clear();
        // The failure message shows the case's CV100 text.
        EXPECT_EQ(kind_lines(c.values), c.lines) << c.values.front().second;
    }
}

// The callback handed to Anzeigen runs exactly once while the window is built. The list takes the
// report's six lines (caption, empty line, "----" and three entry lines) and shows the CR LF
// inside an entry as a plain line feed.
TEST_F(ReportTest, WindowShowsTheReportAndClearsTheMainLabels) {
    set({{98, "4"}, {141, "68"}});
    int cleared = 0;
    Anzeigen w(s, [&] { ++cleared; });
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(w.windowTitle(), " c7: c9");
    ASSERT_EQ(w.List1->count(), 6);
    EXPECT_EQ(w.List1->item(5)->text(), "c19\nc14");
}

// The column heading drops the digits that open var_texts entry 485, so "0485Funktion" shows as
// "Funktion". The print starts with the typed heading and the column heading, then the report. In
// it the caption loses its leading space, the empty line is left out and the CR LF entry is split
// into two printed lines. Printing leaves the list's current row at 0.
TEST_F(ReportTest, PrintedReportUnderTheTypedHeading) {
    s.texts.var_texts.set_entry(485, QStringLiteral("0485Funktion"));
    set({{98, "4"}, {141, "68"}});
    Anzeigen w(s);
    EXPECT_TRUE(w.column_heading().startsWith("Funktion "));
    EXPECT_TRUE(w.column_heading().endsWith(" c992"));
    prompts.expect_text(QStringLiteral("Mein Modul"));
    w.Command2->click();
    EXPECT_EQ(prompts.shown().front().prompt, "m484");
    EXPECT_EQ(printed_lines(), (QStringList{"Mein Modul", "Funktion c992", "c7: c9", "----", "CV141 = 68",
                                            "c23", "c19", "c14"}));
    EXPECT_EQ(w.List1->currentRow(), 0);
}

// Three exits print nothing and show no message: a cancelled heading, an empty heading and a
// cancelled print dialog. Only unsetting VELMOR_PRINT_PDF brings up that dialog, so the variable
// is set again before the later checks. A None report instead shows m984 and waits for Ok.
TEST_F(ReportTest, PrintRefusalsPrintNothing) {
    set({{98, "2"}});
    Anzeigen w(s);
    prompts.expect_text(std::nullopt); // cancelled heading
    w.Command2->click();
    prompts.expect_text(QString());
    w.Command2->click();
    qunsetenv("VELMOR_PRINT_PDF"); // to a printer: the print dialog is asked
    prompts.expect_text(QStringLiteral("Kopf"));
    prompts.expect_print(false); // cancelled print dialog
    w.Command2->click();
    qputenv("VELMOR_PRINT_PDF", pdf.toLocal8Bit());
    EXPECT_FALSE(printed());
    EXPECT_TRUE(prompts.messages().isEmpty());

    set({{98, "8"}});
    Anzeigen none(s);
    prompts.expect_answer(Answer::Ok);
    none.Command2->click();
    EXPECT_EQ(prompts.messages(), QStringList{"m984"}) << "no report is said, not passed over";
    EXPECT_FALSE(printed());
}

// For CVs 1 to 200, column 1 holds the CV number, column 2 the value and column 4 the name. The
// list runs from CV1 to a last CV chosen by type and firmware. Type 7 stops at 159 with firmware 4
// but reaches 172 with firmware 6. Types 80 and 81 reach 175, and types 3 and 6 reach 139.
TEST(VehicleCvPrint, RowsByDecoderTypeAndFirmware) {
    CvTable t;
    for (int k = 1; k <= 200; ++k) {
        t.set(k, 1, QString::number(k));
        t.set(k, 2, QString::number(k % 7));
        t.set(k, 4, QStringLiteral("Name %1").arg(k));
    }
    struct {
        int type, firmware, last;
    } cases[] = {{3, 0, 139}, {6, 7, 139},  {7, 4, 159},  {8, 5, 172},
                 {7, 6, 172}, {57, 0, 159}, {80, 0, 175}, {81, 9, 175}};
    for (const auto& c : cases) {
        const QStringList lines = vehicle_cv_print_lines(t, c.type, c.firmware);
        ASSERT_EQ(lines.size(), c.last) << "type " << c.type << " firmware " << c.firmware;
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("CV %1\t").arg(c.last)));
    }
    t.set(12, 2, QStringLiteral("5"));
    t.set(12, 4, QStringLiteral("N"));
    t.set(13, 2, QString());
    const QStringList lines = vehicle_cv_print_lines(t, 7, 6);
    // lines[11] is CV12, since the rows start at CV1. An empty value still prints "Wert= " and
    // keeps the name.
    EXPECT_EQ(lines[11], "CV 12\t\tWert= 5\tN");
    EXPECT_EQ(lines[12], "CV 13\t\tWert= \tName 13");
    // Emptying column 1 of CV20 ends the list after CV19, and emptying it for CV1 leaves nothing,
    // so the list stops at the first row without a number.
    t.set(20, 1, QString());
    EXPECT_EQ(vehicle_cv_print_lines(t, 7, 6).size(), 19);
    t.set(1, 1, QString());
    EXPECT_TRUE(vehicle_cv_print_lines(t, 7, 6).isEmpty());
}

// With decoder type 80, an empty heading prints nothing, and a cancelled print dialog prints
// nothing either. The heading prompt asks with m275. The expected printed text has single spaces
// where the rows carry tabs.
TEST_F(ReportTest, VehicleListPrintedUnderItsHeading) {
    for (int k = 1; k <= 3; ++k) {
        s.cv_table.set(k, 1, QString::number(k));
        s.cv_table.set(k, 2, QString::number(10 * k));
        s.cv_table.set(k, 4, QStringLiteral("Name%1").arg(k));
    }
    s.link.decoder_type = 80;
    prompts.expect_text(QString());
    mnu_FzCVdrucken_Click(s);
    EXPECT_FALSE(printed());
    qunsetenv("VELMOR_PRINT_PDF"); // to a printer: the print dialog is asked
    prompts.expect_text(QStringLiteral("Lok 12"));
    prompts.expect_print(false);
    mnu_FzCVdrucken_Click(s);
    EXPECT_EQ(prompts.shown().back().kind, ScriptedPrompts::Shown::Print);
    EXPECT_FALSE(printed());
    qputenv("VELMOR_PRINT_PDF", pdf.toLocal8Bit());
    prompts.expect_text(QStringLiteral("Lok 12"));
    mnu_FzCVdrucken_Click(s);
    EXPECT_EQ(prompts.shown()[1].prompt, "m275");
    EXPECT_EQ(printed_lines(),
              (QStringList{"Lok 12", "CV 1 Wert= 10 Name1", "CV 2 Wert= 20 Name2", "CV 3 Wert= 30 Name3"}));
}

} // namespace
} // namespace velmor::test
