/*
 * Generates the 28 square positions of the speed-step editor's curves (linear, exponential,
 * logarithmic and raised top) and checks the values the generators ask for. The exponential and
 * logarithmic tables share sinh_search, which widens the spacing of a hyperbolic-sine series until
 * its step 28 reaches the entered top. CurveChecks returns the first failing message for each
 * question. typed_number and typed_whole read fields in the user's locale and fall back to
 * number_value.
 */
#include "speed_curves.h"

#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "platform/whole_number.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString number_text(double v) {
    // The 'g' format with 15 digits shows whole numbers without decimals, for example 168 rather
    // than 168.000.
    return QLocale().toString(v, 'g', 15);
}
} // namespace

int round_even(double v) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    return clamped_whole<std::int16_t>(v, Rounding::Nearest);
}

void lay_line(SquareTops& tops, int first, int last, float start, double d) {
    // Each step adds d to the float stored before it, so the rounding of each float carries into
    // the next step.
    tops[first - 1] = start;
    for (int s = first + 1; s <= last; ++s)
        tops[s - 1] = static_cast<float>(static_cast<double>(tops[s - 2]) + d);
}

void linear_table(SquareTops& tops, double bottom, double top) {
    // Example: bottom 3 and top 165 give d = 6, so steps 1 to 27 are 3, 9, ... 159, and step 28 is
    // set to exactly 165.
    lay_line(tops, 1, 27, static_cast<float>(bottom), (top - bottom) / 27);
    tops[27] = static_cast<float>(top);
}

void linear_table(SquareTops& tops, double fs1, double fs14, double fs28) {
    // Example: fs1 10 and fs14 75 give d = 5, so steps 1 to 14 run 10..75. With fs28 145, d2 is 5,
    // step 15 is 80, step 27 is 140 and step 28 is 145.
    lay_line(tops, 1, 14, static_cast<float>(fs1), (fs14 - fs1) / 13);
    const double d2 = (fs28 - fs14) / 14;
    // Step 15 follows the entered step 14, not its square.
    lay_line(tops, 15, 27, static_cast<float>(fs14 + d2), d2);
    tops[27] = static_cast<float>(fs28);
}

namespace {
int sinh_step(double fs1, double x) {
    // exp(x) - exp(-x) is 2·sinh(x). At x = 1 it is about 2.35, which floors to 2, so the first
    // value lies at fs1 + 2.
    return round_even(fs1 + std::floor(std::exp(x) - std::exp(-x)));
}
} // namespace

SinhSearch sinh_search(double fs1, double fs28) {
    SinhSearch s;
    // The search starts with the range divided by 2500, and each pass adds 0.0005 until step 28,
    // built at x = 1 + 27·d, reaches fs28.
    s.d = (fs28 - fs1) / 2500;
    // Each pass rises further; the checks keep fs28 - fs1 above 28, so this ends within a few
    // hundred passes, and the bound only guards against a caller that skipped them.
    for (bool done = false; !done && s.passes < 100000;) {
        double x = 1;
        for (int i = 0; i < 28; ++i) {
            s.v[i] = sinh_step(fs1, x);
            x += s.d;
        }
        s.d += 0.0005;
        ++s.passes;
        done = s.v[27] >= fs28;
    }
    return s;
}

void exponential_table(SquareTops& tops, double fs1, double fs28) {
    std::array<int, 28> v = sinh_search(fs1, fs28).v;
    // Lowering step 28 to fs28 makes the flip below put step 1 exactly at fs1 + fs28 - fs28 = fs1.
    if (v[27] > fs28) v[27] = round_even(fs28);
    // The table read backwards and turned upside down.
    for (int i = 0; i < 28; ++i)
        tops[i] = static_cast<float>(fs1 + fs28 - v[27 - i]);
    // Step 2 is moved toward the midpoint of steps 1 and 3 in whole units: tops of 10 and 17 give
    // r = round_even(3.5) = 4, so step 2 lands at 13.
    const int r = round_even((static_cast<double>(tops[2]) - tops[0]) / 2);
    tops[1] = static_cast<float>(static_cast<double>(tops[2]) - r);
}

void logarithmic_table(SquareTops& tops, double fs1, double fs28) {
    // Only the search's final spacing is reused here. The series is laid again from x = 1 upward,
    // without the exponential table's flip.
    const double d = sinh_search(fs1, fs28).d;
    double x = 1;
    for (int i = 0; i < 28; ++i) {
        tops[i] = static_cast<float>(sinh_step(fs1, x));
        x += d;
    }
    if (static_cast<float>(fs28) < tops[27]) tops[27] = static_cast<float>(fs28);
    // Step 27 is moved half way from step 26 to step 28 (which may have been lowered), rounded to
    // a whole step.
    const int r = round_even((static_cast<double>(tops[27]) - tops[25]) / 2);
    tops[26] = static_cast<float>(static_cast<double>(tops[25]) + r);
}

