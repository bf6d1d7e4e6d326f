#include "frame/explanation_format.h"
#include "platform/text_file.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmor {
namespace {

// Row r as "header/line1/line2..." up to its last non-empty line.
QString row_text(const ExplanationTable& t, int row) {
    int last = ExplanationTable::kLines - 1;
    while (last > 0 && t.line(row, last).isEmpty())
        --last;
    QStringList parts;
    for (int i = 0; i <= last; ++i)
        parts << t.line(row, i);
    return parts.join(u'/');
}

// One table case holds the input lines, the reader options, the expected error and the expected
// text of rows 1 upward; rows past that list must stay empty.
struct BlockCase {
    const char* name;
    QStringList lines;
    ExplanationOptions options;
    ExplanationReadError error;
    QStringList rows; // expected rows 1, 2, ...
};

class ExplanationBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ExplanationBlocks, FillRows) {
    const BlockCase& c = GetParam();
    ExplanationTable t;
    const auto r = read_explanation_lines(c.lines, t, c.options);
    EXPECT_EQ(r.error, c.error) << c.name;
    // The reported block count equals the number of expected rows in every case. This includes the
    // partly read block in the Truncated case and the row an empty line takes in read-all mode.
    EXPECT_EQ(r.blocks, c.rows.size()) << c.name;
    for (int i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(row_text(t, i + 1), c.rows[i]) << c.name << " row " << i + 1;
    // The row after the last expected one must be empty, so a reader that runs past its stop point
    // is caught.
    EXPECT_EQ(row_text(t, c.rows.size() + 1), QString()) << c.name;
    EXPECT_EQ(row_text(t, 0), QString()) << "row 0 is never written";
}

// In read-all mode an empty line between blocks takes a row of its own instead of being skipped.
ExplanationOptions own_rows() {
    ExplanationOptions o;
    o.empty_line_takes_row = true;
    return o;
}

// Cases are named by index because the descriptive names contain spaces and punctuation, which
// gtest does not allow in test names.
INSTANTIATE_TEST_SUITE_P(Table, ExplanationBlocks,
                         ::testing::Values(BlockCase{"two blocks",
                                                     {"001;2", "Title", "a;$b", "002;1", "T2"},
                                                     {},
                                                     ExplanationReadError::None,
                                                     {"001;2/Title/a;$b", "002;1/T2"}},
                                           BlockCase{"empty lines between blocks are skipped",
                                                     {"001;1", "T1", "", "", "002;1", "T2"},
                                                     {},
                                                     ExplanationReadError::None,
                                                     {"001;1/T1", "002;1/T2"}},
                                           BlockCase{"read-all: an empty line takes a row",
                                                     {"001;1", "T1", "", "002;1", "T2"},
                                                     own_rows(),
                                                     ExplanationReadError::None,
                                                     {"001;1/T1", "", "002;1/T2"}},
                                           BlockCase{"count 0 and below: header only",
                                                     {"001;0", "002;-3", "003;1", "T3"},
                                                     {},
                                                     ExplanationReadError::None,
                                                     {"001;0", "002;-3", "003;1/T3"}},
                                           BlockCase{"empty text lines inside a block are kept",
                                                     {"001;3", "", "b", "c"},
                                                     {},
                                                     ExplanationReadError::None,
                                                     {"001;3//b/c"}},
                                           BlockCase{"count with blanks and decimals",
                                                     {"001; 2.9", "a", "b"},
                                                     {},
                                                     ExplanationReadError::None,
                                                     {"001; 2.9/a/b"}},
                                           BlockCase{"non-numeric header stops, earlier blocks kept",
                                                     {"001;1", "T1", "xyz;abc", "T2"},
                                                     {},
                                                     ExplanationReadError::BadHeader,
                                                     {"001;1/T1"}},
                                           BlockCase{"short header stops",
                                                     {"001;1", "T1", "01", "T2"},
                                                     {},
                                                     ExplanationReadError::BadHeader,
                                                     {"001;1/T1"}},
                                           BlockCase{"file ends inside a block",
                                                     {"001;3", "a", "b"},
                                                     {},
                                                     ExplanationReadError::Truncated,
                                                     {"001;3/a/b"}}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(ExplanationBlocks, LimitsOfTheTable) {
    QStringList long_block{QStringLiteral("001;75")};
    for (int i = 1; i <= 75; ++i)
        long_block << QStringLiteral("l%1").arg(i);
    long_block << QStringLiteral("002;1") << QStringLiteral("T2");
    ExplanationTable t;
    auto r = read_explanation_lines(long_block, t);
    EXPECT_EQ(r.error, ExplanationReadError::BlockTooLong);
    EXPECT_EQ(r.blocks, 1);
    EXPECT_EQ(t.line(1, 70), "l70");
    EXPECT_TRUE(t.line(2, 0).isEmpty());

    // 300 one-line blocks are given to a table that takes 256. The reader stops with
    // TooManyBlocks, and block 256 is the last one stored.
    QStringList many;
    for (int b = 1; b <= 300; ++b)
        many << QStringLiteral("%1;1").arg(b, 3, 10, QLatin1Char('0')) << QStringLiteral("T%1").arg(b);
    ExplanationTable t2;
    r = read_explanation_lines(many, t2);
    EXPECT_EQ(r.error, ExplanationReadError::TooManyBlocks);
    EXPECT_EQ(r.blocks, 256);
    EXPECT_EQ(t2.line(256, 1), "T256");
}

TEST(ExplanationBlocks, AShorterBlockDoesNotShowTheTailOfAnOlderOne) {
    ExplanationTable t;
    read_explanation_lines({"001;5", "a", "b", "c", "d", "e", "002;1", "x"}, t);
    read_explanation_lines({"001;3", "A", "B", "C"}, t);
    EXPECT_EQ(row_text(t, 1), "001;3/A/B/C");
    EXPECT_EQ(row_text(t, 2), "002;1/x") << "rows the new file does not reach keep their block";
}

TEST(ExplanationBlocks, FileReaderFindsTheNameAndReportsAMissingFile) {
    QTemporaryDir dir;
    // The file is written as cv_exp.TXT and opened as CV_exp.txt, so the reader must find it
    // whatever the letter case. A failed open reports NotOpened and leaves the table as it was.
    ASSERT_TRUE(write_text_lines(dir.path() + "/cv_exp.TXT", {"001;1", "Titel"}).ok);
    ExplanationTable t;
    EXPECT_TRUE(read_explanation_file(dir.path() + "/CV_exp.txt", t).ok());
    EXPECT_EQ(t.line(1, 1), "Titel");
    const auto missing = read_explanation_file(dir.path() + "/none.txt", t);
    EXPECT_EQ(missing.error, ExplanationReadError::NotOpened);
    EXPECT_EQ(t.line(1, 1), "Titel");
}

} // namespace
} // namespace velmor
