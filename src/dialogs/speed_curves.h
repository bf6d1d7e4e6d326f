#pragma once
#include "platform/whole_number.h"

#include <QString>
#include <array>
#include <optional>

namespace velmor {

class TextTable;

// Message texts of the speed-step and brake dialogs beyond those the forms name.
inline constexpr int kNotANumberText = 955;       // a field or answer that is no number
inline constexpr int kRaiseNegativeText = 956;    // raised top: a negative raise
inline constexpr int kBrakeTail48Text = 957;      // closes the CV48 explanation after message 117
inline constexpr int kBrakeTail54Text = 958;      // closes the CV54 explanation after message 120
inline constexpr int kListValueRefusedText = 959; // a list value outside its CV's range, before the line
inline constexpr int kListSaveFailedText = 960;   // a list could not be saved, before the file and reason
inline constexpr int kNotWrittenText = 640;       // these CVs were not written
inline constexpr int kNothingTakenText = 744;     // a loaded list left nothing waiting to be written
inline constexpr int kShippedListText = 749;      // saving would put a list in place of a shipped one
inline constexpr int kChartTitleText = 961;       // title of the editor's chart
inline constexpr int kChartTitleF5Text = 962;     // title of the firmware-4 editor's chart

// The squares of a speed-step editor: index j is step j + 1, its top in chart units.
// Single precision on purpose: the curves add their increments to these positions.
using SquareTops = std::array<float, 28>;

// v to the nearest whole number, halves to the even neighbour, kept in the 16-bit range.
int round_even(double v);

// Lays steps first..last (1-based) from start by d: each step the one before plus d.
void lay_line(SquareTops& tops, int first, int last, float start, double d);

// Steps 1 to 27 from bottom to top in equal steps, step 28 at top (standard table and every
// linear table through two entered steps).
void linear_table(SquareTops& tops, double bottom, double top);
// Steps 1 to 14 from fs1 to fs14, steps 15 to 28 from fs14 on to fs28.
void linear_table(SquareTops& tops, double fs1, double fs14, double fs28);

// The hyperbolic-sine search of the exponential and logarithmic tables.
struct SinhSearch {
    std::array<int, 28> v{}; // the table of the last pass
    double d = 0;            // the increment after the search (already raised once more)
    int passes = 0;
};
SinhSearch sinh_search(double fs1, double fs28);
void exponential_table(SquareTops& tops, double fs1, double fs28);
void logarithmic_table(SquareTops& tops, double fs1, double fs28);

// Raised top: step 1 at bottom, steps 2..26 rising by whole steps, 27 half-way to top, 28 at top;
// every step kept within 3..speed_max.
int raise_limit(int bottom, int top);
void raised_table(SquareTops& tops, int bottom, int top, int raise, int speed_max);

// The checks of the generators' questions; each gives the message of the first failed check.
// Numbers in messages are written as the locale writes them.
struct CurveChecks {
    const TextTable& texts; // message texts
    int speed_max;

    std::optional<QString> step1(double fs1) const; // steps 1 and 28, 1/14/28, exp, log
    std::optional<QString> step28(double fs28, double fs1, const QString& fs1_typed) const;
    std::optional<QString> step1_below(double fs1, int read28) const;  // step 1 entered
    std::optional<QString> step28_above(double fs28, int read1) const; // step 28 entered
    std::optional<QString> step14(double fs14, double fs1) const;
    std::optional<QString> step28_after14(double fs28, double fs14) const;
    std::optional<QString> raise(double raise, int limit) const;
};

// A typed number in the user's format (the C format also passes); nullopt when it is none.
std::optional<double> typed_number(const QString& text);
// The same as the whole number a field stands for, rounded as asked; a number beyond int keeps
// its side, so that a range test still refuses it.
std::optional<int> typed_whole(const QString& text, Rounding rounding);

} // namespace velmor
