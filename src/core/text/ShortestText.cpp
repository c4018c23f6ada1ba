#include "text/ShortestText.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace pravix {

namespace {

__extension__ typedef unsigned __int128 TUInt128;
using std::uint64_t;

// The fast path reads the 80-bit layout itself: 64 significand bits with the
// integer bit explicit, 15 exponent bits and the sign. Elsewhere to_chars does all.
constexpr bool X87Layout = std::numeric_limits<long double>::digits == 64 &&
                           std::numeric_limits<long double>::max_exponent == 16384 &&
                           std::numeric_limits<long double>::min_exponent == -16381;

// The powers of ten the scaled values ask for, from the smallest subnormal's to
// the largest finite value's (with a few to spare on either side).
constexpr int LowestPower = -4916;
constexpr int HighestPower = 4976;

// 10^k = Mantissa * 2^Exponent * (1 + d), Mantissa in [2^127, 2^128): the mantissa
// is below the exact one by less than two units of its last bit.
struct TPowerOfTen {
    TUInt128 Mantissa;
    int Exponent;
};

// Built once from 192-bit mantissas, each step cut towards zero: after 5,000
// steps the error is below 2^-178 of the value, far inside the two units above.
class TPowerTable {
public:
    TPowerTable() : Powers_(static_cast<std::size_t>(HighestPower - LowestPower + 1)) {
        uint64_t m[3] = {0, 0, uint64_t{1} << 63};
        int e = -191;
        Put(0, m, e);
        for (int k = 1; k <= HighestPower; ++k) {
            TimesTen(m, e);
            Put(k, m, e);
        }
        m[0] = m[1] = 0;
        m[2] = uint64_t{1} << 63;
        e = -191;
        for (int k = -1; k >= LowestPower; --k) {
            OverTen(m, e);
            Put(k, m, e);
        }
    }
    const TPowerOfTen& Of(int k) const { return Powers_[static_cast<std::size_t>(k - LowestPower)]; }

private:
    void Put(int k, const uint64_t m[3], int e) {
        Powers_[static_cast<std::size_t>(k - LowestPower)] = {TUInt128(m[2]) << 64 | m[1], e + 64};
    }
    static void TimesTen(uint64_t m[3], int& e) {
        uint64_t p[4];
        TUInt128 carry = 0;
        for (int i = 0; i < 3; ++i) {
            carry += TUInt128(m[i]) * 10;
            p[i] = static_cast<uint64_t>(carry);
            carry >>= 64;
        }
        p[3] = static_cast<uint64_t>(carry);  // 5 to 9: m[2] holds its top bit
        const int s = 64 - std::countl_zero(p[3]);
        for (int i = 0; i < 3; ++i) m[i] = (p[i] >> s) | (p[i + 1] << (64 - s));
        e += s;
    }
    static void OverTen(uint64_t m[3], int& e) {
        // (m * 2^64) / 10 in four words, then the top 192 bits of it.
        uint64_t q[4];
        TUInt128 rest = 0;
        for (int i = 3; i >= 0; --i) {
            const TUInt128 now = rest << 64 | (i == 0 ? 0 : m[i - 1]);
            q[i] = static_cast<uint64_t>(now / 10);
            rest = now % 10;
        }
        const int lz = std::countl_zero(q[3]);  // 3 or 4
        for (int i = 0; i < 3; ++i) m[i] = (q[i + 1] << lz) | (q[i] >> (64 - lz));
        e -= lz;
    }

