#include "analysis/ProfileReport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fileformat/HeaderFormat.h"
#include "text/ShortestText.h"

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

// RoundTripText at `out`, returning its end: the rows of a CSV are millions of such texts.
char* PutRoundTrip(char* out, long double v) {
    if (v == 0 || !std::isfinite(v)) {
        *out = '0';
        return out + 1;
    }
    return WriteShortest(out, v);
}

// Rows per block at most (and at least, where a sector has that many): a block
// is formatted by one thread at a time, and two waves of blocks (one being
// formatted, the one before it being written) are all the CSV holds, whatever the
// sectors' lengths and the machine's cores.
constexpr int CsvBlockRows = 1024;
constexpr int CsvLeastBlockRows = 256;
constexpr int CsvWaveBlocks = 32;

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
    char text[ShortestTextMax];
    return std::string(text, PutRoundTrip(text, v));
}

namespace {

// A listed sector as its rows take it: the scale's factors taken once, the values
// chained on from the sectors before.
struct TCsvSector {
    TCsvSector(const TCurveSet& laws, const TSectorList& node, int number, const TUnitRule& rule)
        : D(laws, node), Head(std::to_string(number) + "," + ClassWordOf(laws.Of(node).ClassIndex()) + ","),
          Scale(rule.Of(node)) {
        for (int k = 0; k < DerivativeOrders; ++k) {
            Figure[k] = Scale.FigureFactor(DerivativeAt(k));
            PerSecond[k] = Scale.PerSecondFactor(DerivativeAt(k));
        }
    }
    const TSectorDerivatives D;
    const std::string Head;
    const TSectorScale Scale;
    long double Start = 0;
    long double Figure[DerivativeOrders], PerSecond[DerivativeOrders];
};

// Rows [first, last) of a sector, appended to `text`.
void FormatCsvRows(const TCsvSector& s, int first, int last, bool perSecond, std::string& text) {
    // A row: the head, the index, and at most eight values with their commas.
    std::vector<char> row(s.Head.size() + 16 + 8 * (ShortestTextMax + 1));
    for (int i = first; i < last; ++i) {
        TExactDerivatives v = s.D.AtTablePoint(i);
        v.D[0] += s.Start;
        char* p = row.data();
        std::memcpy(p, s.Head.data(), s.Head.size());
        p += s.Head.size();
        p = std::to_chars(p, p + 12, i).ptr;
        *p++ = ',';
        p = PutRoundTrip(p, s.Scale.AxisLength(s.D.UnitX(i)));
        long double figure[DerivativeOrders];
        for (int k = 0; k < DerivativeOrders; ++k) {
            figure[k] = v.D[k] * s.Figure[k];
            *p++ = ',';
            p = PutRoundTrip(p, figure[k]);
        }
        for (int k = 1; perSecond && k < DerivativeOrders; ++k) {
            *p++ = ',';
            if (s.Scale.HasPerSecond()) p = PutRoundTrip(p, figure[k] * s.PerSecond[k]);
        }
        *p++ = '\n';
        text.append(row.data(), p);
    }
}

// A sector's rows in blocks, formatted a wave of blocks at a time on the machine's
// threads and written in order. The wave before is written while the next one is
// formatted, across sectors too; a wave holds one sector only, since a law keeps
// one sector's constants for the threads that read them. Its blocks are sized so
// that every wave is full: the last one of a sector leaves no thread waiting.
class TCsvWaves {
public:
    TCsvWaves(TByteSink& out, bool perSecond)
        : Out_(out), PerSecond_(perSecond), Wave_(std::clamp<int>(4 * static_cast<int>(Jobs()), 1, CsvWaveBlocks)) {}

    void Sector(const TCsvSector& s) {
        const int n = s.D.TablePoints();
        // A law that cannot evaluate on several threads at once gets one block a wave.
        const int wave = s.D.ReadyForThreads() ? Wave_ : 1;
        const int waves = ((n + CsvBlockRows - 1) / CsvBlockRows + wave - 1) / wave;
        const int blocks = std::max(1, std::min(waves * wave, n / CsvLeastBlockRows));
        const int rows = (n + blocks - 1) / blocks;
        for (int b = 0; b * rows < n; b += wave) {
            const int inWave = std::min(wave, (n - b * rows + rows - 1) / rows);
            const int writing = Written_ > 0 ? 1 : 0;
            // The texts keep their room from wave to wave.
            if (Formatting_.size() < static_cast<std::size_t>(inWave)) Formatting_.resize(static_cast<std::size_t>(inWave));
            ForEachItem(static_cast<std::size_t>(inWave + writing), [&](std::size_t item) {
                const int k = static_cast<int>(item) - writing;
                if (k < 0) return WriteAll();
                std::string& text = Formatting_[static_cast<std::size_t>(k)].Text;
                text.clear();
                const int first = (b + k) * rows;
                FormatCsvRows(s, first, std::min(n, first + rows), PerSecond_, text);
            });
            Formatted_.swap(Formatting_);
            Written_ = inWave;
        }
    }
    void Finish() { WriteAll(); }

private:
    void WriteAll() {
        for (int k = 0; k < Written_; ++k) Out_.Write(Formatted_[static_cast<std::size_t>(k)].Text);
        Written_ = 0;
    }

    TByteSink& Out_;
    const bool PerSecond_;
    const int Wave_;
    // A text a cache line of its own: threads appending to neighbours would
    // otherwise take the line holding both sizes from each other at every row.
    struct alignas(64) TBlockText {
        std::string Text;
    };
    std::vector<TBlockText> Formatting_, Formatted_;
    int Written_ = 0;  // the first texts of Formatted_, still to be written
};

}  // namespace

void WriteSamplesCsv(const TCurveSet& laws, const TSectors& sectors, int onlySector, TByteSink& out,
                     const TProfileUnits* units) {
    const TUnitRule rule = units ? TUnitRule(*units, sectors) : TUnitRule();
    bool perSecond = false;
    out.Write(CsvHeader(rule, sectors, onlySector, perSecond));
    long double start = 0;
    int number = 0;
    TCsvWaves waves(out, perSecond);
    for (const TSectorList* node = sectors.First; node; node = node->Next) {
        ++number;
        if (onlySector != 0 && onlySector != number) {
            // The chain goes on from the last table point, listed or not.
            const TSectorDerivatives d(laws, *node);
            start += d.AtTablePoint(d.TablePoints() - 1).D[0];
            continue;
        }
        TCsvSector s(laws, *node, number, rule);
        s.Start = start;
        start += s.D.AtTablePoint(s.D.TablePoints() - 1).D[0];
        waves.Sector(s);
    }
    waves.Finish();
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
    // Sector numbers are 1-based, the vector is not.
    const THorizontalUnit& left = r.Sectors[j.LeftSector - 1].Unit;
    const THorizontalUnit& right = r.Sectors[j.RightSector - 1].Unit;
    if (left.Kind == right.Kind) return left.Name;
    return std::string(left.Name) + " | " + right.Name;
}

}  // namespace pravix
