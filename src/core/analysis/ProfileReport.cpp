#include "analysis/ProfileReport.h"

#include <charconv>
#include <cmath>

#include "fileformat/HeaderFormat.h"

namespace pravix {

namespace {

// The first of equal extremes is kept, as the graphs keep it.
void Include(TExtremes& e, bool first, long double v, long double x, int sector) {
    if (first || v > e.Maximum) {
        e.Maximum = v;
        e.MaximumAt = x;
        e.MaximumSector = sector;
    }
    if (first || v < e.Minimum) {
        e.Minimum = v;
        e.MinimumAt = x;
        e.MinimumSector = sector;
    }
}

void IncludeExtremes(TExtremes& into, const TExtremes& e, bool first) {
    if (first || e.Maximum > into.Maximum) {
        into.Maximum = e.Maximum;
        into.MaximumAt = e.MaximumAt;
        into.MaximumSector = e.MaximumSector;
    }
    if (first || e.Minimum < into.Minimum) {
        into.Minimum = e.Minimum;
        into.MinimumAt = e.MinimumAt;
        into.MinimumSector = e.MinimumSector;
    }
}

// x of table point i in the sector's unit: the index itself for table points.
long double UnitX(const TSectorDerivatives& d, int i) {
    const int n = d.TablePoints();
    return n > 1 ? d.Unit().Length * i / (n - 1) : 0.0L;
}

void MarkJumps(TJointJump& j, const long double (&tolerance)[DerivativeOrders]) {
    for (int k = 0; k < DerivativeOrders; ++k) j.Marked[k] = std::fabs(j.Jump[k]) > tolerance[k];
}

}  // namespace

TProfileReport ReportProfile(const TCurveSet& laws, const TSectors& sectors,
                             long double relativeTolerance) {
    TProfileReport report;
    report.RelativeTolerance = relativeTolerance;
    long double start = 0;
    TExactDerivatives previousEnd;
    int number = 0;
    for (const TSectorList* node = sectors.First; node; node = node->Next) {
        ++number;
        const TSectorDerivatives d(laws, *node);
        TSectorCharacteristics c;
        c.Number = number;
        c.ProfileClass = laws.Of(*node).ClassIndex();
        c.Unit = d.Unit();
        c.Span = laws.Of(*node).XSpan(*node);
        TExactDerivatives first, last;
        for (int i = 0; i < d.TablePoints(); ++i) {
            TExactDerivatives v = d.AtTablePoint(i);
            v.D[0] += start;
            const long double x = UnitX(d, i);
            for (int k = 0; k < DerivativeOrders; ++k) {
                Include(c.Extremes[k], i == 0, v.D[k], x, number);
                report.Largest[k] = std::fmax(report.Largest[k], std::fabs(v.D[k]));
            }
            if (i == 0) first = v;
            last = v;
        }
        c.StartPosition = first.D[0];
        c.EndPosition = last.D[0];

        if (number > 1) {
            TJointJump j;
            j.LeftSector = number - 1;
            j.RightSector = number;
            for (int k = 0; k < DerivativeOrders; ++k) j.Jump[k] = first.D[k] - previousEnd.D[k];
            report.Joints.push_back(j);
        }
        for (const auto& inner : d.SegmentJoints()) {
            TJointJump j;
            j.LeftSector = j.RightSector = number;
            j.Point = inner.Point;
            j.X = inner.X;
            for (int k = 0; k < DerivativeOrders; ++k) j.Jump[k] = inner.Right.D[k] - inner.Left.D[k];
            report.Joints.push_back(j);
        }
        previousEnd = last;
        start = last.D[0];

        TSectorCharacteristics& whole = report.Whole;
        if (number == 1) whole.StartPosition = c.StartPosition;
        whole.EndPosition = c.EndPosition;
        whole.Span += c.Span;
        for (int k = 0; k < DerivativeOrders; ++k) IncludeExtremes(whole.Extremes[k], c.Extremes[k], number == 1);
        report.Sectors.push_back(c);
    }
    // The whole profile has one unit only when all its sectors share it.
    report.Whole.Unit = report.Sectors.empty() ? THorizontalUnit{} : report.Sectors.front().Unit;
    for (const auto& c : report.Sectors)
        if (c.Unit.Kind != report.Whole.Unit.Kind) report.Whole.Unit.Name = "";

    for (int k = 0; k < DerivativeOrders; ++k)
        report.Tolerance[k] = relativeTolerance * report.Largest[k];
    for (auto& j : report.Joints) MarkJumps(j, report.Tolerance);
    return report;
}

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
            out += head + std::to_string(i) + "," + RoundTripText(UnitX(d, i));
            for (long double value : v.D) out += "," + RoundTripText(value);
            out += "\n";
        }
        start = end;
    }
    return out;
}

}  // namespace pravix
