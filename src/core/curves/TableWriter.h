// The fixed-value cam table that every closed-form law writes the same way.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "curves/CurveClass.h"
#include "model/SectorFault.h"
#include "platform/Chunks.h"

namespace pravix {

// A value's count of ten-thousandths, halves rounded away from zero.
long double TenThousandthsOf(long double value);

// A count of ten-thousandths as text, as TableValueText writes it.
std::string TenThousandthsText(long long q);

// A table value as the controller stores it: rounded to ten-thousandths, as text.
std::string TableValueText(long double value);
// The same for a table being written: a value that is no number comes out as "0"
// and raises Overflow in `fault`.
std::string TableValueText(long double value, TSectorFault& fault);

// Appends TABLE lines for `values`, breaking before a value that would make a line
// longer than 76 characters; each continuation names the offset of its first value.
void WriteTableLines(const std::vector<std::string>& values, TListing& listing);

// TablePointX in double. Both quotients are correctly rounded values of one
// rational: the double lies within 2^-53 |x| of it and the long double within
// 2^-64 |x|, so twice the double's rounding bounds their distance.
inline TBoundedDouble BoundedTableX(int i, int n) {
    if (n <= 1) return {0, 0};
    const double x = static_cast<double>(i) / static_cast<double>(n - 1);
    return {x, 2 * TBoundedDouble::Rounding(x)};
}

// Where the long double x that `x` stands for lies against a long double boundary
// `b` (given as its bounded double): -1 below it, +1 above it, 0 when the bounds
// cannot tell (on it or too near), which sends the point to the long double path.
inline int SideOf(TBoundedDouble x, TBoundedDouble b) {
    const double d = x.Value - b.Value;
    // The rounded difference may lose u |d|; twice the bounds covers it.
    const double margin = 2 * (x.Error + b.Error) + TBoundedDouble::Tiny;
    if (d > margin) return 1;
    if (d < -margin) return -1;
    return 0;
}

namespace table_text {

// Beyond this magnitude a table value takes the long double path: its count of
// ten-thousandths stays far inside the ten digits of the short text and the 2^53
// of exact doubles.
inline constexpr double FastTableLimit = 5e5;

// The four decimals of every fraction of ten-thousandths with their trailing
// zeros dropped: a table writes millions of them, and a table lookup costs less
// than a division per digit.
struct TDecimals {
    std::array<char, 4> Digits;
    unsigned char Length;
};

constexpr std::array<TDecimals, 10000> MakeDecimals() {
    std::array<TDecimals, 10000> t{};
    for (unsigned f = 0; f < 10000; ++f) {
        t[f].Digits = {static_cast<char>('0' + f / 1000), static_cast<char>('0' + f / 100 % 10),
                       static_cast<char>('0' + f / 10 % 10), static_cast<char>('0' + f % 10)};
        unsigned length = 4, rest = f;
        while (length > 0 && rest % 10 == 0) {
            --length;
            rest /= 10;
        }
        t[f].Length = static_cast<unsigned char>(f == 0 ? 0 : length);
    }
    return t;
}

inline constexpr std::array<TDecimals, 10000> Decimals = MakeDecimals();

// A count of ten-thousandths of at most ten digits as FormatGeneral with ten
// significant digits writes it, without going through the decimal conversion of a
// real. Returns the length.
[[gnu::always_inline]] inline std::size_t WriteTenThousandths(char* out, long long q) {
    char* p = out;
    if (q == 0) {
        *p++ = '0';
        return 1;
    }
    if (q < 0) *p++ = '-';
    const unsigned long long a = q < 0 ? 0ULL - static_cast<unsigned long long>(q) : static_cast<unsigned long long>(q);
    const unsigned long long whole = a / 10000;
    if (whole < 10) *p++ = static_cast<char>('0' + whole);
    else p = std::to_chars(p, p + 24, whole).ptr;
    const TDecimals& f = Decimals[a % 10000];
    if (f.Length != 0) {
        *p++ = '.';
        for (unsigned k = 0; k < 4; ++k) p[k] = f.Digits[k];
        p += f.Length;
    }
    return static_cast<std::size_t>(p - out);
}

// The TABLE lines of a run of value texts, built as the values come in one line
// buffer that every line reuses: a table of millions of points makes no string of
// its own per line.
class TTableLines {
public:
    explicit TTableLines(TListing& listing) : Listing_(listing) { Line_.reserve(96); }

    void Append(std::string_view t) {
        if (Line_.size() + t.size() <= 75) {
            Line_ += ',';
            Line_ += t;
        } else {
            Flush();
            Line_.assign("TABLE(tablestart + ");
            char index[24];
            Line_.append(index, std::to_chars(index, index + sizeof index, Index_).ptr);
            Line_ += ',';
            Line_ += t;
        }
        ++Index_;
    }
    void Finish() { Flush(); }

private:
    void Flush() {
        Line_ += ')';
        Listing_.AddText(Line_);
    }

