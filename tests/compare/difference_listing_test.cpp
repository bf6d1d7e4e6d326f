// The lines of the comparison window: one CV's line, the three row orders and the closing lines.
#include "compare_fixture.h"

#include <set>

using namespace velmor;
using namespace velmor::test;

namespace {

struct LineCase {
    const char* label;
    const char* left;
    const char* right;
    std::optional<QString> line;
};

// Tables that differ in exactly the given CVs (left "L<cv>", right "R<cv>"); other CVs hold
// the same text on both sides, rows 0 to 256.
std::pair<CvTable, CvTable> tables_differing_in(const std::set<int>& cvs) {
    // Both tables cover CVs 0 to 256 in column 2. A CV in the set gets "L<cv>" on the left and
    // "R<cv>" on the right. Every other CV gets its own number on both sides. For example, with
    // {70}, row 70 holds "L70" against "R70", and row 71 holds "71" on both sides.
    CvTable left, right;
    for (int cv = 0; cv <= 256; ++cv) {
        const bool differs = cvs.contains(cv);
        left.set(cv, 2, differs ? QStringLiteral("L%1").arg(cv) : QString::number(cv));
        right.set(cv, 2, differs ? QStringLiteral("R%1").arg(cv) : QString::number(cv));
    }
    return {left, right};
}

// Builds both tables for the set and returns the window's lines for the layout. "Fahrstufe" is the
// label for speed-step lines, and char_width does the measuring.
QStringList listed(DifferenceLayout layout, const std::set<int>& cvs) {
    const auto [left, right] = tables_differing_in(cvs);
    return difference_lines(layout, left, right, QStringLiteral("Fahrstufe"), char_width);
}

// Expected line for a differing plain CV: the label and left text, then the right text at the
// column. For example, cv_line(29) is col("CV29 = L29", "R29").
QString cv_line(int cv) {
    return col(QStringLiteral("CV%1 = L%1").arg(cv), QStringLiteral("R%1").arg(cv));
}

// Lines for CVs first to last inclusive. The list is empty if first is greater than last.
QStringList cv_lines(int first, int last) {
    QStringList out;
    for (int cv = first; cv <= last; ++cv)
        out << cv_line(cv);
    return out;
}

// Every CV from 0 to 256, so that each layout lists all the CVs it compares and no others.
std::set<int> all_cvs() {
    std::set<int> cvs;
    for (int cv = 0; cv <= 256; ++cv)
        cvs.insert(cv);
    return cvs;
}

} // namespace

// Equal texts give no line, and inequality is exact text inequality: a leading zero, a trailing
// blank or a change of case all count. An empty right side gives the one-argument col form.
TEST(DifferenceLine, ComparesTextExactlyAndFillsToTheColumn) {
    const QString long_label(30, u'x');
    const LineCase cases[] = {
        {"CV1 = ", "5", "5", std::nullopt},
        {"CV1 = ", "", "", std::nullopt},
        {"CV1 = ", "5", "05", col("CV1 = 5", "05")},
        {"CV1 = ", "5", "5 ", col("CV1 = 5", "5 ")},
        {"CV1 = ", "a", "A", col("CV1 = a", "A")},
        {"CV1 = ", "", "7", col("CV1 = ", "7")},
        {"CV1 = ", "7", "", col("CV1 = 7")},
        // Already as wide as the column: no blank at all.
        {"CV1 = ", "123456789012345678", "9", QStringLiteral("CV1 = 1234567890123456789")},
        {"", "", "x", col("", "x")},
    };
    for (const LineCase& c : cases) {
        // Prints the label, left and right joined by "|" so a failing row can be told apart.
        SCOPED_TRACE(QStringLiteral("%1|%2|%3").arg(c.label, c.left, c.right).toStdString());
        EXPECT_EQ(difference_line(c.label, c.left, c.right, char_width), c.line);
    }
    // A 30-character label is already past the column, so both values are appended with no blank
    // at all.
    EXPECT_EQ(*difference_line(long_label, "1", "2", char_width), long_label + "12");
}

