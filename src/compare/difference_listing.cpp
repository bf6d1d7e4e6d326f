/*
 * Builds the text lines of the comparison window. Each layout is a fixed row list, built anew on
 * every call. difference_lines walks it in order and compares column 2 of the two CV tables,
 * keeping a line only where the texts differ; a row with cv 0 gives a blank line instead.
 * two_column_line pads the left text until the caller's width function reaches kColumnTwips, and
 * closing_lines uses it for the identity pairs that follow the differences.
 */
#include "difference_listing.h"

#include <vector>

namespace velmor {

namespace {

// One row of a layout: a CV with its label, or (cv 0) the blank line after the speed steps.
struct LayoutRow {
    int cv = 0;
    QString label;
};

QString cv_label(int cv) {
    return QStringLiteral("CV%1 = ").arg(cv);
}

void add_cvs(std::vector<LayoutRow>& rows, int first, int last) {
    for (int cv = first; cv <= last; ++cv)
        rows.push_back({cv, cv_label(cv)});
}

// Speed step n is CV 98 - n, so step 1 is CV97 and step 28 is CV70; CV1, CV3, CV11 to CV69 and
// CV98 to CV139 follow the blank row, 131 CVs in all, and with_140_to_159 adds layout B's twenty.
std::vector<LayoutRow> vehicle_rows(bool with_140_to_159, const QString& step_word) {
    std::vector<LayoutRow> rows;
    for (int step = 1; step <= 28; ++step) {
        // Steps 14 to 20 have one blank before the bracket, the others two.
        const QString gap = step >= 14 && step <= 20 ? QStringLiteral(" ") : QStringLiteral("  ");
        const int cv = 98 - step;
        // Example: step 14 gives step_word + "  14 (CV84) = ", step 5 gives step_word + "  5
        // (CV93) = ".
        rows.push_back({cv, step_word + QStringLiteral("  %1%2(CV%3) = ").arg(step).arg(gap).arg(cv)});
    }
    rows.push_back({0, QString()});
    add_cvs(rows, 1, 1);
    add_cvs(rows, 3, 3);
    add_cvs(rows, 11, 69);
    add_cvs(rows, 98, 139);
    if (with_140_to_159) add_cvs(rows, 140, 159);
    return rows;
}

std::vector<LayoutRow> module_rows() {
    std::vector<LayoutRow> rows;
    // The ranges total 146 CVs (1, 5, 2, 1, 63, 13, 8, 16 and 37), in ascending order with gaps
    // such as CV16 and CV19 to CV21 left out.
    const int ranges[][2] = {{1, 1},    {11, 15},   {17, 18},   {22, 22},  {29, 91},
                             {96, 108}, {111, 118}, {120, 135}, {140, 176}};
    for (const auto& r : ranges)
        add_cvs(rows, r[0], r[1]);
    return rows;
}

} // namespace

QString two_column_line(const QString& left, const QString& right, const TextWidth& width) {
    QString line = left;
    // Padding goes one blank at a time; a left text already as wide as the column gets none, and
    // right follows it directly.
    while (width(line) < kColumnTwips)
        line += u' ';
    return line + right;
}

std::optional<QString> difference_line(const QString& label, const QString& left, const QString& right,
                                       const TextWidth& width) {
    // Texts are compared exactly, so "5" against "05" still gives a line.
    if (left == right) return std::nullopt;
    return two_column_line(label + left, right, width);
}

DifferenceLayout layout_of_list_type(int decoder_type) {
    // Example: type 7 gives B, 81 gives Module, and 3 or any unknown type gives A.
    if (decoder_type == 7 || decoder_type == 8) return DifferenceLayout::B;
    if (decoder_type == 80 || decoder_type == 81) return DifferenceLayout::Module;
    return DifferenceLayout::A;
}

QStringList difference_lines(DifferenceLayout layout, const CvTable& left, const CvTable& right,
                             const QString& step_word, const TextWidth& width) {
    const std::vector<LayoutRow> rows = layout == DifferenceLayout::Module
                                            ? module_rows()
                                            : vehicle_rows(layout == DifferenceLayout::B, step_word);
    QStringList lines;
    for (const LayoutRow& row : rows) {
        if (row.cv == 0) {
            // The separator is a single blank rather than an empty string.
            lines << QStringLiteral(" ");
            continue;
        }
        if (const auto line = difference_line(row.label, left.cell(row.cv, 2), right.cell(row.cv, 2), width))
            lines << *line;
    }
    return lines;
}

std::optional<QString> compared_model_name(int decoder_type) {
    switch (decoder_type) {
    case 0:
        return QStringLiteral("VM04");
    case 5:
    case 6:
    case 7:
    case 8:
        // The type becomes the digit, so 6 gives "VM06"; type 0 gets "VM04" above instead.
        return QStringLiteral("VM0%1").arg(decoder_type);
    default:
        return std::nullopt;
    }
}

QStringList closing_lines(const QString& title, const IdentitySide& left, const IdentitySide& right,
                          const TextWidth& width) {
    auto pair = [&width](const QString& a, const QString& b) { return two_column_line(a, b, width); };
    auto chip = [](const IdentitySide& side) {
        // A side without a chip value shows an empty cell in the chip line.
        if (!side.chip_is_328) return QString();
        return *side.chip_is_328 ? QStringLiteral("ATmega328") : QStringLiteral("ATmega168");
    };
    QStringList lines{QString(),
                      title,
                      pair(left.line1, right.line1),
                      QString(),
                      pair(left.line2, right.line2),
                      pair(left.line3, right.line3),
                      pair(left.line4, right.line4),
                      pair(left.stamp, right.stamp)};
    // The chip line appears when either side names a chip, and the model line only when the left
    // side has a model; a right side without one then shows empty.
    if (left.chip_is_328 || right.chip_is_328) lines << pair(chip(left), chip(right));
    if (left.model) lines << pair(*left.model, right.model.value_or(QString()));
    return lines;
}

} // namespace velmor
