#include "curves/TableWriter.h"

#include <cmath>

#include "curves/FormatGeneral.h"

namespace pravix {

namespace {

// A count of ten-thousandths of at most ten digits as FormatGeneral with ten
// significant digits writes it, without going through the decimal conversion of a
// real: the tables of a large profile hold millions of values.
std::string TenThousandthsText(long long q) {
    if (q == 0) return "0";
    std::string out = q < 0 ? "-" : "";
    const unsigned long long a = q < 0 ? 0ULL - static_cast<unsigned long long>(q) : q;
    out += std::to_string(a / 10000);
    unsigned fraction = static_cast<unsigned>(a % 10000);
    if (fraction != 0) {
        char digits[5] = {static_cast<char>('0' + fraction / 1000), static_cast<char>('0' + fraction / 100 % 10),
                          static_cast<char>('0' + fraction / 10 % 10), static_cast<char>('0' + fraction % 10), 0};
        int n = 4;
        while (digits[n - 1] == '0') --n;
        out += '.';
        out.append(digits, n);
    }
    return out;
}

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
    if (std::fabs(q) < 1e10L) return TenThousandthsText(static_cast<long long>(q));
    // So large that its count of ten-thousandths leaves the number range: the
    // rounding to four decimals changes nothing at ten digits, so write the value
    // itself rather than the "0" an infinite count would give.
    if (!std::isfinite(q) && std::isfinite(value)) return FormatGeneral(value, 10, 3);
    return FormatGeneral(q / 10000.0L, 10, 3);
}

void WriteTableLines(const std::vector<std::string>& values, TListing& listing) {
    std::string line = "TABLE(tablestart";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string& t = values[i];
        if (line.size() + t.size() <= 75) {
            line += ',';
            line += t;
        } else {
            listing.Add(line + ")");
            line = "TABLE(tablestart + " + std::to_string(i) + "," + t;
        }
    }
    listing.Add(line + ")");
}

void WriteFixedTable(TCurveClass& law, const TSector& sector, TListing& listing, long double start) {
    listing.Add("' set the variables");
    listing.Add("points = " + FormatInteger(sector.TableLength));
    listing.Add("' store the table points");
    const int n = sector.TableLength;
    std::vector<std::string> values;
    values.reserve(n > 0 ? n : 0);
    // A single table point is the value at the sector's start.
    for (int i = 0; i < n; ++i) {
        long double x = n > 1 ? static_cast<long double>(i) / (n - 1) : 0.0L;
        values.push_back(TableValueText(start + law.Evaluate(sector, 0, x)));
    }
    WriteTableLines(values, listing);
    listing.Add("");
}

}  // namespace pravix
