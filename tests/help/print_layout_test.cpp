// Printed pages line by line, empty lines included, and the print path with $VELMOR_PRINT_PDF set.
#include "help_fixture.h"

#include "help/help_files.h"
#include "help/line_printer.h"
#include "help/suchen_index.h"
#include "help/suchen_text.h"
#include "help/vehicle_cv_print.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>
#include <map>

namespace velmor::test {
namespace {

struct Word {
    QString text;
    double top = 0;
};

std::vector<Word> pdf_words(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000)) return {};
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\"[^>]*>([^<]*)</word>"));
    std::vector<Word> out;
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(2), m.captured(1).toDouble()});
    }
    return out;
}

// The first page of pdf as rows of the line printer in font: row k holds the words printed k lines
// below the top line (empty for an empty line), up to the last row with text.
QStringList printed_rows(const QString& pdf, const QFont& font) {
    // Where the first two lines of a page lie, from a page of two one-word lines.
    QTemporaryDir dir;
    const QString ruler = dir.filePath(QStringLiteral("ruler.pdf"));
    {
        LinePrinter p(font);
        p.printer().setOutputFormat(QPrinter::PdfFormat);
        p.printer().setOutputFileName(ruler);
        if (!p.begin()) return {QStringLiteral("<no ruler>")};
        p.print(QStringLiteral("X\r\nX"));
        p.end_doc();
    }
    const std::vector<Word> marks = pdf_words(ruler);
    if (marks.size() != 2) return {QStringLiteral("<no ruler>")};
    const double top = marks[0].top, pitch = marks[1].top - marks[0].top;
    std::map<int, QStringList> rows;
    for (const Word& w : pdf_words(pdf))
        rows[static_cast<int>(std::lround((w.top - top) / pitch))] << w.text;
    QStringList out;
    for (const auto& [row, words] : rows) {
        while (out.size() < row)
            out << QString();
        out << words.join(u' ');
    }
    return out;
}

using PrintLayoutTest = HelpTest;

TEST_F(PrintLayoutTest, SearchListsStartAfterFourLineAdvances) {
    for (int r = 1; r <= 2; ++r) {
        s.explanation_table.set(r, 0, QStringLiteral("00%1;2").arg(r));
        s.explanation_table.set(r, 1, QStringLiteral("Title%1").arg(r));
    }
    s.link.decoder_type = 7;
    Suchen_Index index(s);
    index.Command3->click();
    EXPECT_EQ(printed_rows(pdf, index.font()), (QStringList{"", "", "", "", "001 Title1", "002 Title2"}));

    write_file(kCvHelpFile, {"CV 5   Fahrstufe", "  hoch"});
    Suchen_Text text(s, {});
    text.Text1->setText(QStringLiteral("hoch"));
    text.Command2->click();
    text.Command3->click();
    EXPECT_EQ(printed_rows(pdf, text.font()), (QStringList{"", "", "", "", "CV 5", "hoch"}));
}

TEST_F(PrintLayoutTest, VehicleListFollowsItsHeadingAfterThreeEmptyLines) {
    for (int k = 1; k <= 2; ++k) {
        s.cv_table.set(k, 1, QString::number(k));
        s.cv_table.set(k, 2, QString::number(10 * k));
        s.cv_table.set(k, 4, QStringLiteral("Name%1").arg(k));
    }
    s.link.decoder_type = 7;
    prompts.expect_text(QStringLiteral("Lok"));
    mnu_FzCVdrucken_Click(s);
    EXPECT_EQ(printed_rows(pdf, QFont()),
              (QStringList{"Lok", "", "", "", "CV 1 Wert= 10 Name1", "CV 2 Wert= 20 Name2"}));
}

// Every job goes to the file named, without a dialog and without asking about the file of the
// job before; without the variable the print dialog is asked.
TEST_F(PrintLayoutTest, JobsGoToTheNamedPdfWithoutAsking) {
    EXPECT_EQ(print_lines(s, {QStringLiteral("first")}), PrintOutcome::Printed);
    EXPECT_EQ(printed_lines(), QStringList{"first"});
    EXPECT_EQ(print_lines(s, {QStringLiteral("second")}), PrintOutcome::Printed);
    EXPECT_EQ(printed_lines(), QStringList{"second"});
    EXPECT_TRUE(prompts.shown().empty());

    QFile::remove(pdf);
    qunsetenv("VELMOR_PRINT_PDF");
    prompts.expect_print(false);
    EXPECT_EQ(print_lines(s, {QStringLiteral("third")}), PrintOutcome::Cancelled);
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_FALSE(printed());
}

} // namespace
} // namespace velmor::test
