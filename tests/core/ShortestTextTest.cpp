// WriteShortest against std::to_chars byte for byte: the boundaries of the 80-bit
// format, the places where to_chars changes notation or digit count, the values
// next to a rounding tie, and a million random bit patterns of every exponent.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/ShortestText.h"

namespace {

using pravix::ShortestTextMax;
using pravix::WriteShortest;
using pravix::WriteShortestFast;
using Limits = std::numeric_limits<long double>;

std::string Ours(long double v) {
    char text[ShortestTextMax];
    return std::string(text, WriteShortest(text, v));
}

std::string Theirs(long double v) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

long double FromBits(std::uint64_t significand, unsigned top) {
    long double v = 0;
    unsigned char bytes[sizeof v] = {};
    std::memcpy(bytes, &significand, 8);
    const auto top16 = static_cast<std::uint16_t>(top);
    std::memcpy(bytes + 8, &top16, 2);
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// Every value, its neighbours on either side and the negatives of all three;
// returns how many differ (the first few are reported).
int Differences(const std::vector<long double>& values) {
    int differ = 0;
    for (long double value : values)
        for (long double v : {std::nextafter(value, -Limits::infinity()), value, std::nextafter(value, Limits::infinity())})
            for (long double s : {v, -v})
                if (Ours(s) != Theirs(s) && ++differ <= 5)
                    ADD_FAILURE() << "to_chars " << Theirs(s) << ", ours " << Ours(s);
    return differ;
}

long double Read(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

TEST(ShortestText, EdgesOfTheFormat) {
    std::vector<long double> values = {0.0L,
                                       Limits::denorm_min(),
                                       2 * Limits::denorm_min(),
                                       3 * Limits::denorm_min(),
                                       Limits::min() - Limits::denorm_min(),
                                       Limits::min(),
                                       Limits::max(),
                                       Limits::infinity(),
                                       Limits::quiet_NaN()};
    // Every power of two, where the value below is half as far as the one above.
    for (int k = Limits::min_exponent - Limits::digits; k < Limits::max_exponent; ++k) values.push_back(std::ldexp(1.0L, k));
    // Every power of ten as read from its text.
    for (int k = -4951; k <= 4932; ++k) values.push_back(Read("1e" + std::to_string(k)));
    EXPECT_EQ(Differences(values), 0);
}

TEST(ShortestText, WholeNumbersUpToTwoToThe64) {
    std::vector<long double> values;
    for (int i = 1; i <= 100000; ++i) values.push_back(i);
    std::uint64_t ten = 1;
    for (int k = 0; k < 20; ++k, ten *= 10)
        for (std::uint64_t d : {ten, 3 * ten, 7 * ten, ten + 1, ten - 1}) values.push_back(static_cast<long double>(d));
    for (int k = 1; k <= 64; ++k) {
        const long double p = std::ldexp(1.0L, k);
        values.insert(values.end(), {p - 1, p + 1, p - 3, p + 3});
    }
    values.push_back(static_cast<long double>(~std::uint64_t{0}));
    EXPECT_EQ(Differences(values), 0);
}

// 1 to 21 significant digits at decimal exponents from -30 to 30 cover each switch
// between fixed and scientific notation, and the extremes of the exponent range
// the three- and four-digit exponents.
TEST(ShortestText, EveryDigitCountAndEveryNotationSwitch) {
    std::mt19937_64 random(20270101);
    std::vector<long double> values;
    for (int n = 1; n <= 21; ++n) {
        for (int e = -30; e <= 30; ++e)
            for (int pass = 0; pass < 3; ++pass) {
                std::string digits(static_cast<std::size_t>(n), '0');
                for (char& c : digits) c = static_cast<char>('0' + random() % 10);
                digits[0] = static_cast<char>('1' + random() % 9);
                if (pass == 0) digits.assign(static_cast<std::size_t>(n), '9');
                values.push_back(Read(digits + "e" + std::to_string(e)));
            }
        for (int e : {-4950, -4940, -4000, -1000, -999, -100, -99, 99, 100, 999, 1000, 4000, 4910})
            values.push_back(Read(std::string(static_cast<std::size_t>(n), '7') + "e" + std::to_string(e)));
    }
    EXPECT_EQ(Differences(values), 0);
}

// Values next to a decimal half of their last digit (a 5 one place beyond 19 to 21
// digits), and whole numbers from 2^63 to 2^103, whose rounding bounds are whole
// numbers too, often with many trailing zeros: where the digits are settled only
// by exact arithmetic.
TEST(ShortestText, NextToRoundingTiesAndExactBounds) {
    std::mt19937_64 random(5);
    std::vector<long double> values;
    for (int i = 0; i < 20000; ++i) {
        std::string digits(static_cast<std::size_t>(19 + i % 3), '0');
        for (char& c : digits) c = static_cast<char>('0' + random() % 10);
        digits[0] = static_cast<char>('1' + random() % 9);
        values.push_back(Read("0." + digits + "5e" + std::to_string(static_cast<int>(random() % 61) - 30)));
        const std::uint64_t m = (random() | std::uint64_t{1} << 63) >> (random() % 40) << (random() % 40);
        values.push_back(std::ldexp(static_cast<long double>(m), static_cast<int>(random() % 41)));
    }
    EXPECT_EQ(Differences(values), 0);
}

// Values with about as many trailing zero bits (or factors of 5) as would make
// to_chars's cut digits exact: it takes one factor fewer for enough and rounds
// "5 and then zeros" to even there, which is its text, and so ours.
TEST(ShortestText, WhereToCharsTakesItsCutForExact) {
    std::mt19937_64 random(6);
    std::vector<long double> values = {std::ldexp(static_cast<long double>(0xcae59f9ad74a1ae2ull), 22)};
    const std::uint64_t top = std::uint64_t{1} << 63;
    for (int e2 = -140; e2 <= 100; ++e2)
        for (int i = 0; i < 80; ++i) {
            std::uint64_t m;
            if (e2 < 2) {
                // Below 2^65 the factors are of 2: trailing zero bits.
                const int zeros = i < 40 ? i % 20 + 30 : i - 40;
                m = ((random() | 1) << zeros) | top;
            } else {
                // Above, of 5: around the count to_chars's scale asks for.
                const int scale = static_cast<int>(std::floor((e2 - 2) * 0.30102999566398L)) - 1;
                const int factors = std::clamp(scale - 3 + i % 6, 0, 27);
                std::uint64_t five = 1;
                for (int k = 0; k < factors; ++k) five *= 5;
                const std::uint64_t least = top / five + 1, most = ~std::uint64_t{0} / five;
                m = (least + random() % (most - least + 1)) * five;
            }
            values.push_back(std::ldexp(static_cast<long double>(m), e2));
        }
    EXPECT_EQ(Differences(values), 0);
}

// Random 80-bit patterns of every exponent, the ones no arithmetic makes (integer
// bit clear in a normal number, set in a subnormal) among them.
TEST(ShortestText, MillionRandomBitPatterns) {
    std::mt19937_64 random(1);
    int differ = 0;
    for (int i = 0; i < 1000000; ++i) {
        const long double v = FromBits(random(), static_cast<unsigned>(random()));
        if (Ours(v) != Theirs(v) && ++differ <= 5) ADD_FAILURE() << "to_chars " << Theirs(v) << ", ours " << Ours(v);
    }
    EXPECT_EQ(differ, 0);
}

// The fast path must decide nearly every value a table holds: a fallback to
// to_chars on each would leave the text right and the CSV five times as slow.
TEST(ShortestText, FastPathDecidesAlmostEveryComputedValue) {
    std::mt19937_64 random(2);
    std::uniform_real_distribution<double> decades(-12, 12);
    const int count = 200000;
    int fallbacks = 0;
    for (int i = 0; i < count; ++i) {
        const long double v = std::pow(10.0L, static_cast<long double>(decades(random))) *
                              (1 + static_cast<long double>(random() >> 11) * 0x1p-53L);
        char text[ShortestTextMax];
        if (!WriteShortestFast(text, v)) ++fallbacks;
    }
    EXPECT_LT(fallbacks, count / 1000);
}

}  // namespace
