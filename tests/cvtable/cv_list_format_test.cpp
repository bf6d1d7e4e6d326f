/*
 * Tests for reading CV lists into a table. store_cv_line splits one ';'-separated line over
 * columns 1 to 16 of a row, with rules for a final ';', lines without ';', extra fields and the
 * '$' in a ';'-terminated field, which becomes CR LF. Its options can keep column 2 or turn an
 * empty column 2 into "0". load_cv_list puts each line into the line buffer and each line after
 * the first into table rows, keeping the header out and stopping at the limits. read_cv_list_file
 * finds a file whatever the case of its name, and cannot_open_text builds the not-found message
 * from a text table.
 */
#include "frame/cv_list_format.h"
#include "platform/text_file.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmor {
namespace {

// What the first '$' of a ';'-terminated field turns into.
const QString kCrLf = QStringLiteral("\r\n");

// Columns 1..16 of a row as one text, "|" between them.
QString row_text(const CvTable& t, int row) {
    QStringList cols;
    for (int c = 1; c <= 16; ++c)
        cols << t.cell(row, c);
    return cols.join(u'|');
}

// Marks every column with "o<c>" so the columns a line leaves alone can be seen in the result.
void prefill(CvTable& t, int row) {
    for (int c = 1; c <= 16; ++c)
        t.set(row, c, QStringLiteral("o%1").arg(c));
}

struct LineCase {
    const char* name;
    QString line;
    CvListOptions options;
    QString expected; // columns 1..16 after storing over "o1".."o16"
};

class CvLineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(CvLineRules, FillsColumns) {
    const LineCase& c = GetParam();
    CvTable t;
    prefill(t, 7);
    store_cv_line(t, 7, c.line, c.options);
    EXPECT_EQ(row_text(t, 7), c.expected) << c.name;
    EXPECT_EQ(t.cell(7, 0), QString()) << "column 0 is never written";
}

// Options that keep the old column 2 and write "0" into an empty column 2.
CvListOptions keep2() {
    CvListOptions o;
    o.keep_column_2 = true;
    o.empty_column_2_as_zero = true;
    return o;
}

const QString kOld13to16 = QStringLiteral("o13|o14|o15|o16");

// In the "$" case the ';'-terminated field "a$b$c" becomes "a", CR LF, "b$c", while the same text
// as the last field stays whole. A final ';' empties only the column after it. Fields beyond 16
// are dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, CvLineRules,
    ::testing::Values(
        LineCase{"three fields", "1;3;Name", {}, "1|3|Name|o4|o5|o6|o7|o8|o9|o10|o11|o12|" + kOld13to16},
        LineCase{"empty fields", "1;;;x", {}, "1|||x|o5|o6|o7|o8|o9|o10|o11|o12|" + kOld13to16},
        LineCase{"final ; empties the next column",
                 "1;2;",
                 {},
                 "1|2||o4|o5|o6|o7|o8|o9|o10|o11|o12|" + kOld13to16},
        LineCase{"14 fields and a final ; empty 15, keep 16",
                 "a;b;c;d;e;f;g;h;i;j;k;l;m;n;",
                 {},
                 "a|b|c|d|e|f|g|h|i|j|k|l|m|n||o16"},
        LineCase{"no ; goes to column 1 whole, $ kept",
                 "a$b$c",
                 {},
                 "a$b$c|o2|o3|o4|o5|o6|o7|o8|o9|o10|o11|o12|" + kOld13to16},
        LineCase{"$ only first in a ;-terminated field, last field unchanged",
                 "1;a$b$c;a$b$c",
                 {},
                 "1|a" + kCrLf + "b$c|a$b$c|o4|o5|o6|o7|o8|o9|o10|o11|o12|" + kOld13to16},
        LineCase{
            "empty line empties column 1 only", "", {}, "|o2|o3|o4|o5|o6|o7|o8|o9|o10|o11|o12|" + kOld13to16},
        LineCase{"more than 16 fields: the rest is dropped",
                 "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18",
                 {},
                 "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16"},
        LineCase{"16th field as last field keeps its $",
                 "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;x$y",
                 {},
                 "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|x$y"},
        LineCase{"keep column 2: ;-terminated value dropped", "1;999;3;Name;X", keep2(),
                 "1|o2|3|Name|X|o6|o7|o8|o9|o10|o11|o12|" + kOld13to16},
        LineCase{"keep column 2: a last field 2 is stored", "7;8", keep2(),
                 "7|8|o3|o4|o5|o6|o7|o8|o9|o10|o11|o12|" + kOld13to16},
        LineCase{"keep column 2: no ; replaces column 1", "whole", keep2(),
                 "whole|o2|o3|o4|o5|o6|o7|o8|o9|o10|o11|o12|" + kOld13to16}),
    [](const auto& info) { return std::to_string(info.index); });

