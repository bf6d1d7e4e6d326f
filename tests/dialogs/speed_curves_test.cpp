/*
 * Checks the functions that fill the 28 speed-step tops (linear, three-point, exponential,
 * logarithmic and raised curves), along with the half-to-even rounding the tables are compared
 * through, raise_limit, sinh_search, the bounds CurveChecks puts on typed step values, and
 * typed_number. Each parameterised case fills a table through its own lambda, and values() turns
 * the float tops into ints so the whole table can be compared in one step. CurveCheckTest sets up
 * the numbered texts that the check messages are built from.
 */
#include "dialogs/speed_curves.h"

#include "frame/session.h"

#include <gtest/gtest.h>
#include <vector>

using namespace velmor;

namespace {

// Rounds each top with round_even and keeps the order, step 1 first, so the comparison is exact
// and uses the same half-to-even rule as the generators' callers.
std::vector<int> values(const SquareTops& tops) {
    std::vector<int> v;
    for (float t : tops)
        v.push_back(round_even(t));
    return v;
}

// The name becomes the test name through the lambda at the end of INSTANTIATE_TEST_SUITE_P, so it
// must stay a valid identifier and be unique.
struct CurveCase {
    const char* name;
    void (*make)(SquareTops&);
    std::vector<int> expected;
};

class Curves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(Curves, GiveTheirTables) {
    // The -1 fill means an entry the generator never writes fails the comparison instead of
    // passing as zero.
    SquareTops tops{};
    tops.fill(-1);
    GetParam().make(tops);
    EXPECT_EQ(values(tops), GetParam().expected);
}

// Worked values: standard180 rises by (180 - 45) / 27 = 5 per step. fractionalEnds rises by 1.5,
// so step 2 is 11.5 → 12 and step 4 is 14.5 → 14 (halves go to even), and the end 50.5 gives 50.
// threeSteps reaches 100 at step 14, with steps of 90 / 13 before it and 80 / 14 after it. In
// raise20, steps 1–26 rise by 4 and step 27 halves the gap 145 → 180 as 162.5 → 162.
INSTANTIATE_TEST_SUITE_P(
    Tables, Curves,
    ::testing::Values(CurveCase{"standard180",
                                [](SquareTops& t) { linear_table(t, 45, 180); },
                                {45,  50,  55,  60,  65,  70,  75,  80,  85,  90,  95,  100, 105, 110,
                                 115, 120, 125, 130, 135, 140, 145, 150, 155, 160, 165, 170, 175, 180}},
                      CurveCase{"standard168",
                                [](SquareTops& t) { linear_table(t, 45, 168); },
                                {45,  50,  54,  59,  63,  68,  72,  77,  81,  86,  91,  95,  100, 104,
                                 109, 113, 118, 122, 127, 132, 136, 141, 145, 150, 154, 159, 163, 168}},
                      CurveCase{"standardF5",
                                [](SquareTops& t) { linear_table(t, 10, 80); },
                                {10, 13, 15, 18, 20, 23, 26, 28, 31, 33, 36, 39, 41, 44,
                                 46, 49, 51, 54, 57, 59, 62, 64, 67, 70, 72, 75, 77, 80}},
                      CurveCase{"fractionalEnds",
                                [](SquareTops& t) { linear_table(t, 10, 50.5); },
                                {10, 12, 13, 14, 16, 18, 19, 20, 22, 24, 25, 26, 28, 30,
                                 31, 32, 34, 36, 37, 38, 40, 42, 43, 44, 46, 48, 49, 50}},
                      CurveCase{"threeSteps",
                                [](SquareTops& t) { linear_table(t, 10, 100, 180); },
                                {10,  17,  24,  31,  38,  45,  52,  58,  65,  72,  79,  86,  93,  100,
                                 106, 111, 117, 123, 129, 134, 140, 146, 151, 157, 163, 169, 174, 180}},
                      CurveCase{"exponential",
                                [](SquareTops& t) { exponential_table(t, 10, 180); },
                                {10,  32,  54,  72,  88,  101, 112, 122, 130, 137, 144, 149, 153, 157,
                                 161, 163, 166, 168, 170, 171, 173, 174, 175, 176, 176, 177, 178, 178}},
                      CurveCase{"logarithmic",
                                [](SquareTops& t) { logarithmic_table(t, 10, 180); },
                                {12, 12, 13, 14, 14, 15, 16, 17, 19, 20,  22,  24,  27,  30,
                                 33, 37, 41, 47, 53, 60, 69, 78, 90, 103, 119, 137, 159, 180}},
                      CurveCase{"raise20",
                                [](SquareTops& t) { raised_table(t, 45, 180, 20, 180); },
                                {45,  49,  53,  57,  61,  65,  69,  73,  77,  81,  85,  89,  93,  97,
                                 101, 105, 109, 113, 117, 121, 125, 129, 133, 137, 141, 145, 162, 180}},
                      CurveCase{"raise68",
                                [](SquareTops& t) { raised_table(t, 45, 180, 68, 180); },
                                {45, 47, 49, 51, 53, 55, 57, 59, 61, 63, 65, 67, 69,  71,
                                 73, 75, 77, 79, 81, 83, 85, 87, 89, 91, 93, 95, 138, 180}},
                      // Read values beyond the scale stay within 3..speed_max.
                      CurveCase{"raiseClamped",
                                [](SquareTops& t) { raised_table(t, 1, 250, 0, 168); },
                                {3,   10,  19,  28,  37,  46,  55,  64,  73,  82,  91,  100, 109, 118,
                                 127, 136, 145, 154, 163, 168, 168, 168, 168, 168, 168, 168, 168, 168}}),
    [](const auto& info) { return std::string(info.param.name); });

// raised_table keeps tops as floats, so step 27 holds 162.5 before rounding. raise_limit gives 68
// for 45..180 and 62 for 45..168, and the raise68 case above uses that limit.
TEST(Curves, RaisedTopKeepsStepsFractionalWhereItHalves) {
    SquareTops tops{};
    raised_table(tops, 45, 180, 20, 180);
    EXPECT_FLOAT_EQ(tops[26], 162.5f);
    EXPECT_EQ(raise_limit(45, 180), 68);
    EXPECT_EQ(raise_limit(45, 168), 62);
}

// With ends 10 and 180 the search takes 172 passes, and its last value v[27] reaches at least the
// top.
TEST(Curves, TheSinhSearchEndsAtTheTop) {
    const SinhSearch s = sinh_search(10, 180);
    EXPECT_EQ(s.passes, 172);
    EXPECT_GE(s.v[27], 180);
}

// A half goes to the even neighbour (60.5 → 60, 61.5 → 62, -0.5 → 0), and a result too large for a
// 16-bit signed value saturates at 32767.
TEST(Curves, RoundingTakesHalvesToEven) {
    EXPECT_EQ(round_even(60.5), 60);
    EXPECT_EQ(round_even(61.5), 62);
    EXPECT_EQ(round_even(-0.5), 0);
    EXPECT_EQ(round_even(1e12), 32767);
}

// The entries carry four leading spaces, and every expected message below shows the text without
// them, so the checks drop that leading whitespace.
class CurveCheckTest : public ::testing::Test {
  protected:
    CurveCheckTest() {
        for (int n : {258, 259, 260, 261, 262, 263, 264, 268, kRaiseNegativeText})
            texts.set_entry(n, QStringLiteral("    t%1").arg(n));
    }
    TextTable texts{1000};
};

// The cases come in pairs, one on each side of a bound. With a top of 180, step 1 must lie between
// 3 and 151. With step 1 at 10, step 28 must lie between 39 and 180 and step 14 between 25 and
// 164. step28_after14 with 100 needs at least 115, step1_below with 160 allows up to 131,
// step28_above with 20 needs at least 49, and raise allows 0..68, with a separate text for
// negative values.
TEST_F(CurveCheckTest, BoundsOfTheQuestions) {
    const CurveChecks c{texts, 180};
    struct Case {
        std::optional<QString> got;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {c.step1(3), std::nullopt},
        {c.step1(2.5), QStringLiteral("t260")},
        {c.step1(151), std::nullopt},
        {c.step1(152), QStringLiteral("t258 180 t259")},
        {c.step28(38, 10, QStringLiteral("10")), QStringLiteral("t262 10 \r\nt263")},
        {c.step28(39, 10, QStringLiteral("10")), std::nullopt},
        {c.step28(180, 10, QStringLiteral("10")), std::nullopt},
        {c.step28(180.5, 10, QStringLiteral("10")), QStringLiteral("t258 180 t261")},
        {c.step14(25, 10), std::nullopt},
        {c.step14(24, 10), QStringLiteral("t262 24 t261")},
        {c.step14(164, 10), std::nullopt},
        {c.step14(165, 10), QStringLiteral("t258 165 t261")},
        {c.step28_after14(114, 100), QStringLiteral("t262 114 t261\r\n\r\n")},
        {c.step28_after14(115, 100), std::nullopt},
        {c.step1_below(131, 160), std::nullopt},
        {c.step1_below(132, 160), QStringLiteral("t258 160 t268")},
        {c.step28_above(48, 20), QStringLiteral("t262 20 \r\nt263")},
        {c.step28_above(49, 20), std::nullopt},
        {c.raise(68, 68), std::nullopt},
        {c.raise(69, 68), QStringLiteral("t264 68 t261")},
        {c.raise(0, 68), std::nullopt},
        {c.raise(-10, 68), QStringLiteral("t%1").arg(kRaiseNegativeText)},
    };
    // The streamed index names the failing entry, because the cases have no names of their own.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

// Surrounding spaces are ignored and a decimal point is accepted; text, an empty string and "inf"
// give no number.
TEST(Curves, TypedNumbersTakeTheUsersFormatOrTheCFormat) {
    EXPECT_EQ(typed_number(QStringLiteral(" 57 ")), 57.0);
    EXPECT_EQ(typed_number(QStringLiteral("60.5")), 60.5);
    EXPECT_EQ(typed_number(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(typed_number(QString()), std::nullopt);
    EXPECT_EQ(typed_number(QStringLiteral("inf")), std::nullopt);
}

} // namespace
