#include "analysis/ProfileReport.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fileformat/HeaderFormat.h"

namespace pravix {

std::vector<TProfileReport::TFailure> TProfileReport::Failures(bool withJerk) const {
    std::vector<TFailure> failures;
    const int orders = withJerk ? 4 : 3;
    for (const auto& j : Joints)
        for (int k = 0; k < orders; ++k)
            if (j.Marked[k]) failures.push_back({&j, DerivativeAt(k)});
    return failures;
}

namespace {

// RoundTripText into `out`: the rows of a CSV are millions of such texts.
void AppendRoundTrip(std::string& out, long double v) {
    if (v == 0 || !std::isfinite(v)) {
        out += '0';
        return;
    }
    char text[64];
    out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// Rows per block: a block of rows is formatted by one thread at a time.
constexpr int CsvBlockRows = 8192;

const char* const CsvOrders[DerivativeOrders] = {"position", "speed", "acceleration", "jerk"};

// A column's unit, in brackets: of `order`, or of the X column without one. One
// name where the sectors differ would be wrong.
std::string CsvUnit(const TUnitRule& rule, const TSectors& sectors, int onlySector,
                    std::optional<TDerivative> order) {
    std::string name;
    bool first = true;
    int number = 0;
    for (const TSectorList* node = sectors.First; node; node = node->Next) {
        if (++number != onlySector && onlySector != 0) continue;
        const TSectorScale scale = rule.Of(*node);
        const std::string& text = order ? scale.Unit[Index(*order)] : scale.Axis;
        if (first) name = text;
        else if (name != text) name = "mixed";
        first = false;
    }
    return name.empty() ? "" : " [" + name + "]";
}

// The header row; with units each column names its unit, and per-second columns
// follow where a listed sector has a machine speed.
std::string CsvHeader(const TUnitRule& rule, const TSectors& sectors, int onlySector, bool& perSecond) {
    perSecond = false;
    if (!rule.Named()) return "sector,class,index,x,position,speed,acceleration,jerk\n";
    int number = 0;
    for (const TSectorList* node = sectors.First; node; node = node->Next)
        if ((++number == onlySector || onlySector == 0) && rule.Of(*node).HasPerSecond()) perSecond = true;
    std::string out = "sector,class,index,x" + CsvUnit(rule, sectors, onlySector, std::nullopt);
    for (const TDerivative d : AllDerivatives)
        out += std::string(",") + CsvOrders[Index(d)] + CsvUnit(rule, sectors, onlySector, d);
    const std::string slave = rule.Units().Slave.empty() ? "units" : rule.Units().Slave;
    for (int k = 1; perSecond && k < DerivativeOrders; ++k)
        out += std::string(",") + CsvOrders[k] + " [" + slave + "/s" + (k == 2 ? "\u00b2" : k == 3 ? "\u00b3" : "") + "]";
    return out + "\n";
}

}  // namespace

std::string RoundTripText(long double v) {
    std::string text;
    AppendRoundTrip(text, v);
    return text;
}

void WriteSamplesCsv(const TCurveSet& laws, const TSectors& sectors, int onlySector, TByteSink& out,
                     const TProfileUnits* units) {
    const TUnitRule rule = units ? TUnitRule(*units, sectors) : TUnitRule();
    bool perSecond = false;
    out.Write(CsvHeader(rule, sectors, onlySector, perSecond));
    long double start = 0;
    int number = 0;
    std::vector<std::string> blocks;
    for (const TSectorList* node = sectors.First; node; node = node->Next) {
        ++number;
        const TSectorDerivatives d(laws, *node);
        const int n = d.TablePoints();
        // The chain goes on from the last table point, listed or not.
        const long double end = d.AtTablePoint(n - 1).D[0] + start;
        if (onlySector != 0 && onlySector != number) {
            start = end;
            continue;
        }
        const std::string head = std::to_string(number) + "," + ClassWordOf(laws.Of(*node).ClassIndex()) + ",";
        const TSectorScale scale = rule.Of(*node);
        const auto format = [&](int first, std::string& text) {
            text.clear();
            const int last = std::min(n, first + CsvBlockRows);
            char index[16];
            for (int i = first; i < last; ++i) {
                TExactDerivatives v = d.AtTablePoint(i);
                v.D[0] += start;
                text += head;
                text.append(index, std::to_chars(index, index + sizeof index, i).ptr);
                text += ',';
                AppendRoundTrip(text, scale.AxisLength(d.UnitX(i)));
                for (int k = 0; k < DerivativeOrders; ++k) {
                    text += ',';
                    AppendRoundTrip(text, scale.Figure(DerivativeAt(k), v.D[k]));
                }
                for (int k = 1; perSecond && k < DerivativeOrders; ++k) {
                    text += ',';
                    if (scale.HasPerSecond())
                        AppendRoundTrip(text, scale.PerSecondFigure(DerivativeAt(k), scale.Figure(DerivativeAt(k), v.D[k])));
                }
                text += '\n';
            }
        };
        const bool threads = d.ReadyForThreads();
        const int blockCount = (n + CsvBlockRows - 1) / CsvBlockRows;
        const int wave = threads ? static_cast<int>(Jobs()) : 1;
        blocks.resize(static_cast<std::size_t>(wave));
        for (int b = 0; b < blockCount; b += wave) {
            const int inWave = std::min(wave, blockCount - b);
            ForEachItem(static_cast<std::size_t>(inWave), [&](std::size_t k) {
                format((b + static_cast<int>(k)) * CsvBlockRows, blocks[k]);
            });
            for (int k = 0; k < inWave; ++k) out.Write(blocks[static_cast<std::size_t>(k)]);
        }
        start = end;
    }
}

std::string SamplesCsv(const TCurveSet& laws, const TSectors& sectors, int onlySector, const TProfileUnits* units) {
    TStringSink text;
    WriteSamplesCsv(laws, sectors, onlySector, text, units);
    return std::move(text.Text);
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

std::string SegmentNameText(const TSegmentCharacteristics& s) {
    const std::string letter = SegmentLetter(s.Kind);
    return (letter.empty() ? "-" : letter) + " " + std::to_string(s.Point) + "-" + std::to_string(s.Point + 1);
}

std::string SegmentCharacteristicText(const TSegmentCharacteristics& s, TDerivative order) {
    const std::string figure = FigureText(s.C[Index(order)]);
    return order == TDerivative::Jerk && s.JerkUnbounded ? "\u221e (" + figure + ")" : figure;
}

std::string OrderUnitText(const TSectorCharacteristics& c, TDerivative order) {
    return c.Scale.Named ? c.Scale.Unit[Index(order)] : c.Unit.Name;
}

std::string JointOrderUnitText(const TProfileReport& r, const TJointJump& j, TDerivative order) {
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
