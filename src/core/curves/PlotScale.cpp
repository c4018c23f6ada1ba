#include "curves/PlotScale.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace pravix {

std::int32_t Rnd(long double v) {
    if (std::isnan(v)) return 0;
    constexpr long double lo = std::numeric_limits<std::int32_t>::min();
    constexpr long double hi = std::numeric_limits<std::int32_t>::max();
    if (v <= lo) return std::numeric_limits<std::int32_t>::min();
    if (v >= hi) return std::numeric_limits<std::int32_t>::max();
    // 1.5 x 2^63 added leaves the 64-bit significand no fraction bits, so the sum is
    // v rounded by the default mode (to nearest, ties to even, as nearbyint rounds)
    // and its significand is 0xC000000000000000 plus that integer. It saves the
    // floating-point environment round trip of nearbyint and the conversion.
    const long double shifted = v + 0x1.8p63L;
    std::uint64_t significand;
    std::memcpy(&significand, &shifted, sizeof significand);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(significand - 0xC000000000000000ull));
}

}  // namespace pravix
