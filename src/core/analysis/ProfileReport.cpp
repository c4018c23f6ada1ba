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

namespace {

const char* const CsvOrders[DerivativeOrders] = {"position", "speed", "acceleration", "jerk"};

// A column's unit, in brackets; one name where the sectors differ would be wrong.
std::string CsvUnit(const TUnitRule& rule, const TSectors& sectors, int onlySector,
                    const std::string TSectorScale::*axis, const std::string (TSectorScale::*units)[4], int order) {
    std::string name;
    bool first = true;
    int number = 0;
    for (const TSectorList* node = sectors.First; node; node = node->Next) {
        if (++number != onlySector && onlySector != 0) continue;
        const TSectorScale scale = rule.Of(*node);
        const std::string& text = order < 0 ? scale.*axis : (scale.*units)[order];
        if (first) name = text;
        else if (name != text) name = "mixed";
        first = false;
    }
    return name.empty() ? "" : " [" + name + "]";
}

}  // namespace

std::string SamplesCsv(const TCurveSet& laws, const TSectors& sectors, int onlySector, const TProfileUnits* units) {
    const TUnitRule rule = units ? TUnitRule(*units, sectors) : TUnitRule();
    std::string out = "sector,class,index,x";
    bool perSecond = false;
    if (rule.Named()) {
        int number = 0;
        for (const TSectorList* node = sectors.First; node; node = node->Next)
            if ((++number == onlySector || onlySector == 0) && rule.Of(*node).HasPerSecond()) perSecond = true;
        out += CsvUnit(rule, sectors, onlySector, &TSectorScale::Axis, &TSectorScale::Unit, -1);
        for (int k = 0; k < DerivativeOrders; ++k)
            out += std::string(",") + CsvOrders[k] +
                   CsvUnit(rule, sectors, onlySector, &TSectorScale::Axis, &TSectorScale::Unit, k);
        for (int k = 1; perSecond && k < DerivativeOrders; ++k)
            out += std::string(",") + CsvOrders[k] + " [" + (units->Slave.empty() ? "units" : units->Slave) + "/s" +
                   (k == 2 ? "\u00b2" : k == 3 ? "\u00b3" : "") + "]";
        out += "\n";
    } else {
        out += ",position,speed,acceleration,jerk\n";
    }
    long double start = 0;
    int number = 0;
    for (const TSectorList* node = sectors.First; node; node = node->Next) {
        ++number;
        const TSectorDerivatives d(laws, *node);
        const TSectorScale scale = rule.Of(*node);
        const std::string head =
            std::to_string(number) + "," + ClassWordOf(laws.Of(*node).ClassIndex()) + ",";
        long double end = start;
        for (int i = 0; i < d.TablePoints(); ++i) {
            TExactDerivatives v = d.AtTablePoint(i);
            v.D[0] += start;
            end = v.D[0];
            if (onlySector != 0 && onlySector != number) continue;
            out += head + std::to_string(i) + "," + RoundTripText(scale.AxisLength(d.UnitX(i)));
            for (int k = 0; k < DerivativeOrders; ++k) out += "," + RoundTripText(scale.Figure(k, v.D[k]));
            for (int k = 1; perSecond && k < DerivativeOrders; ++k)
                out += "," + (scale.HasPerSecond() ? RoundTripText(scale.PerSecondFigure(k, scale.Figure(k, v.D[k])))
                                                   : std::string());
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
    return std::to_string(j.LeftSector) + " point " + std::to_string(j.Point + 1);
}

std::string OrderUnitText(const TSectorCharacteristics& c, int order) {
    return c.Scale.Named ? c.Scale.Unit[order] : c.Unit.Name;
}

std::string JointOrderUnitText(const TProfileReport& r, const TJointJump& j, int order) {
    if (!r.Sectors.front().Scale.Named) return JointUnitText(r, j);
    const std::string left = OrderUnitText(r.Sectors[j.LeftSector - 1], order);
    const std::string right = OrderUnitText(r.Sectors[j.RightSector - 1], order);
    return left == right ? left : left + " | " + right;
}

std::string JointUnitText(const TProfileReport& r, const TJointJump& j) {
    const THorizontalUnit& left = r.Sectors[j.LeftSector - 1].Unit;
    const THorizontalUnit& right = r.Sectors[j.RightSector - 1].Unit;
    if (left.Kind == right.Kind) return left.Name;
    return std::string(left.Name) + " | " + right.Name;
}

}  // namespace pravix