// A kept column 2 still gets the '$' rule: "a$b$c" becomes "a", CR LF, "b$c". Row 4 has no column
// 2, so it becomes "0".
TEST(CvLineRules, KeptColumnTwoStillGetsTheDollarRuleAndEmptyBecomesZero) {
    CvTable t;
    t.set(3, 2, QStringLiteral("a$b$c"));
    store_cv_line(t, 3, QStringLiteral("3;9;x"), keep2());
    EXPECT_EQ(t.cell(3, 2), "a" + kCrLf + "b$c");
    store_cv_line(t, 4, QStringLiteral("4;9;x"), keep2());
    EXPECT_EQ(t.cell(4, 2), "0");
}

TEST(CvListLoad, HeaderNeverReachesTheTableAndCountsFollowTheFile) {
    ListFiles f;
    CvTable t;
    const auto load =
        load_cv_list({QStringLiteral("Head;er$x;"), QStringLiteral("1;10;20"), QStringLiteral("2;11")}, f, t);
    // All three lines are stored, but line_count counts only the lines after the header: 2 here, 0
    // for a header alone, and -1 for no lines.
    EXPECT_EQ(load.lines_stored, 3);
    EXPECT_EQ(f.line_count, 2);
    // The header is kept unchanged at buffer index 1, and the data rows start at row 1. Row 0
    // stays empty.
    EXPECT_EQ(f.line_buffer[1], "Head;er$x;");
    EXPECT_EQ(t.cell(1, 1), "1");
    EXPECT_EQ(t.cell(2, 2), "11");
    for (int c = 0; c <= 16; ++c)
        EXPECT_TRUE(t.cell(0, c).isEmpty());

    ListFiles only_header;
    load_cv_list({QStringLiteral("H")}, only_header, t);
    EXPECT_EQ(only_header.line_count, 0);
    ListFiles empty;
    load_cv_list({}, empty, t);
    EXPECT_EQ(empty.line_count, -1);
}

TEST(CvListLoad, ShorterListLeavesTheLaterRowsOfTheLongerOne) {
    ListFiles f;
    CvTable t;
    QStringList standard{QStringLiteral("std")}, preset{QStringLiteral("preset")};
    for (int cv = 1; cv <= 200; ++cv)
        standard << QStringLiteral("%1;s%1").arg(cv);
    for (int cv = 1; cv <= 100; ++cv)
        preset << QStringLiteral("%1;p%1").arg(cv);
    // The second, shorter load overwrites rows 1 to 100 only. Rows 101 to 200 keep the first
    // file's values, while line_count follows the latest file.
    load_cv_list(standard, f, t);
    load_cv_list(preset, f, t);
    EXPECT_EQ(f.line_count, 100);
    EXPECT_EQ(t.cell(100, 2), "p100");
    EXPECT_EQ(t.cell(101, 2), "s101");
    EXPECT_EQ(t.cell(200, 2), "s200");
}

