#pragma once
#include "frame/session.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The lines of the comparison window: a label and two values in two columns, the right column
// starting where the text measures 2400 twips in the window's font.
namespace velmor {

// Width of a text in the comparison window's font, in twips.
using TextWidth = std::function<int(const QString&)>;

constexpr int kColumnTwips = 2400;

// left, then single blanks while the text measures less than the column, then right.
QString two_column_line(const QString& left, const QString& right, const TextWidth& width);

// The line of one CV: nothing when the two values are equal as text (exactly, case included).
std::optional<QString> difference_line(const QString& label, const QString& left, const QString& right,
                                       const TextWidth& width);

// The row orders of the listings: A for decoder types 0 to 6 (131 CVs), B for types 7 and 8
// (A and CV140 to CV159), Module for the ZR module (146 CVs).
enum class DifferenceLayout { A, B, Module };

// The layout of a list of this decoder type: 7 and 8 B, the ZR module's types Module, every
// other type A.
DifferenceLayout layout_of_list_type(int decoder_type);

// The difference lines of two CV tables (column 2, left against right) in the layout's order:
// list_differences_a / _b and list_module_differences1 with the main CV table on the left, their
// two-list twins with the first list's table. Layouts A and B always give the blank line that
// ends the speed steps. step_word is message text 301.
QStringList difference_lines(DifferenceLayout layout, const CvTable& left, const CvTable& right,
                             const QString& step_word, const TextWidth& width);

// The model name of a list type in the closing lines: 0 VM04, 5 VM05, 6 VM06, 7 VM07, 8 VM08.
std::optional<QString> compared_model_name(int decoder_type);

// One column of the closing lines: what identifies the data or list of that side.
struct IdentitySide {
    QString line1;
    QString line2;
    QString line3;
    QString line4;
    QString stamp;
    std::optional<bool> chip_is_328; // none: no chip named
    std::optional<QString> model;
};

// The closing lines: an empty line, title, identity line 1, an empty line, lines 2 to 4, the
// stamps, a chip line when either side names a chip, and a model line when the left side has a
// model. Every pair is shown, equal or not.
QStringList closing_lines(const QString& title, const IdentitySide& left, const IdentitySide& right,
                          const TextWidth& width);

} // namespace velmor