    std::vector<TPowerOfTen> Powers_;
};

const TPowerTable& Powers() {
    static const TPowerTable table;
    return table;
}

constexpr uint64_t Pow10Of64[20] = {1ull,
                                    10ull,
                                    100ull,
                                    1000ull,
                                    10000ull,
                                    100000ull,
                                    1000000ull,
                                    10000000ull,
                                    100000000ull,
                                    1000000000ull,
                                    10000000000ull,
                                    100000000000ull,
                                    1000000000000ull,
                                    10000000000000ull,
                                    100000000000000ull,
                                    1000000000000000ull,
                                    10000000000000000ull,
                                    100000000000000000ull,
                                    1000000000000000000ull,
                                    10000000000000000000ull};

// x / 10 in 64-bit steps (a 128-bit division would call the runtime library).
TUInt128 DivTen(TUInt128 x) {
    const uint64_t hi = static_cast<uint64_t>(x >> 64), lo = static_cast<uint64_t>(x);
    const uint64_t qh = hi / 10, rh = hi - qh * 10;
    // 2^64 = 10 * 1844674407370955161 + 6
    const uint64_t ql = rh * 1844674407370955161ull + lo / 10 + (lo % 10 + 6 * rh) / 10;
    return TUInt128(qh) << 64 | ql;
}

// Bits [pos, pos + 64) of a 192-bit number (x[2] the top word); bits beyond it are 0.
uint64_t BitsAt(const uint64_t x[3], int pos) {
    const int word = pos >= 0 ? pos / 64 : -((63 - pos) / 64);
    const int bit = pos - word * 64;
    const auto at = [&](int i) { return i >= 0 && i < 3 ? x[i] : uint64_t{0}; };
    return bit == 0 ? at(word) : (at(word) >> bit) | (at(word + 1) << (64 - bit));
}

// A 192-bit number times 2^-shift, as its whole part and the top 64 bits of its fraction.
struct TFixed {
    TUInt128 Whole;
    uint64_t Fraction;
};
TFixed Scaled(const uint64_t x[3], int shift) {
    return {TUInt128(BitsAt(x, shift + 64)) << 64 | BitsAt(x, shift), BitsAt(x, shift - 64)};
}

void Plus(const uint64_t a[3], TUInt128 d, uint64_t r[3]) {
    const TUInt128 low = TUInt128(a[1]) << 64 | a[0];
    const TUInt128 sum = low + d;
    r[0] = static_cast<uint64_t>(sum);
    r[1] = static_cast<uint64_t>(sum >> 64);
    r[2] = a[2] + (sum < low ? 1 : 0);
}
void Minus(const uint64_t a[3], TUInt128 d, uint64_t r[3]) {
    const TUInt128 low = TUInt128(a[1]) << 64 | a[0];
    const TUInt128 difference = low - d;
    r[0] = static_cast<uint64_t>(difference);
    r[1] = static_cast<uint64_t>(difference >> 64);
    r[2] = a[2] - (difference > low ? 1 : 0);
}

// Each scaled value is off by less than 2^-53 (see WriteShortestFast): what lies
// closer than this (of 2^64) to a whole number or a half is left undecided.
constexpr uint64_t Margin = uint64_t{1} << 16;

const char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

int DigitCount(uint64_t x) {
    if (x == 0) return 1;
    const int guess = (std::bit_width(x) * 1233) >> 12;  // 1233 / 4096 just above log10(2)
    return guess + (guess < 20 && x >= Pow10Of64[guess] ? 1 : 0);
}

// Exactly `count` digits of x, leading zeros included, ending at `end`.
void PutDigits(char* end, uint64_t x, int count) {
    while (count >= 2) {
        const auto pair = static_cast<std::size_t>(x % 100) * 2;
        x /= 100;
        end -= 2;
        end[0] = DigitPairs[pair];
        end[1] = DigitPairs[pair + 1];
        count -= 2;
    }
    if (count == 1) *--end = static_cast<char>('0' + x % 10);
}

// The digits of d (below 10^38) from `text`; returns how many.
int Digits(TUInt128 d, char* text) {
    if ((d >> 64) == 0) {
        const int n = DigitCount(static_cast<uint64_t>(d));
        PutDigits(text + n, static_cast<uint64_t>(d), n);
        return n;
    }
    const TUInt128 tenTo19 = Pow10Of64[19];
    const uint64_t high = static_cast<uint64_t>(d / tenTo19), low = static_cast<uint64_t>(d % tenTo19);
    const int n = DigitCount(high);
    PutDigits(text + n, high, n);
    PutDigits(text + n + 19, low, 19);
    return n + 19;
}

uint64_t DivTen(uint64_t x) { return x / 10; }

// floor(x / 10^19) for x below 2^83: the 2^19 first, then 5^19 in 64 bits.
uint64_t Above1e19(TUInt128 x) { return static_cast<uint64_t>(x >> 19) / 19073486328125ull; }

// The shortest level j at which the interval (Below, Above] holds a multiple of
// 10^j, with Rounded (the value's whole part) cut to the same level and what its
// cut digits were: the first of them and whether the rest were all 0s or all 9s.
template <typename T>
struct TClimb {
    T Below = 0, Above = 0, Rounded = 0;
    int Level = 0, Last = -1;
    bool ZerosAfter = true, NinesAfter = true;