TEST(CvListLoad, TooLongFilesStopAtTheTablesLimits) {
    ListFiles f;
    CvTable t;
    QStringList lines{QStringLiteral("H")};
    for (int k = 1; k <= 700; ++k)
        lines << QStringLiteral("%1;v%1").arg(k);
    // Of 701 lines, 550 are stored: the header at index 1, then data lines up to "549;v549" at
    // index 550. Table rows stop at 256.
    const auto load = load_cv_list(lines, f, t);
    EXPECT_EQ(load.lines_stored, 550);
    EXPECT_EQ(load.rows, 256);
    EXPECT_EQ(f.line_count, 549);
    EXPECT_EQ(f.line_buffer[550], "549;v549");
    EXPECT_EQ(t.cell(256, 2), "v256");
}

TEST(CvListLoad, ReaderOptions) {
    QStringList lines{QStringLiteral("H"), QStringLiteral("1;5"), QStringLiteral("2;6"),
                      QStringLiteral("Ende CV"), QStringLiteral("footer;x")};
    {
        ListFiles f;
        CvTable t;
        t.set(50, 4, QStringLiteral("old"));
        CvListOptions o;
        // Emptying the table first clears row 50. Stopping at "Ende CV" ends both the rows and
        // line_count at 2, though the footer line is still kept in the buffer.
        o.clear_table_first = true;
        o.stop_at_ende_cv = true;
        const auto load = load_cv_list(lines, f, t, o);
        EXPECT_EQ(f.line_count, 2);
        EXPECT_EQ(load.rows, 2);
        EXPECT_EQ(f.line_buffer[5], "footer;x") << "the footer stays in the buffer";
        EXPECT_TRUE(t.cell(3, 1).isEmpty()) << "no row from the footer";
        EXPECT_TRUE(t.cell(50, 4).isEmpty()) << "table emptied first";
    }
    {
        ListFiles f;
        CvTable t;
        CvListOptions o;
        // Counting the header line makes line_count 3 for three lines, while only the two data
        // lines become rows.
        o.count_header_line = true;
        const auto load = load_cv_list(lines.mid(0, 3), f, t, o);
        EXPECT_EQ(f.line_count, 3);
        EXPECT_EQ(load.rows, 2);
    }
}

TEST(CvListFile, FindsTheNameWithoutRegardToCaseAndReportsAMissingFile) {
    QTemporaryDir dir;
    // The file is written with a lower-case name and opened with a differently cased one; it is
    // still found.
    ASSERT_TRUE(write_text_lines(dir.path() + "/cv_standart172.txt", {"H", "1;42"}).ok);
    ListFiles f;
    CvTable t;
    const auto r = read_cv_list_file(dir.path() + "/CV_Standart172.txt", f, t);
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(t.cell(1, 2), "42");

    t.set(1, 2, QStringLiteral("kept"));
    // A missing file reports opened as false with an error text, and leaves the table as it was.
    const auto missing = read_cv_list_file(dir.path() + "/nothing.txt", f, t);
    EXPECT_FALSE(missing.opened);
    EXPECT_FALSE(missing.error.isEmpty());
    EXPECT_EQ(t.cell(1, 2), "kept");
}

TEST(CvListFile, CannotOpenText) {
    TextTable texts(1000);
    // Each entry begins with its four-digit number, and only the text after it is used. The
    // message is entry 1, the path and entry 2 joined by blanks. By default two CR LF follow it;
    // passing false leaves them off.
    texts.set_entry(1, QStringLiteral("0001Datei"));
    texts.set_entry(2, QStringLiteral("0002nicht gefunden"));
    EXPECT_EQ(cannot_open_text(texts, "/p/x.txt"), "Datei /p/x.txt nicht gefunden" + kCrLf + kCrLf);
    EXPECT_EQ(cannot_open_text(texts, "/p/x.txt", false), "Datei /p/x.txt nicht gefunden");
}

} // namespace
} // namespace velmor
