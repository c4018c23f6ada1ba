#include "analysis/ProfileReport.h"

#include <charconv>
#include <cmath>
#include <cstdio>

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

std::string FigureText(long double v) {
    if (v == 0 || !std::isfinite(v)) return "0";
    char text[48];
    std::snprintf(text, sizeof text, "%.6Lg", v);
    return text;
}

std::string ExtremeAtText(const TSectorCharacteristics& c, long double x, int sector) {
    return c.Number == 0 ? FigureText(x) + " (sector " + std::to_string(sector) + ")" : FigureText(x);
}

std::string JointName(const TJointJump& j) {
    if (j.Point < 0) return std::to_string(j.LeftSector) + "|" + std::to_string(j.RightSector);
    // Numbered as the point grid labels its rows, so a joint is found by its name.
    return std::to_string(j.LeftSector) + " point " + std::to_string(j.Point);
}

std::string JointUnitText(const TProfileReport& r, const TJointJump& j) {
    const THorizontalUnit& left = r.Sectors[j.LeftSector - 1].Unit;
    const THorizontalUnit& right = r.Sectors[j.RightSector - 1].Unit;
    if (left.Kind == right.Kind) return left.Name;
    return std::string(left.Name) + " | " + right.Name;
}

}  // namespace pravix