    void Climb() {
        for (;;) {
            const T above = DivTen(Above), below = DivTen(Below);
            if (above <= below) return;
            Above = above;
            Below = below;
            const T rounded = DivTen(Rounded);
            if (Last >= 0) {
                ZerosAfter = ZerosAfter && Last == 0;
                NinesAfter = NinesAfter && Last == 9;
            }
            Last = static_cast<int>(Rounded - rounded * 10);
            Rounded = rounded;
            ++Level;
        }
    }
    // The candidate nearest the value: rounded up or not, and kept inside.
    T Nearest(int up) const {
        T digits = Rounded + static_cast<T>(up);
        if (digits <= Below) digits = Below + 1;
        if (digits > Above) digits = Above;
        return digits;
    }
};

constexpr uint64_t Half = uint64_t{1} << 63;
constexpr uint64_t SixTenths = ~uint64_t{0} / 10 * 6;

// Whether to_chars may take the digits it cuts (at its own scale, which is ours or
// ten times finer) for exact: it asks for one factor of 5 (or of 2 below 2^65)
// fewer than exactness needs. A factor to spare covers the estimate of its scale.
bool CutMayLookExact(uint64_t m, int e2) {
    if (e2 >= 2) {
        if (m % 5 != 0) return false;
        // Its scale is 10^q, q = floor((e2 - 2) log10 2) - 1, and it looks only up to 55.
        const int up = e2 - 2;
        if (up > 1650) return false;
        const int q = ((up * 78913) >> 18) - (up > 3 ? 1 : 0);
        if (q > 56) return false;
        const int factors = q - 2;
        if (factors <= 1) return true;
        if (factors > 27) return false;  // 5^28 is beyond any m
        uint64_t power = 1;
        for (int k = 0; k < factors; ++k) power *= 5;
        return m % power == 0;
    }
    const int down = 2 - e2;
    const int q = static_cast<int>((static_cast<long long>(down) * 3002053309LL) >> 32) - (down > 1 ? 1 : 0);
    return q <= 1 || std::countr_zero(m) + 2 >= q - 2;
}

// 1 where the cut digits and the value's fraction `f` (of 2^64) exceed half a unit
// of level j, 0 where they fall short, -1 where they lie too near the half to say.
int RoundsUp(int j, int last, bool zerosAfter, bool ninesAfter, uint64_t f) {
    if (j == 0) {
        if (f > Half - Margin && f < Half + Margin) return -1;
        return f > Half ? 1 : 0;
    }
    if (last == 5 && zerosAfter) return f < Margin ? -1 : 1;
    if (last == 4 && ninesAfter) return f > ~uint64_t{0} - Margin ? -1 : 0;
    return last >= 5 ? 1 : 0;
}

// The value is the `n` digits of `text` times 10^exponent (and m * 2^e2); notation
// as to_chars chooses it: fixed where that is no longer than scientific, where a
// whole number is written as the exact integer it is.
char* Lay(char* out, bool negative, const char* text, int n, int exponent, uint64_t m, int e2) {
    int lowest = -(n + 3), highest = 5;
    if (n == 1) ++lowest, --highest;
    if (exponent >= lowest && exponent <= highest) {
        if (negative) *out++ = '-';
        if (exponent >= 0) {
            // At most 26 digits, so the value is m shifted by less than 64 bits.
            if (e2 >= 64 || e2 <= -64) return nullptr;
            const TUInt128 whole = e2 >= 0 ? TUInt128(m) << e2 : TUInt128(m >> -e2);
            return out + Digits(whole, out);
        }
        if (n <= -exponent) {
            *out++ = '0';
            *out++ = '.';
            std::memset(out, '0', static_cast<std::size_t>(-exponent - n));
            out += -exponent - n;
            std::memcpy(out, text, static_cast<std::size_t>(n));
            return out + n;
        }
        const int whole = n + exponent;
        std::memcpy(out, text, static_cast<std::size_t>(whole));
        out += whole;
        *out++ = '.';
        std::memcpy(out, text + whole, static_cast<std::size_t>(n - whole));
        return out + (n - whole);
    }
    if (negative) *out++ = '-';
    *out++ = text[0];
    if (n > 1) {
        *out++ = '.';
        std::memcpy(out, text + 1, static_cast<std::size_t>(n - 1));
        out += n - 1;
    }
    int power = exponent + n - 1;
    *out++ = 'e';
    *out++ = power < 0 ? '-' : '+';
    if (power < 0) power = -power;
    const int width = power >= 1000 ? 4 : power >= 100 ? 3 : 2;
    PutDigits(out + width, static_cast<uint64_t>(power), width);
    return out + width;
}

}  // namespace