TEST(DifferenceListing, RowsAndOrderOfEachLayout) {
    using L = DifferenceLayout;
    // Layouts A and B always end their speed-step part with this one-blank line, even when nothing
    // differs. Module lists no separator.
    const QString sep = QStringLiteral(" ");
    struct Case {
        const char* what;
        L layout;
        std::set<int> cvs;
        QStringList lines;
    };
    // In layout A a speed-step CV maps to step 98 minus the CV: CV70 is step 28, CV85 is step 13
    // and CV84 is step 14. Steps are listed by step number, so by falling CV, and they come before
    // the separator. Plain CVs come after it, by rising CV. Steps 14 to 20 have one blank before
    // the bracket; other steps have two.
    const Case cases[] = {
        {"A, nothing differs", L::A, {}, {sep}},
        {"B, nothing differs", L::B, {}, {sep}},
        {"module, nothing differs", L::Module, {}, {}},
        {"A, step 28 before the separator", L::A, {70}, {col("Fahrstufe  28  (CV70) = L70", "R70"), sep}},
        {"A, CV1 after it", L::A, {1}, {sep, cv_line(1)}},
        {"A, CV98 and CV99 between CV69 and CV100",
         L::A,
         {100, 99, 98, 69},
         {sep, cv_line(69), cv_line(98), cv_line(99), cv_line(100)}},
        {"A, one blank before the bracket for steps 14 to 20",
         L::A,
         {85, 84, 78, 77},
         {col("Fahrstufe  13  (CV85) = L85", "R85"), col("Fahrstufe  14 (CV84) = L84", "R84"),
          col("Fahrstufe  20 (CV78) = L78", "R78"), col("Fahrstufe  21  (CV77) = L77", "R77"), sep}},
        {"A, CVs it does not compare", L::A, {0, 2, 4, 10, 140, 159, 256}, {sep}},
        {"B, CV150 alone", L::B, {150}, {sep, cv_line(150)}},
        {"B, CV139 to CV160",
         L::B,
         {139, 140, 150, 159, 160, 161},
         {sep, cv_line(139), cv_line(140), cv_line(150), cv_line(159)}},
        {"module, CVs it does not compare",
         L::Module,
         {2, 10, 16, 19, 28, 92, 95, 109, 110, 119, 136, 139, 177},
         {}},
        {"module, neighbours across gaps",
         L::Module,
         {91, 96, 135, 140},
         {cv_line(91), cv_line(96), cv_line(135), cv_line(140)}},
        {"module, first and last", L::Module, {1, 176}, {cv_line(1), cv_line(176)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listed(c.layout, c.cvs), c.lines);
    }
}

TEST(DifferenceListing, EveryLayoutComparesItsCvsOnce) {
    // With every CV differing, A lists 103 plain CVs (1, 3, 11 to 69 and 98 to 139) after the 28
    // steps for CVs 70 to 97.
    QStringList a_cvs = cv_lines(1, 1) + cv_lines(3, 3) + cv_lines(11, 69) + cv_lines(98, 139);
    QStringList a = listed(DifferenceLayout::A, all_cvs());
    // 131 CVs, 28 of them speed steps, and the separator.
    EXPECT_EQ(a.size(), 131 + 1);
    // Index 28 is the separator, so the plain CVs start at index 29.
    EXPECT_EQ(a.mid(29), a_cvs);
    EXPECT_EQ(a[28], " ");
    EXPECT_EQ(a[0], col("Fahrstufe  1  (CV97) = L97", "R97"));

    const QStringList b = listed(DifferenceLayout::B, all_cvs());
    // B is A's list unchanged, followed by CVs 140 to 159.
    EXPECT_EQ(b.mid(0, a.size()), a);
    EXPECT_EQ(b.mid(a.size()), cv_lines(140, 159));

    const QStringList module = listed(DifferenceLayout::Module, all_cvs());
    // Module has no step lines and no separator. It lists only these ranges, with gaps at 2 to 10,
    // 16, 19 to 21, 23 to 28, 92 to 95, 109, 110, 119, 136 to 139 and above 176.
    EXPECT_EQ(module, cv_lines(1, 1) + cv_lines(11, 15) + cv_lines(17, 18) + cv_lines(22, 22) +
                          cv_lines(29, 91) + cv_lines(96, 108) + cv_lines(111, 118) + cv_lines(120, 135) +
                          cv_lines(140, 176));
}

TEST(DifferenceListing, LayoutFollowsTheListType) {
    // List types 7 and 8 give B, and 80 and 81 give Module. Every other value tried, including 57
    // and -1, falls back to A.
    const std::pair<int, DifferenceLayout> cases[] = {
        {0, DifferenceLayout::A},       {4, DifferenceLayout::A},  {6, DifferenceLayout::A},
        {7, DifferenceLayout::B},       {8, DifferenceLayout::B},  {80, DifferenceLayout::Module},
        {81, DifferenceLayout::Module}, {57, DifferenceLayout::A}, {-1, DifferenceLayout::A},
    };
    for (const auto& [type, layout] : cases)
        EXPECT_EQ(layout_of_list_type(type), layout) << type;
}

TEST(ClosingLines, PairsShownEqualOrNotChipAndModelByTheirSides) {
    IdentitySide left{"1", "Firmware 3", "Kunde", "VM-0815", "C 15.März.2021 #12  34", true, "VM07"};
    IdentitySide right = left;
    // The first eight lines are always present: an empty line, the heading, the first identity
    // field, another empty line, then the other four fields side by side.
    const QStringList common{QString(),
                             "Kalibrierung",
                             col("1", "1"),
                             QString(),
                             col("Firmware 3", "Firmware 3"),
                             col("Kunde", "Kunde"),
                             col("VM-0815", "VM-0815"),
                             col("C 15.März.2021 #12  34", "C 15.März.2021 #12  34")};
    EXPECT_EQ(closing_lines("Kalibrierung", left, right, char_width),
              (common + QStringList{col("ATmega328", "ATmega328"), col("VM07", "VM07")}));

    // The chip line shows ATmega328 or ATmega168 per side from chip_is_328. A right side without a
    // model leaves the model line in the one-argument form.
    right.chip_is_328 = false;
    right.model = std::nullopt;
    EXPECT_EQ(closing_lines("Kalibrierung", left, right, char_width).mid(8),
              (QStringList{col("ATmega328", "ATmega168"), col("VM07")}));

    // A side without chip or model: the chip line shows the other side's, no model line without
    // a model on the left.
    const IdentitySide none;
    EXPECT_EQ(closing_lines("K", none, left, char_width).mid(8), QStringList{col("", "ATmega328")});
    // With neither side having a model or chip, only the eight common lines remain.
    EXPECT_EQ(closing_lines("K", none, none, char_width).size(), 8);

    // Types 0 and 5 to 8 name a model. Types 1, 4, 57 and 80 give none.
    const std::pair<int, std::optional<QString>> models[] = {
        {0, "VM04"}, {1, std::nullopt}, {4, std::nullopt},  {5, "VM05"},        {6, "VM06"},
        {7, "VM07"}, {8, "VM08"},       {57, std::nullopt}, {80, std::nullopt},
    };
    for (const auto& [type, model] : models)
        EXPECT_EQ(compared_model_name(type), model) << type;
}
