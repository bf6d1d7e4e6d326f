#pragma once
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

// Numbers read from typed or stored text become integers only through here: casting a double
// that the integer type cannot hold is undefined.
namespace velmor {

enum class Rounding {
    Down,    // the whole part, rounded down
    Nearest, // to the nearest, halves to the even neighbour
};

// v as a whole number of type T; nullopt when v is not finite or the number lies outside T.
template <std::integral T> std::optional<T> whole_number(double v, Rounding rounding = Rounding::Down) {
    if (!std::isfinite(v)) return std::nullopt;
    const double w = rounding == Rounding::Down ? std::floor(v) : std::nearbyint(v);
    // T's limits are powers of two (less one at the top), so both bounds are exact doubles.
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double above = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2;
    if (w < low || w >= above) return std::nullopt;
    return static_cast<T>(w);
}

// The same with a number beyond T giving T's nearer end, so that a number too big stays too big
// for the range test that follows; not a number gives 0.
template <std::integral T> T clamped_whole(double v, Rounding rounding = Rounding::Down) {
    if (std::isnan(v)) return 0;
    if (const auto n = whole_number<T>(v, rounding)) return *n;
    return v < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

} // namespace velmor
