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
            if (j.Marked[k]) failures.push_back({&j, k});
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

}  // namespace

std::string RoundTripText(long double v) {
    std::string text;
    AppendRoundTrip(text, v);
    return text;
}

void WriteSamplesCsv(const TCurveSet& laws, const TSectors& sectors, int onlySector, TByteSink& out) {
    out.Write("sector,class,index,x,position,speed,acceleration,jerk\n");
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
                AppendRoundTrip(text, d.UnitX(i));
                for (long double value : v.D) {
                    text += ',';
                    AppendRoundTrip(text, value);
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

std::string SamplesCsv(const TCurveSet& laws, const TSectors& sectors, int onlySector) {
    TStringSink text;
    WriteSamplesCsv(laws, sectors, onlySector, text);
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

std::string JointUnitText(const TProfileReport& r, const TJointJump& j) {
    const THorizontalUnit& left = r.Sectors[j.LeftSector - 1].Unit;
    const THorizontalUnit& right = r.Sectors[j.RightSector - 1].Unit;
    if (left.Kind == right.Kind) return left.Name;
    return std::string(left.Name) + " | " + right.Name;
}

}  // namespace pravix