    TListing& Listing_;
    std::string Line_ = "TABLE(tablestart";
    std::size_t Index_ = 0;
};

void WriteTableStart(const TSector& sector, TListing& listing);

// Table points made at once on several threads: enough to keep each busy, few
// enough that their texts stay a small part of memory.
inline constexpr int TablePointsPerWave = 1 << 18;

struct TTableRun {
    std::string Values;  // each value's text followed by a line feed
    TSectorFault Fault = TSectorFault::None;
};

// Whether a table of n points is made in waves of runs on several threads.
bool WritesInWaves(TCurveClass& law, int n);
// The runs' values as TABLE lines in order; their faults are raised in `fault`.
void AppendRuns(const std::vector<TTableRun>& runs, TTableLines& lines, TSectorFault& fault);

}  // namespace table_text

// TenThousandthsOf for the long double value that `y` stands for, when every
// value within y's bound gives the same count; false leaves it to the long double
// path.
// t = |y| 10^4 errs by at most u t, and frac - 0.5 by u / 2; the long double
// rounding inside TenThousandthsOf errs by a few units of 2^-64 (t + 1). The
// margin 4u (t + 1) covers all three. The sign needs no margin: a non-zero count
// means |y| exceeds its bound, so the long double value has y's sign.
inline bool DecidedTenThousandths(const TBoundedDouble& y, long long& q) {
    const double a = std::fabs(y.Value);
    if (!(a < table_text::FastTableLimit)) return false;
    const double t = a * 1e4;
    const double whole = std::floor(t);
    const double frac = t - whole;  // exact: t and its integer part share their last bit
    const double margin = y.DistanceBound() * 1e4 * (1 + 0x1p-20) + 4 * TBoundedDouble::Unit * (t + 1);
    if (!(std::fabs(frac - 0.5) > margin)) return false;
    const long long k = static_cast<long long>(whole) + (frac > 0.5 ? 1 : 0);
    q = y.Value < 0 ? -k : k;
    return true;
}

// "' set the variables", "points = n", "' store the table points", the TABLE lines
// of start + law(x_i) for the sector's n table points, and an empty line.
// `fast(x, position)` is the law's double evaluation at the bounded x of a point
// (inlined here, with whatever the law converted once for the sector); false, or
// a bound that leaves a digit open, takes that point to Evaluate in long double.
// Returns the gravest fault the values met, on whichever thread each was made.
template <class TFast>
TSectorFault WriteFixedTableWith(TCurveClass& law, const TSector& sector, TListing& listing, long double start,
                                 TFast&& fast) {
    table_text::WriteTableStart(sector, listing);
    const int n = sector.TableLength;
    const TBoundedDouble fastStart(start);
    const bool useDouble = law.DoubleTables;
    table_text::TTableLines lines(listing);
    TSectorFault fault = TSectorFault::None;
    // A single table point is the value at the sector's start.
    // Forced inline with the law's own evaluation: the loop's whole cost is here.
    // A value decided in double is a number; the others may meet a fault.
    auto value = [&](int i, TSectorFault& met, auto&& take) __attribute__((always_inline)) {
        TBoundedDouble position;
        long long q = 0;
        char text[32];
        if (useDouble && fast(BoundedTableX(i, n), position) && DecidedTenThousandths(fastStart + position, q))
            take(std::string_view(text, table_text::WriteTenThousandths(text, q)));
        else
            take(TableValueText(start + law.EvaluateWithFault(sector, TDerivative::Position, TablePointX(i, n), met),
                                met));
    };
    // What the law solves for the sector is kept on this thread before any threads
    // share it, and a sector it cannot shape is refused even where every point is
    // decided in double.
    law.EvaluateWithFault(sector, TDerivative::Position, 0, fault);
    if (!table_text::WritesInWaves(law, n)) {
        for (int i = 0; i < n; ++i)
            value(i, fault, [&lines](std::string_view t) __attribute__((always_inline)) { lines.Append(t); });
    } else {
        for (int wave = 0; wave < n; wave += table_text::TablePointsPerWave) {
            const int count = std::min(table_text::TablePointsPerWave, n - wave);
            const auto runs = MapChunks<table_text::TTableRun>(
                static_cast<std::size_t>(count), [&](std::size_t begin, std::size_t end) {
                    // Each run brings the faults its thread met back with its values.
                    table_text::TTableRun run;
                    for (std::size_t i = begin; i < end; ++i)
                        value(wave + static_cast<int>(i), run.Fault, [&run](std::string_view t) {
                            run.Values.append(t);
                            run.Values += '\n';
                        });
                    return run;
                });
            table_text::AppendRuns(runs, lines, fault);
        }
    }
    lines.Finish();
    listing.Add("");
    return fault;
}

// The table through the law's virtual FastPosition.
TSectorFault WriteFixedTable(TCurveClass& law, const TSector& sector, TListing& listing, long double start);

}  // namespace pravix
