/*
 * Tests the CV search helpers and the three windows built on them. The free functions turn an
 * explanation table into index lines and keyword hits, cut the section of one CV out of a help
 * file, and read a CV number back out of index lines, result labels and main-list lines. The form
 * tests then check that Suchen_Index, Suchen_Text and CVHILFE list those lines, turn a click or a
 * typed number into a CV and print what they show. They use the HelpTest fixture's session s, its
 * scripted prompts and its written files. One test reads the shipped help file from the folder
 * named by VELMOR_DATA_DIR.
 */
#include "help_fixture.h"

#include "help/cv_search.h"
#include "help/cvhilfe.h"
#include "help/help_files.h"
#include "help/suchen_index.h"
#include "help/suchen_text.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace velmor::test {
namespace {

// Fills rows 1 to rows, with an empty table when rows is 0. Column 0 is the header, whose CV is
// padded to three digits (row 7 gives "007;2"). Column 1 is the title and column 2 the first text
// line, which the hit tests search.
void fill_explanations(ExplanationTable& t, int rows) {
    for (int r = 1; r <= rows; ++r) {
        t.set(r, 0, QStringLiteral("%1;2").arg(r, 3, 10, QLatin1Char('0')));
        t.set(r, 1, QStringLiteral("Title %1").arg(r));
        t.set(r, 2, QStringLiteral("Text of CV%1").arg(r));
    }
}

// Types -1, 0 and 6 are cut at 139 lines even with 200 rows, but 100 rows still give only 100.
// Types 7, 8, 57 and 80 list every filled row.
TEST(CvSearch, IndexLinesStopAt139ForTheOlderTypesAndAtTheFirstEmptyHeader) {
    ExplanationTable t;
    fill_explanations(t, 200);
    struct {
        int type, rows, lines;
    } cases[] = {{-1, 200, 139}, {0, 200, 139},  {6, 200, 139},  {6, 100, 100}, {7, 200, 200},
                 {8, 150, 150},  {80, 176, 176}, {57, 256, 256}, {7, 0, 0}};
    for (const auto& c : cases) {
        ExplanationTable table;
        fill_explanations(table, c.rows);
        // Each index line is the three-digit CV from the header, two spaces, then the title.
        const QStringList lines = index_lines(table, c.type);
        EXPECT_EQ(lines.size(), c.lines) << "type " << c.type << ", " << c.rows << " rows";
        if (!lines.isEmpty()) {
            EXPECT_EQ(lines.first(), "001  Title 1");
        }
    }
    // An emptied row 5 ends the list for type 7 after rows 1 to 4, though rows 6 to 200 stay
    // filled.
    t.clear_row(5);
    EXPECT_EQ(index_lines(t, 7).size(), 4);
}

// A companion's CV160 record keeps its own header ("CV16004"): its lines still name CV160.
TEST(CvSearch, TheCompanionRecordOfCv160IsNamedByItsCv) {
    ExplanationTable t;
    fill_explanations(t, 160);
    // The header differs from the "160;2" pattern, yet both the index line and the hit label still
    // show 160.
    t.set(160, 0, QStringLiteral("CV16002"));
    t.set(160, 1, QStringLiteral("CV160: Konfiguration"));
    const QStringList lines = index_lines(t, 7);
    ASSERT_EQ(lines.size(), 160);
    EXPECT_EQ(lines.last(), "160  CV160: Konfiguration");
    EXPECT_EQ(index_line_cv(lines.last()).value_or(0), 160);
    EXPECT_EQ(explanation_hits(t, QStringLiteral("Konfiguration")),
              (QStringList{" ", "CV 160", "CV160: Konfiguration"}));
}

// A pair yields 0 both when no number is read and when the number read is 0. The test therefore
// only shows that "005", "112" and "007" give their values, and that "1 2" or letters give none.
TEST(CvSearch, NumberOfAnIndexLine) {
    const std::pair<const char*, int> cases[] = {{"005  X", 5}, {"112  Y", 112}, {"007", 7},   {"000  Z", 0},
                                                 {"abc  W", 0}, {"", 0},         {"1 2  V", 0}};
    for (const auto& [line, cv] : cases)
        EXPECT_EQ(index_line_cv(QString::fromLatin1(line)).value_or(0), cv) << line;
}

TEST(CvSearch, HelpFileHitsUnderTheirSectionLabels) {
    // A line starting with "CV" in either case opens a section. Its first six characters become
    // the label put before that section's hits, as in "cv 29 ". A preface line before any heading
    // is listed without a label. The keyword matches regardless of case.
    const QStringList file{"Vorwort mit Adresse",
                           "CV 1   Erste Adresse",
                           "  lange Adresse in CV17",
                           "  nichts",
                           "cv 29  Konfiguration",
                           "  Adresse lang",
                           "  Richtung",
                           "CV 30  ohne Treffer",
                           "  nichts"};
    struct {
        const char* keyword;
        QStringList hits;
    } cases[] = {
        {"adresse",
         {"Vorwort mit Adresse", "CV 1  ", "CV 1   Erste Adresse", "  lange Adresse in CV17", "cv 29 ",
          "  Adresse lang"}},
        {"RICHTUNG", {"cv 29 ", "  Richtung"}},
        {"Treffer", {"CV 30 ", "CV 30  ohne Treffer"}},
        {"fehlt", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(help_file_hits(file, QString::fromLatin1(c.keyword)), c.hits) << c.keyword;
}

// Each row with a hit adds " ", the row label "CV 00r" and every matching title or text line. Row
// 2's column 5 is not searched because column 4 before it is empty.
TEST(CvSearch, ExplanationHitsGetABlankLineAndTheRowLabel) {
    ExplanationTable t;
    fill_explanations(t, 3);
    t.set(2, 3, QStringLiteral("more text"));
    t.set(2, 5, QStringLiteral("text after an empty line is not read"));
    EXPECT_EQ(explanation_hits(t, QStringLiteral("TEXT")),
              (QStringList{" ", "CV 001", "Text of CV1", " ", "CV 002", "Text of CV2", "more text", " ",
                           "CV 003", "Text of CV3"}));
    EXPECT_EQ(explanation_hits(t, QStringLiteral("title 2")), (QStringList{" ", "CV 002", "Title 2"}));
    // After row 2 is cleared, row 3 is not searched either, although its text contains "CV3".
    t.clear_row(2);
    EXPECT_EQ(explanation_hits(t, QStringLiteral("CV3")), QStringList());
}

// Only labels of the form "CV " plus a number give a CV. 256 and 000 give 0, as does a CV named
// inside running text.
TEST(CvSearch, ResultLinesLeadToTheirCv) {
    const std::pair<const char*, int> cases[] = {
        {"CV 029", 29},  {"CV 1  ", 1}, {"CV 29 ", 29}, {"CV 112", 112},
        {"CV 255", 255}, {"CV 256", 0}, {"CV 000", 0},  {"  in CV17 lesen", 0},
        {"Wert 5", 0},   {" ", 0},      {"", 0},        {"x-12", 0}};
    for (const auto& [line, cv] : cases)
        EXPECT_EQ(result_line_cv(QString::fromLatin1(line)).value_or(0), cv) << line;
}

// The result is the line's index, so CV 1 maps to 2, not to the "Fahrstufe  1" line. A range with
// no equals sign and a four-digit CV both give -1.
TEST(CvSearch, MainListLineByTheNumberBeforeTheEqualsSign) {
    const QStringList lines{
        "Fahrstufe  1 = 5", " ", "CV1  = 3", "CV29 = ", "CV70 - CV80 Fahrstufen", "CV112 = 4", "CV1234 = 1"};
    const std::pair<int, int> cases[] = {{1, 2}, {29, 3}, {112, 5}, {70, -1}, {80, -1}, {2, -1}, {1234, -1}};
    for (const auto& [cv, index] : cases)
        EXPECT_EQ(main_list_line_of(lines, cv), index) << "CV" << cv;
}

// A section runs from its "CV " heading up to the next one and takes lowercase "cv" lines as body.
// It is found wherever it stands in the file, and an absent CV gives an empty list.
TEST(CvSearch, HelpSectionOfACv) {
    const QStringList file{"Vorwort", "CV 1   Adresse", "  a", "cv klein bleibt", "CV 10  Zehn",
                           "  b",     "CV 7   Sieben",  "  c"};
    EXPECT_EQ(help_section(file, 1), (QStringList{"CV 1   Adresse", "  a", "cv klein bleibt"}));
    EXPECT_EQ(help_section(file, 10), (QStringList{"CV 10  Zehn", "  b"}));
    EXPECT_EQ(help_section(file, 7), (QStringList{"CV 7   Sieben", "  c"}));
    EXPECT_EQ(help_section(file, 3), QStringList());
}

// Every heading of the shipped help file is the first place the help window finds its CV, and no
// body line opens a section.
TEST(CvSearch, TheShippedHelpFileServesBothReaders) {
    const TextReadResult read = read_text_lines(qEnvironmentVariable("VELMOR_DATA_DIR") + "/" + kCvHelpFile);
    ASSERT_TRUE(read.ok) << read.error;
    int headings = 0;
    for (const QString& line : read.lines) {
        // Any line starting with "CV" in either case counts as a heading here. It must be
        // uppercase "CV " so that help_section's reader opens a section at it too.
        if (line.left(2).compare(QStringLiteral("CV"), Qt::CaseInsensitive) != 0) continue;
        ++headings;
        ASSERT_TRUE(line.startsWith(QStringLiteral("CV "))) << line;
        const auto cv = result_line_cv(line.left(6));
        ASSERT_TRUE(cv) << line;
        EXPECT_EQ(help_section(read.lines, *cv).value(0), line) << "CV" << *cv;
    }
    EXPECT_GT(headings, 100);
}

class SearchFormTest : public HelpTest {};

TEST_F(SearchFormTest, IndexClicksChooseCancelAndInformation) {
    fill_explanations(s.explanation_table, 150);
    // Type 4 is cut at 139 lines like the older types, though 150 rows are filled.
    s.link.decoder_type = 4;
    s.results.chosen_cv = 77;
    {
        Suchen_Index f(s);
        ASSERT_EQ(f.List1->count(), 139);
        EXPECT_EQ(f.windowTitle(), "c569");
        EXPECT_EQ(s.results.chosen_cv, 77) << "opening chooses nothing";
        // Selecting row 4 chooses CV 5 at once, taken from the line's "005".
        f.List1->setCurrentRow(4);
        EXPECT_EQ(s.results.chosen_cv, 5);
        prompts.expect_answer(Answer::Ok);
        f.Command2->click();
        EXPECT_EQ(prompts.messages(), QStringList{"m137"});
        // Cancel sets chosen_cv to -1 and rejects the dialog, while a double-click below accepts
        // it.
        f.Command1->click();
        EXPECT_EQ(s.results.chosen_cv, -1);
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    Suchen_Index f(s);
    f.List1->setCurrentRow(11);
    emit f.List1->itemDoubleClicked(f.List1->currentItem());
    EXPECT_EQ(s.results.chosen_cv, 12);
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(SearchFormTest, IndexPrintGoesOutWholeAndACancelledDialogPrintsNothing) {
    fill_explanations(s.explanation_table, 3);
    s.link.decoder_type = 7;
    Suchen_Index f(s);
    // With VELMOR_PRINT_PDF unset, printing asks the print dialog. Its refusal prints nothing and
    // shows no message.
    qunsetenv("VELMOR_PRINT_PDF"); // to a printer: the print dialog is asked
    prompts.expect_print(false);
    f.Command3->click();
    EXPECT_FALSE(printed());
    EXPECT_TRUE(prompts.messages().isEmpty());
    qputenv("VELMOR_PRINT_PDF", pdf.toLocal8Bit());
    f.Command3->click();
    // Printed lines are compared as read back from the PDF, with single spaces.
    EXPECT_EQ(printed_lines(), (QStringList{"001 Title 1", "002 Title 2", "003 Title 3"}));
    EXPECT_EQ(s.results.chosen_cv, 1) << "the first line counts as chosen after printing";
}

TEST_F(SearchFormTest, TextSearchListsHitsAndLeadsToTheCv) {
    write_file(kCvHelpFile,
               {"CV 1   Erste Adresse", "  Adresse kurz", "CV 29  Konfiguration", "  lange Adresse"});
    fill_explanations(s.explanation_table, 3);
    s.explanation_table.set(3, 2, QStringLiteral("Adresse drei"));
    std::vector<int> shown;
    Suchen_Text f(s, [&](int cv) { shown.push_back(cv); });
    EXPECT_EQ(f.windowTitle(), "c575");
    // With an empty keyword, the search lists nothing and shows no message.
    f.Command2->click(); // empty keyword: nothing
    EXPECT_EQ(f.List1->count(), 0);
    f.Text1->setText(QStringLiteral("adresse"));
    // Return in the keyword box searches like Command2.
    QTest::keyClick(f.Text1, Qt::Key_Return);
    QStringList items;
    for (int i = 0; i < f.List1->count(); ++i)
        items << f.List1->item(i)->text();
    // Help-file hits come first, then explanation hits. Row 3 matches only through the column 2
    // text set above.
    EXPECT_EQ(items, (QStringList{"CV 1  ", "CV 1   Erste Adresse", "  Adresse kurz", "CV 29 ",
                                  "  lange Adresse", " ", "CV 003", "Adresse drei"}));
    EXPECT_EQ(f.Text1->text(), "adresse");
    EXPECT_TRUE(f.Text1->isEnabled() && f.Command2->isEnabled());

    // A hit line ending in letters does nothing; a label leads to its CV and closes the search.
    f.List1->setCurrentRow(2);
    emit f.List1->itemClicked(f.List1->currentItem());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(f.result(), 0);
    // Row 6 is the label "CV 003", so the callback gets 3 and the form closes accepted.
    f.List1->setCurrentRow(6);
    emit f.List1->itemClicked(f.List1->currentItem());
    EXPECT_EQ(shown, std::vector<int>{3});
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(SearchFormTest, TextSearchWithoutHelpFileSaysSoAndStaysDisabled) {
    fill_explanations(s.explanation_table, 3);
    Suchen_Text f(s, {});
    f.Text1->setText(QStringLiteral("Text"));
    prompts.expect_answer(Answer::Ok);
    f.Command2->click();
    // A missing help file also stops the search of the explanation table. The keyword box then
    // shows text m442 and is disabled along with Command2.
    EXPECT_EQ(prompts.messages(), QStringList{"m1 CV_Hilfe.txt m2\r\n\r\n"});
    EXPECT_EQ(f.List1->count(), 0) << "the explanations are not searched either";
    EXPECT_EQ(f.Text1->text(), "m442");
    EXPECT_FALSE(f.Text1->isEnabled() || f.Command2->isEnabled());
    f.Command1->click();
    EXPECT_EQ(s.results.chosen_cv, -1);
}

TEST_F(SearchFormTest, TextSearchPrintsItsResults) {
    write_file(kCvHelpFile, {"CV 5   Fahrstufe", "  hoch"});
    // The callback fails the test if printing reports a list line as clicked.
    Suchen_Text f(s, [](int) { FAIL() << "printing is no click"; });
    f.Text1->setText(QStringLiteral("hoch"));
    f.Command2->click();
    f.Command3->click();
    EXPECT_EQ(printed_lines(), (QStringList{"CV 5", "hoch"}));
    EXPECT_EQ(f.List1->currentRow(), 0);
}

TEST_F(SearchFormTest, CvHelpWindowShowsTheSectionOfTheChosenAndTheTypedCv) {
    write_file(kCvHelpFile,
               {"CV 1   Adresse", "  kurz", "CV 7   Version", "  nur lesen", "cv klein", "CV 10  Zehn"});
    s.results.chosen_cv = 7;
    int cleared = 0;
    // The callback counts the Command1 clicks below, one call for each of the five typed entries.
    CVHILFE w(s, [&] { ++cleared; });
    auto shown = [&] {
        QStringList items;
        for (int i = 0; i < w.List1->count(); ++i)
            items << w.List1->item(i)->text();
        return items;
    };
    EXPECT_EQ(w.windowTitle(), "c101");
    EXPECT_EQ(w.Text1->text(), "7");
    EXPECT_EQ(shown(), (QStringList{"CV 7   Version", "  nur lesen", "cv klein"}));
    // "001" is read as 1, while "3" (no section), "x" and "" all leave the list empty.
    const std::pair<const char*, QStringList> typed[] = {
        {"001", {"CV 1   Adresse", "  kurz"}}, {"10", {"CV 10  Zehn"}}, {"3", {}}, {"x", {}}, {"", {}}};
    for (const auto& [text, section] : typed) {
        w.Text1->setText(QString::fromLatin1(text));
        w.Command1->click();
        EXPECT_EQ(shown(), section) << text;
    }
    EXPECT_EQ(cleared, 5);
    w.Text1->setText("1");
    w.Command1->click();
    w.Command3->click();
    // The section of CV 1 is printed, as the last click showed it.
    EXPECT_EQ(printed_lines(), (QStringList{"CV 1 Adresse", "kurz"}));
}

} // namespace
} // namespace velmor::test
