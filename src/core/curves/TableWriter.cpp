#include "curves/TableWriter.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/Chunks.h"
#include "text/FormatGeneral.h"

namespace pravix {

std::string TenThousandthsText(long long q) {
    char text[32];
    return std::string(text, table_text::WriteTenThousandths(text, q));
}

// Counts of ten-thousandths below this have at most the ten digits FormatGeneral
// shows at precision 10, so the short text is exact and the count fits a long long.
static constexpr long double ShortTableCountLimit = 1e10L;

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

std::string TableValueText(long double value, TSectorFault& fault) {
    FiniteOrZero(value, fault);
    return TableValueText(value);
}

void WriteTableLines(const std::vector<std::string>& values, TListing& listing) {
    table_text::TTableLines lines(listing);
    for (const std::string& t : values) lines.Append(t);
    lines.Finish();
}

bool table_text::WritesInWaves(TCurveClass& law, int n) {
    return law.EvaluatesConcurrently() && n >= 2 * static_cast<int>(CurrentChunking().MinimumChunk) &&
           SweepsSpread();
}

void table_text::AppendRuns(const std::vector<TTableRun>& runs, TTableLines& lines, TSectorFault& fault) {
    for (const TTableRun& run : runs) {
        RaiseFault(fault, run.Fault);
        std::string_view rest = run.Values;
        for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
            lines.Append(rest.substr(0, end));
    }
}

void table_text::WriteTableStart(const TSector& sector, TListing& listing) {
    listing.Add("' set the variables");
    listing.Add("points = " + FormatInteger(sector.TableLength));
    listing.Add("' store the table points");
}

TSectorFault WriteFixedTable(TCurveClass& law, const TSector& sector, TListing& listing, long double start) {
    return WriteFixedTableWith(law, sector, listing, start, [&](TBoundedDouble x, TBoundedDouble& position) {
        return law.FastPosition(sector, x, position);
    });
}

}  // namespace pravix
