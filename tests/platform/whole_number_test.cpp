/*
 * Checks that whole_number turns a double into an integer type by rounding, down unless another
 * Rounding is given, and yields no value when the rounded result leaves the type or the input is
 * NaN or infinite; clamped_whole instead pins such results to the type's ends.
 */
#include "platform/whole_number.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using namespace velmor;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr long long kLongMax = std::numeric_limits<long long>::max();
constexpr long long kLongMin = std::numeric_limits<long long>::min();
} // namespace

TEST(WholeNumber, FitsTheTypeOrIsNone) {
    struct Case {
        double v;
        Rounding rounding;
        std::optional<std::int16_t> expected;
    } cases[] = {
        {32767.9, Rounding::Down, 32767},
        {32768.0, Rounding::Down, std::nullopt},
        {-32768.0, Rounding::Down, -32768},
        {-32767.5, Rounding::Down, -32768},
        {-32768.5, Rounding::Down, std::nullopt},
        {32767.5, Rounding::Nearest, std::nullopt},
        {2.5, Rounding::Nearest, 2}, // halves to the even neighbour
        {3.5, Rounding::Nearest, 4},
        {-2.5, Rounding::Down, -3},
        {1e300, Rounding::Down, std::nullopt},
        {kInf, Rounding::Down, std::nullopt},
        {-kInf, Rounding::Nearest, std::nullopt},
        {kNaN, Rounding::Down, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(whole_number<std::int16_t>(c.v, c.rounding), c.expected);
    }
}

TEST(WholeNumber, SixtyFourBitEnds) {
    // 2^63 is the first double above the type; the largest double below it still fits.
    EXPECT_EQ(whole_number<long long>(9223372036854775808.0), std::nullopt);
    // 2^63 - 1024, exactly representable, so it converts unchanged.
    EXPECT_EQ(whole_number<long long>(9223372036854774784.0), 9223372036854774784LL);
    EXPECT_EQ(whole_number<long long>(-9223372036854775808.0), kLongMin);
    EXPECT_EQ(whole_number<std::int32_t>(2147483647.9), 2147483647);
    EXPECT_EQ(whole_number<std::int32_t>(2147483648.0), std::nullopt);
}

// NaN clamps to 0; 41.7 rounds down to 41.
TEST(WholeNumber, ClampedKeepsTooBigTooBig) {
    EXPECT_EQ(clamped_whole<long long>(1e19), kLongMax);
    EXPECT_EQ(clamped_whole<long long>(-1e300), kLongMin);
    EXPECT_EQ(clamped_whole<int>(kInf), std::numeric_limits<int>::max());
    EXPECT_EQ(clamped_whole<std::int16_t>(-40000.0), -32768);
    EXPECT_EQ(clamped_whole<int>(kNaN), 0);
    EXPECT_EQ(clamped_whole<int>(41.7), 41);
}
