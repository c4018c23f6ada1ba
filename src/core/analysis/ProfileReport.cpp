#include "analysis/ProfileReport.h"

#include <charconv>
#include <cmath>

#include "fileformat/HeaderFormat.h"

namespace pravix {

std::vector<TProfileReport::TFailure> TProfileReport::Failures(bool withJerk) const {
    std::vector<TFailure> failures;
    const int orders = withJerk ? 4 : 3;
    for (const auto& j : Joints)
        for (int k = 0; k < orders; ++k)
            if (j.Marked[k]) failures.push_back({&j, k});
    return failures;
}

std::string RoundTripText(long double v) {
    if (v == 0 || !std::isfinite(v)) return "0";
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

std::string SamplesCsv(const TCurveSet& laws, const TSectors& sectors, int onlySector) {
    std::string out = "sector,class,index,x,position,speed,acceleration,jerk\n";
    long double start = 0;
    int number = 0;
    for (const TSectorList* node = sectors.First; node; node = node->Next) {
        ++number;
        const TSectorDerivatives d(laws, *node);
        const std::string head =
            std::to_string(number) + "," + ClassWordOf(laws.Of(*node).ClassIndex()) + ",";
        long double end = start;
        for (int i = 0; i < d.TablePoints(); ++i) {
            TExactDerivatives v = d.AtTablePoint(i);
            v.D[0] += start;
            end = v.D[0];
            if (onlySector != 0 && onlySector != number) continue;
            out += head + std::to_string(i) + "," + RoundTripText(d.UnitX(i));
            for (long double value : v.D) out += "," + RoundTripText(value);
            out += "\n";
        }
        start = end;
    }
    return out;
}

}  // namespace pravix
