#include "curves/TableWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "model/SectorFault.h"
#include "platform/Chunks.h"
#include "text/FormatGeneral.h"

namespace pravix {

namespace {

// A count of ten-thousandths of at most ten digits as FormatGeneral with ten
// significant digits writes it, without going through the decimal conversion of a
// real: the tables of a large profile hold millions of values. Returns the length.
std::size_t WriteTenThousandths(char* out, long long q) {
    char* p = out;
    if (q == 0) {
        *p++ = '0';
        return 1;
    }
    if (q < 0) *p++ = '-';
    const unsigned long long a = q < 0 ? 0ULL - static_cast<unsigned long long>(q) : q;
    p = std::to_chars(p, p + 24, a / 10000).ptr;
    unsigned fraction = static_cast<unsigned>(a % 10000);
    if (fraction != 0) {
        *p++ = '.';
        for (unsigned scale = 1000; fraction != 0; scale /= 10) {
            *p++ = static_cast<char>('0' + fraction / scale);
            fraction %= scale;
        }
    }
    return static_cast<std::size_t>(p - out);
}

}  // namespace

std::string TenThousandthsText(long long q) {
    char text[32];
    return std::string(text, WriteTenThousandths(text, q));
}

// Beyond this magnitude a table value takes the long double path: its count of
// ten-thousandths stays far inside the ten digits of the short text and the 2^53
// of exact doubles.
static constexpr double FastTableLimit = 5e5;

// Counts of ten-thousandths below this have at most the ten digits FormatGeneral
// shows at precision 10, so the short text is exact and the count fits a long long.
static constexpr long double ShortTableCountLimit = 1e10L;

// t = |y| 10^4 errs by at most u t, and frac - 0.5 by u / 2; the long double
// rounding inside TenThousandthsOf errs by a few units of 2^-64 (t + 1). The
// margin 4u (t + 1) covers all three. The sign needs no margin: a non-zero count
// means |y| exceeds its bound, so the long double value has y's sign.
bool DecidedTenThousandths(const TBoundedDouble& y, long long& q) {
    const double a = std::fabs(y.Value);
    if (!(a < FastTableLimit)) return false;
    const double t = a * 1e4;
    const double whole = std::floor(t);
    const double frac = t - whole;  // exact: t and its integer part share their last bit
    const double margin = y.DistanceBound() * 1e4 * (1 + 0x1p-20) + 4 * TBoundedDouble::Unit * (t + 1);
    if (!(std::fabs(frac - 0.5) > margin)) return false;
    const long long k = static_cast<long long>(whole) + (frac > 0.5 ? 1 : 0);
    q = y.Value < 0 ? -k : k;
    return true;
}

namespace {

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

}  // namespace

long double TenThousandthsOf(long double value) {
    // Halves round away from zero on both sides, so a negative table mirrors the
    // positive one digit for digit (truncating value × 10000 + 0.5 toward zero
    // would write an exact -5 as -4.9999). Worked in extended precision: exact for
    // every count a 64-bit integer holds, and still defined beyond that.
    return value < 0 ? -std::trunc(-value * 10000.0L + 0.5L) : std::trunc(value * 10000.0L + 0.5L);
}

std::string TableValueText(long double value) {
    const long double q = TenThousandthsOf(value);
    if (std::fabs(q) < ShortTableCountLimit) return TenThousandthsText(static_cast<long long>(q));
    // So large that its count of ten-thousandths leaves the number range: the
    // rounding to four decimals changes nothing at ten digits, so write the value
    // itself rather than the "0" an infinite count would give.
    if (!std::isfinite(q) && std::isfinite(value)) return FormatGeneral(value, 10, 3);
    return FormatGeneral(q / 10000.0L, 10, 3);
}

void WriteTableLines(const std::vector<std::string>& values, TListing& listing) {
    TTableLines lines(listing);
    for (const std::string& t : values) lines.Append(t);
    lines.Finish();
}

namespace {

// The text of table point i of n, appended to `out`: the double path where its
// bound decides the four decimals, else the long double law.
void AppendTableValue(TCurveClass& law, const TSector& sector, long double start, const TBoundedDouble& fastStart,
                      int i, int n, std::string& out) {
    const long double x = n > 1 ? static_cast<long double>(i) / (n - 1) : 0.0L;
    TBoundedDouble position;
    long long q = 0;
    if (law.DoubleTables && law.FastPosition(sector, x, position) && DecidedTenThousandths(fastStart + position, q)) {
        char text[32];
        out.append(text, WriteTenThousandths(text, q));
    } else {
        out += TableValueText(start + law.Evaluate(sector, 0, x));
    }
}

// Table points made at once on several threads: enough to keep each busy, few
// enough that their texts stay a small part of memory.
constexpr int TablePointsPerWave = 1 << 18;

struct TTableRun {
    std::string Values;  // each value's text followed by a line feed
    TSectorFault Fault = TSectorFault::None;
};

}  // namespace

void WriteFixedTable(TCurveClass& law, const TSector& sector, TListing& listing, long double start) {
    listing.Add("' set the variables");
    listing.Add("points = " + FormatInteger(sector.TableLength));
    listing.Add("' store the table points");
    const int n = sector.TableLength;
    const TBoundedDouble fastStart(start);
    TTableLines lines(listing);
    std::string value;
    // A single table point is the value at the sector's start.
    if (!law.EvaluatesConcurrently() || n < 2 * static_cast<int>(CurrentChunking().MinimumChunk) || Jobs() < 2) {
        for (int i = 0; i < n; ++i) {
            value.clear();
            AppendTableValue(law, sector, start, fastStart, i, n, value);
            lines.Append(value);
        }
    } else {
        // The first point on this thread first: what the law solves for the sector
        // is kept before the threads share it.
        AppendTableValue(law, sector, start, fastStart, 0, n, value);
        law.Evaluate(sector, 0, 0);
        for (int wave = 0; wave < n; wave += TablePointsPerWave) {
            const int count = std::min(TablePointsPerWave, n - wave);
            const auto runs = MapChunks<TTableRun>(static_cast<std::size_t>(count), [&](std::size_t begin, std::size_t end) {
                // A thread's faults are its own: each run brings its own back.
                TTableRun run;
                TSectorFaultWatch watch;
                for (std::size_t i = begin; i < end; ++i) {
                    AppendTableValue(law, sector, start, fastStart, wave + static_cast<int>(i), n, run.Values);
                    run.Values += '\n';
                }
                run.Fault = watch.Fault();
                return run;
            });
            for (const TTableRun& run : runs) {
                if (run.Fault != TSectorFault::None) NoteSectorFault(run.Fault);
                std::string_view rest = run.Values;
                for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
                    lines.Append(rest.substr(0, end));
            }
        }
    }
    lines.Finish();
    listing.Add("");
}

}  // namespace pravix
