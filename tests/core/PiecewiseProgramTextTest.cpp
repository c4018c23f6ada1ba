// A table of random piecewise sectors, written as a section and solved in the
// editor's grid, against the texts an earlier build wrote for the same sectors
// (fixtures/golden/random-piecewise.section): a faster solve must give every
// program line, every written-back cell and every sample exactly as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "text/FormatGeneral.h"
#include "document/Profile.h"
#include "piecewise/PiecewiseCurve.h"
#include "support/Golden.h"
#include "support/RecordingPrompts.h"

using namespace pravix;
using pravix::testing::TRecordingPrompts;
namespace fs = std::filesystem;

namespace {

// Raw engine output only: the standard fixes mt19937's sequence, not that of its
// distributions, and the sectors must be the same on every standard library.
class TDraw {
public:
    explicit TDraw(std::uint32_t seed) : Engine_(seed) {}
    int Int(int lo, int hi) { return lo + static_cast<int>(Engine_() % static_cast<std::uint32_t>(hi - lo + 1)); }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    // A multiple of 1/4 in [lo, hi].
    long double Quarters(int lo, int hi) { return Int(lo * 4, hi * 4) / 4.0L; }

private:
    std::mt19937 Engine_;
};

void FillRandomSector(TSector& s, TDraw& draw) {
    s.ProfileClass = pcPiecewise;
    s.MoveType = draw.Int(0, 3);
    s.OutputType = draw.Int(0, 1);
    s.MoveAxis = draw.Int(0, 15);
    s.LinkAxis = draw.Int(0, 15);
    s.LinkDistance = draw.Quarters(1, 900);
    s.TableLength = draw.Chance(10) ? draw.Int(2, 4) : draw.Int(5, 41);
    s.LeadInSpeedSet = draw.Chance(50);
    s.LeadInAccelSet = draw.Chance(50);
    s.LeadOutSpeedSet = draw.Chance(50);
    s.LeadOutAccelSet = draw.Chance(50);
    s.LeadInSpeed = draw.Chance(30) ? 0.0L : draw.Quarters(-20, 20);
    s.LeadInAccel = draw.Chance(50) ? 0.0L : draw.Quarters(-5, 5);
    s.LeadOutSpeed = draw.Chance(30) ? 0.0L : draw.Quarters(-20, 20);
    s.LeadOutAccel = draw.Chance(50) ? 0.0L : draw.Quarters(-5, 5);
    // Mostly short sectors, now and then a long run of one kind.
    const int points = draw.Chance(15) ? draw.Int(20, 40) : draw.Int(2, 12);
    const int runKind = draw.Chance(50) ? 2 : 1;
    long double x = draw.Quarters(-50, 50);
    for (int i = 0; i < points; ++i) {
        TPointNode p;
        p.Index = i;
        // Only the second point may share the first one's X.
        if (i > 0) x += (i == 1 && draw.Chance(10)) ? 0.0L : draw.Quarters(1, 30);
        p.X = x;
        p.Y = draw.Quarters(-100, 100);
        p.ForceSet = draw.Chance(20);
        p.Force = p.ForceSet ? draw.Quarters(-20, 20) : 0.0L;
        static const int kinds[] = {0, 0, 1, 1, 2, 2, 2, 3};
        p.SegmentKind = points > 12 && draw.Chance(80) ? runKind : kinds[draw.Int(0, 7)];
        s.AppendPoint(p);
    }
}

// FNV-1a of the value bits of every sample, so that a change in any digit shows.
std::string SamplesPrint(const TSector& s) {
    std::uint64_t h = 14695981039346656037ull;
    for (const TVector& v : s.Samples)
        for (long double x : v) {
            unsigned char bytes[10];
            std::memcpy(bytes, &x, sizeof bytes);
            for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
        }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// What the editor shows after applying the sector: the written-back Speed and Y
// cells, the coefficient table and the samples.
std::string SolvedInTheEditor(const TSector& original) {
    TSector s(original);
    TPiecewiseCurve law;
    law.Sector = &s;
    law.Grid = GridFromSector(s);
    const TPiecewiseSolution solution = SolvePiecewise(law.Grid, s);
    law.Update(s);
    std::string text;
    for (int r = 1; r <= law.Grid.PointCount(); ++r)
        text += law.Grid.Cell(gcY, r) + " " + law.Grid.Cell(gcSpeed, r) + "\n";
    for (const TVector& row : solution.Rows) {
        for (long double c : row) text += FormatGeneral(c, 18, 0) + " ";
        text += "\n";
    }
    text += "samples " + SamplesPrint(s) + "\n";
    return text;
}

}  // namespace

TEST(PiecewiseProgramTextTest, RandomSectorsAreWrittenAsBefore) {
    const fs::path expectedFile = fs::path(PRAVIX_FIXTURES) / "golden" / "random-piecewise.section";
    TDraw draw(20240612);
    std::string actual;
    for (int profileNumber = 0; profileNumber < 3; ++profileNumber) {
        TRecordingPrompts prompts;
        TProfile profile(prompts);
        profile.New();
        for (int i = 0; i < 40; ++i) {
            if (i > 0) {
                ASSERT_TRUE(profile.Sectors.InsertSectorAfter());
            }
            FillRandomSector(*profile.Sectors.Current, draw);
        }
        actual += profile.SectionText();
        int number = 1;
        for (TSectorList* s = profile.Sectors.First; s; s = s->Next, ++number)
            actual += "editor " + std::to_string(number) + "\n" + SolvedInTheEditor(*s);
        EXPECT_TRUE(prompts.Messages.empty());
    }
    EXPECT_TRUE(pravix::testing::MatchesGolden(expectedFile, actual));
}