int raise_limit(int bottom, int top) {
    // Example: bottom 10 and top 200 allow a raise of at most 95.
    return round_even((top - bottom) / 2.0);
}

void raised_table(SquareTops& tops, int bottom, int top, int raise, int speed_max) {
    tops[0] = static_cast<float>(bottom);
    // Steps 2..26 aim at top - raise. With bottom 10, top 200 and raise 70, d = 120/26 ≈ 4.615,
    // and each step floors the one before plus d, so step 2 is 14 and step 3 is 18.
    const double d = (top - raise - bottom) / 26.0;
    for (int s = 2; s <= 26; ++s)
        tops[s - 1] = static_cast<float>(std::floor(static_cast<double>(tops[s - 2]) + d));
    tops[26] = tops[25] + (static_cast<float>(top) - tops[25]) / 2;
    tops[27] = static_cast<float>(top);
    // The upper bound is at least 3, so std::clamp never gets a high value below its low value.
    const float high = static_cast<float>(std::max(3, speed_max));
    for (float& t : tops)
        t = std::clamp(t, 3.0f, high);
}

std::optional<QString> CurveChecks::step1(double fs1) const {
    // The checks are written in negated form, so a NaN fails them and gets a message.
    if (!(fs1 >= 3)) return texts.message(260);
    if (!(fs1 < speed_max - 28))
        return texts.message(258) + u' ' + number_text(speed_max) + u' ' + texts.message(259);
    return std::nullopt;
}

std::optional<QString> CurveChecks::step28(double fs28, double fs1, const QString& fs1_typed) const {
    if (!(fs28 <= speed_max))
        return texts.message(258) + u' ' + number_text(speed_max) + u' ' + texts.message(261);
    // fs1_typed shows step 1 as the user typed it, not as the parsed number.
    if (!(fs28 > fs1 + 28)) return texts.message(262) + u' ' + fs1_typed + u' ' + kCrLf + texts.message(263);
    return std::nullopt;
}

std::optional<QString> CurveChecks::step1_below(double fs1, int read28) const {
    if (!(fs1 >= 3)) return texts.message(260);
    if (!(fs1 < read28 - 28))
        return texts.message(258) + u' ' + number_text(read28) + u' ' + texts.message(268);
    return std::nullopt;
}

std::optional<QString> CurveChecks::step28_above(double fs28, int read1) const {
    if (!(fs28 <= speed_max))
        return texts.message(258) + u' ' + number_text(speed_max) + u' ' + texts.message(261);
    if (!(fs28 > read1 + 28))
        return texts.message(262) + u' ' + number_text(read1) + u' ' + kCrLf + texts.message(263);
    return std::nullopt;
}

std::optional<QString> CurveChecks::step14(double fs14, double fs1) const {
    // Example: with fs1 10 and speed_max 255, step 14 must be at least 25 and below 240.
    if (!(fs14 >= fs1 + 15))
        return texts.message(262) + u' ' + number_text(fs1 + 14) + u' ' + texts.message(261);
    if (!(fs14 < speed_max - 15))
        return texts.message(258) + u' ' + number_text(speed_max - 15) + u' ' + texts.message(261);
    return std::nullopt;
}

std::optional<QString> CurveChecks::step28_after14(double fs28, double fs14) const {
    if (!(fs28 <= speed_max))
        return texts.message(258) + u' ' + number_text(speed_max) + u' ' + texts.message(261);
    if (!(fs28 > fs14 + 14))
        return texts.message(262) + u' ' + number_text(fs14 + 14) + u' ' + texts.message(261) + kCrLf + kCrLf;
    return std::nullopt;
}

std::optional<QString> CurveChecks::raise(double raise, int limit) const {
    if (raise > limit) return texts.message(264) + u' ' + number_text(limit) + u' ' + texts.message(261);
    // A raise above the limit is reported before a negative raise.
    if (raise < 0) return texts.message(kRaiseNegativeText);
    return std::nullopt;
}

std::optional<double> typed_number(const QString& text) {
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    // A locale parse that fails or gives a value that is not finite falls back to number_value,
    // which receives the untrimmed text.
    if (ok && std::isfinite(v)) return v;
    return number_value(text);
}

std::optional<int> typed_whole(const QString& text, Rounding rounding) {
    const std::optional<double> v = typed_number(text);
    return v ? std::optional<int>(clamped_whole<int>(*v, rounding)) : std::nullopt;
}

} // namespace velmor
