// The emulator as an independent reading of the program text Pravix writes: run
// on the controller, every table holds the exact profile, and a formula loop holds
// what the fixed table of the same sector holds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/ControllerView.h"
#include "document/Profile.h"
#include "support/TempDir.h"
#include "text/Conversion.h"

using namespace pravix;
namespace fs = std::filesystem;

namespace {

// One unit of the fixed table's last digit.
constexpr double TableUnit = 1e-4;

// Retags every sector in the list and leaves it that way, so a profile keeps the last type set
// until the next call.
void SetOutputType(TProfile& profile, int type) {
    for (TSectorList* s = profile.Sectors.First; s; s = s->Next) s->OutputType = type;
}

// Both runs come from one profile, so entry k of either Sectors list is expected to describe the
// same sector.
struct TBothRuns {
    TControllerRun Points, Formulae;
};

// The complete listing, whose lines are not cut to the file's line length as the
// saved section's are (a MOVEPOLY line may be longer).
std::string ListingText(TProfile& profile) {
    TListing listing;
    // The flag stays set on the caller's profile after the text is built.
    profile.CompleteList = true;
    profile.Apply(listing);
    std::string text;
    for (const auto& line : listing.Lines()) text += line + "\n";
    return text;
}

// The two listings share one profile, so the first must be turned into text and run before the
// sectors are retagged. On return the profile is left with otFormulae, including for callers that
// go on to use its sectors.
TBothRuns RunBoth(TProfile& profile) {
    SetOutputType(profile, otPoints);
    TControllerRun points = RunControllerText(ListingText(profile), false, {});
    SetOutputType(profile, otFormulae);
    TControllerRun formulae = RunControllerText(ListingText(profile), false, {});
    return {std::move(points), std::move(formulae)};
}

// Sector counts and index ranges have to agree before values are compared, since the loop reads
// both tables with the indices of the first run. A failed ASSERT leaves only this function; the
// calling test carries on with its next check.
void ExpectSameTables(const TControllerRun& points, const TControllerRun& formulae) {
    ASSERT_EQ(points.Sectors.size(), formulae.Sectors.size());
    for (std::size_t k = 0; k < points.Sectors.size(); ++k) {
        const TSectorWrites& p = points.Sectors[k];
        const TSectorWrites& f = formulae.Sectors[k];
        SCOPED_TRACE("sector " + std::to_string(p.Sector));
        ASSERT_EQ(p.FirstIndex, f.FirstIndex);
        ASSERT_EQ(p.LastIndex, f.LastIndex);
        double worst = 0;
        std::int64_t where = p.FirstIndex;
        // LastIndex is inclusive: a sector written from 1000 to 1100 has 101 values compared.
        for (std::int64_t i = p.FirstIndex; i <= p.LastIndex; ++i) {
            const double d = std::fabs(points.Table.Value(i) - formulae.Table.Value(i));
            // The strict comparison keeps the first index at which the largest difference occurs,
            // and that is the one reported.
            if (d > worst) worst = d, where = i;
        }
        // A difference of one last digit passes: 12.3456 against 12.3457 is accepted, 12.3458 is
        // not. The small factor absorbs binary rounding when the difference is exactly one unit.
        EXPECT_LE(worst, TableUnit * (1 + 1e-9)) << "at index " << where;
    }
}

// Each move problem becomes its own non-fatal failure, so one run lists them all with their
// program lines.
void ExpectCleanRun(const TControllerRun& run) {
    EXPECT_TRUE(run.Table.Overlaps().empty());
    for (const auto& p : run.MoveProblems) ADD_FAILURE() << "line " << p.Line << ": " << p.Text;
}

TEST(ControllerProgram, EveryExampleAndFixtureRunsInBothModesAndHoldsTheFixedTable) {
    int files = 0, movePolys = 0;
    for (const fs::path& folder : {fs::path(PRAVIX_EXAMPLES), fs::path(PRAVIX_FIXTURES)})
        for (const auto& entry : fs::directory_iterator(folder)) {
            // The match is case-sensitive, so a file ending in .bas is passed over.
            if (entry.path().extension() != ".BAS") continue;
            SCOPED_TRACE(entry.path().string());
            TSilentPrompts prompts;
            TProfile profile(prompts);
            try {
                // Files that do not load, or whose conversion throws, are skipped rather than
                // failed; the minimum counts after the loop limit how many can drop out unnoticed.
                if (profile.Open(entry.path().string()) != TOpenResult::Loaded) continue;
            } catch (const TConversionError&) {
                continue;
            }
            profile.InitialTableValue = 1000;  // one fixture starts its table below 0
            const TBothRuns runs = RunBoth(profile);
            ExpectCleanRun(runs.Points);
            ExpectCleanRun(runs.Formulae);
            ExpectSameTables(runs.Points, runs.Formulae);
            // Adds 1 for each MOVEPOLY and 0 for other moves, from the points run alone so that no
            // move counts twice.
            for (const auto& m : runs.Points.Moves) movePolys += m.Kind == "MOVEPOLY";
            // The fixed table is the exact profile rounded to four decimals.
            for (const auto& s : ControllerStrays(profile.Laws, profile.Sectors, runs.Points))
                if (s.Compared) {
                    // Rounding to four decimals moves a value by at most half a unit: 1.23456
                    // becomes 1.2346, which is 0.00004 away and within 0.00005.
                    EXPECT_LE(s.Largest, TableUnit / 2 * (1 + 1e-6)) << "sector " << s.Number;
                }
            ++files;
        }
    // Without these floors an empty folder, or one where every file is skipped, would pass with
    // nothing compared.
    EXPECT_GE(files, 8);
    EXPECT_GE(movePolys, 39);
}

// Sectors of every closed-form class, with and without leads, idle parts,
// negative distances and the start values a chain of sectors gives them.
TEST(ControllerProgram, FormulaLoopsOfEveryClassHoldTheFixedTable) {
    // Each entry begins with the class name, which is appended to the ProfileClass key below, and
    // has no trailing newline. Sector numbers follow from the position in the array.
    const char* const sectors[] = {
        "SinCurve\n'->TableLength=101\n'->MoveDistance=123.456",
        "SinCurve\n'->TableLength=1001\n'->MoveDistance=-0.001",
        "SinSpeedCurve\n'->TableLength=81\n'->BaseDistance=60.5\n'->ExcitationDistance=-40.25",
        "SinSpeedCurve\n'->TableLength=501\n'->BaseDistance=-1234.5678\n'->ExcitationDistance=3.3",
        "SinConstCurve\n'->TableLength=101\n'->MoveDistance=100\n'->LeadIn%=30\n'->LeadOut%=30",
        "SinConstCurve\n'->TableLength=777\n'->MoveDistance=-9876.54321\n'->LeadIn%=15\n'->LeadOut%=35",
        "SinConstCurve\n'->TableLength=201\n'->MoveDistance=50\n'->LeadIn%=33.3333\n'->LeadOut%=0",
        "SinConstCurve\n'->TableLength=201\n'->MoveDistance=50\n'->LeadIn%=100\n'->LeadOut%=100",
        "OffsetSinCurve\n'->TableLength=301\n'->MoveDistance=77.7\n'->LeadIn%=30\n'->LeadOut%=30",
        "OffsetSinCurve\n'->TableLength=151\n'->MoveDistance=-120\n'->LeadIn%=0\n'->LeadOut%=12.5",
        "OffsetSinCurve\n'->TableLength=151\n'->MoveDistance=20\n'->LeadIn%=40\n'->LeadOut%=59.9",
        "OffsetSinSpeedCurve\n'->TableLength=1201\n'->BaseDistance=-10\n'->ExcitationDistance=33.3\n"
        "'->LeadIn%=30\n'->LeadOut%=30",
        "OffsetSinSpeedCurve\n'->TableLength=99\n'->BaseDistance=250\n'->ExcitationDistance=-0.75\n"
        "'->LeadIn%=5\n'->LeadOut%=0",
        "OffsetSinSpeedConstCurve\n'->TableLength=1501\n'->BaseDistance=20\n'->ExcitationDistance=80\n"
        "'->LeadIn%=20\n'->LeadOut%=20\n'->IdleIn%=10\n'->IdleOut%=10",
        "OffsetSinSpeedConstCurve\n'->TableLength=333\n'->BaseDistance=-3.21\n'->ExcitationDistance=-654.3\n"
        "'->LeadIn%=12.5\n'->LeadOut%=40\n'->IdleIn%=0\n'->IdleOut%=25",
    };
    std::string text = "'Start Pravix Section\r\ntablestart=1000\r\n";
    int number = 0;
    for (const char* s : sectors) {
        const std::string n = std::to_string(++number);
        std::string body = s;
        // Stepping by 2 passes the inserted pair; a step of 1 would find the same newline again
        // and never end.
        for (std::size_t at = 0; (at = body.find('\n', at)) != std::string::npos; at += 2) body.replace(at, 1, "\r\n");
        text += "'Start Pravix Sector" + n + "\r\n'->ProfileClass=" + body +
                "\r\n'->OutputType=Points\r\n'->MoveType=None\r\n'Stop Pravix Sector" + n + "\r\n";
    }
    text += "'Stop Pravix Section\r\n";
    pravix::testing::TTempDir dir;
    pravix::testing::WriteBytes(dir.File("cases.BAS"), text);
    TSilentPrompts prompts;
    TProfile profile(prompts);
    ASSERT_EQ(profile.Open(dir.File("cases.BAS")), TOpenResult::Loaded);
    // A sector lost in loading would otherwise just shrink the comparisons below.
    ASSERT_EQ(profile.Sectors.SectorCount, number);
    const TBothRuns runs = RunBoth(profile);
    ExpectCleanRun(runs.Formulae);
    ExpectSameTables(runs.Points, runs.Formulae);
    // Here the formula run itself is measured against the laws, not the rounded points run as in
    // the test above.
    for (const auto& s : ControllerStrays(profile.Laws, profile.Sectors, runs.Formulae)) {
        EXPECT_TRUE(s.Compared) << s.Number;
        // The bound is 1e-5, a tenth of a table unit, so it catches errors that the comparison
        // with the fixed table lets through.
        EXPECT_LE(s.Largest, 1e-9 * 1e4) << "sector " << s.Number;  // a double's digits of values near 1e4
        EXPECT_TRUE(s.Steps.empty()) << s.Number;
    }
}

}  // namespace