char* WriteShortestFast(char* out, long double v) {
    if constexpr (!X87Layout) {
        return nullptr;
    } else {
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &v, sizeof v);
        uint64_t m;
        std::uint16_t top;
        std::memcpy(&m, bytes, 8);
        std::memcpy(&top, bytes + 8, 2);
        const bool negative = (top >> 15) != 0;
        const int field = top & 0x7fff;
        // Zeros, infinities, NaNs, and the encodings without or with a wrong integer
        // bit (which arithmetic never makes) go to to_chars.
        if (field == 0x7fff || m == 0) return nullptr;
        if ((field == 0) == ((m >> 63) != 0)) return nullptr;
        const int e2 = (field == 0 ? 1 : field) - 16383 - 63;  // v = m * 2^e2
        // Below a power of two the next value down is half as far.
        const bool closerBelow = m == uint64_t{1} << 63 && field > 1;

        // Scale by 10^-q so that the value lies near [10^20, 10^21.3): the
        // interval that rounds to v then spans at least 3 whole numbers, and the
        // text is the one of them with most trailing zeros, nearest to v.
        const int highBit = e2 + 63 - std::countl_zero(m);
        const int q = static_cast<int>((static_cast<long long>(highBit) * 1292913986LL) >> 32) - 20;
        const TPowerOfTen& power = Powers().Of(-q);
        const uint64_t pLow = static_cast<uint64_t>(power.Mantissa), pHigh = static_cast<uint64_t>(power.Mantissa >> 64);
        const TUInt128 byLow = TUInt128(m) * pLow, byHigh = TUInt128(m) * pHigh;
        const TUInt128 middle = (byLow >> 64) + static_cast<uint64_t>(byHigh);
        const uint64_t a[3] = {static_cast<uint64_t>(byLow), static_cast<uint64_t>(middle),
                               static_cast<uint64_t>((byHigh >> 64) + (middle >> 64))};
        uint64_t upper[3], lower[3];
        Plus(a, power.Mantissa >> 1, upper);
        Minus(a, power.Mantissa >> (closerBelow ? 2 : 1), lower);
        const int shift = -(power.Exponent + e2);
        const TFixed r = Scaled(a, shift), u = Scaled(upper, shift), l = Scaled(lower, shift);

        // Each scaled value is off by less than 2^-53 (the table's two units times
        // m, over m * 2^127, times a value below 2^72, and the fraction's cut):
        // what lies closer than 2^-48 to a whole number or a half is left undecided,
        // as are the exact ties and bounds that only exact arithmetic settles.
        const auto nearWhole = [](uint64_t f) { return f < Margin || f > ~uint64_t{0} - Margin; };
        if (nearWhole(l.Fraction) || nearWhole(u.Fraction)) return nullptr;
        // The candidates at level j are c * 10^j with below < c <= above. Apart
        // from the rare interval that holds a multiple of 10^19, the three share
        // their digits above 10^19 and the search runs on the 64-bit rest.
        const uint64_t hb = Above1e19(l.Whole), hu = Above1e19(u.Whole);
        if (u.Whole <= l.Whole) return nullptr;
        TClimb<uint64_t> low;
        TClimb<TUInt128> wide;
        const bool split = hb == hu;
        if (split) {
            const TUInt128 base = TUInt128(hb) * Pow10Of64[19];
            low = {static_cast<uint64_t>(l.Whole - base), static_cast<uint64_t>(u.Whole - base),
                   static_cast<uint64_t>(r.Whole - base)};
            low.Climb();
        } else {
            wide = {l.Whole, u.Whole, r.Whole};
            wide.Climb();
        }
        const int j = split ? low.Level : wide.Level;
        const int up = RoundsUp(j, split ? low.Last : wide.Last, split ? low.ZerosAfter : wide.ZerosAfter,
                                split ? low.NinesAfter : wide.NinesAfter, r.Fraction);
        if (up < 0) return nullptr;
        // to_chars rounds "5 and then zeros" to even wherever its cut may be exact
        // as far as it looks (one factor short of the truth): there it is asked.
        if (CutMayLookExact(m, e2) && (j == 0 ? r.Fraction >= Half - Margin && r.Fraction <= SixTenths + Margin
                                              : (split ? low.Last == 5 && low.ZerosAfter
                                                       : wide.Last == 5 && wide.ZerosAfter)))
            return nullptr;
        char text[48];
        int n;
        if (split) {
            const uint64_t digits = low.Nearest(up);
            if (digits % 10 == 0) return nullptr;  // a level was missed: never so
            if (hb == 0) {
                n = DigitCount(digits);
                PutDigits(text + n, digits, n);
            } else {
                n = DigitCount(hb);
                PutDigits(text + n, hb, n);
                PutDigits(text + n + 19 - j, digits, 19 - j);
                n += 19 - j;
            }
        } else {
            const TUInt128 digits = wide.Nearest(up);
            if (digits == DivTen(digits) * 10) return nullptr;
            n = Digits(digits, text);
        }
        return Lay(out, negative, text, n, q + j, m, e2);
    }
}

char* WriteShortest(char* out, long double v) {
    if (char* end = WriteShortestFast(out, v)) return end;
    return std::to_chars(out, out + ShortestTextMax, v).ptr;
}

}  // namespace pravix
