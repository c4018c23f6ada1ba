// The report and the jerk shape of every test file, every example and a profile of
// long sectors of every closed-form class and move, written to the last bit and
// compared with the recording kept next to them. Work on the derivative sweeps for
// speed or structure must leave every value as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <sstream>

#include "analysis/ProfileReport.h"
#include "document/Profile.h"
#include "model/SectorFingerprint.h"
#include "views/SampledCurve.h"
#include "support/Chunking.h"
#include "support/Golden.h"

namespace pravix {
namespace {

namespace fs = std::filesystem;
const fs::path Recording = fs::path(PRAVIX_FIXTURES) / "golden" / "reports.records";

// Every bit of a value: hexadecimal floating point keeps them all, the sign of
// zero included.
struct TExact {
    long double V;
};
std::ostream& operator<<(std::ostream& out, TExact e) { return out << std::hexfloat << e.V << std::defaultfloat; }

void WriteExtremes(std::ostream& out, const TExtremes& e) {
    out << " min " << TExact{e.Minimum} << " at " << TExact{e.MinimumAt} << " in " << e.MinimumSector
        << " max " << TExact{e.Maximum} << " at " << TExact{e.MaximumAt} << " in " << e.MaximumSector << "\n";
}

void WriteCharacteristics(std::ostream& out, const TSectorCharacteristics& c) {
    out << "sector " << c.Number << " class " << c.ProfileClass << " unit " << static_cast<int>(c.Unit.Kind)
        << " " << TExact{c.Unit.Length} << " " << c.Unit.Name << (c.Unit.Degenerate ? " degenerate" : "")
        << " start " << TExact{c.StartPosition} << " end " << TExact{c.EndPosition} << " span "
        << TExact{c.Span} << "\n";
    for (const TExtremes& e : c.Extremes) WriteExtremes(out, e);
}

void WriteReport(std::ostream& out, const TCurveSet& laws, const TSectors& sectors) {
    const TProfileReport r = ReportProfile(laws, sectors);
    for (const auto& c : r.Sectors) WriteCharacteristics(out, c);
    WriteCharacteristics(out, r.Whole);
    for (const TJointJump& j : r.Joints) {
        out << "joint " << j.LeftSector << " " << j.RightSector << " point " << j.Point << " x "
            << TExact{j.X};
        for (int k = 0; k < DerivativeOrders; ++k) out << " " << TExact{j.Jump[k]} << (j.Marked[k] ? "!" : "");
        out << "\n";
    }
    out << "largest";
    for (long double v : r.Largest) out << " " << TExact{v};
    out << "\ntolerance";
    for (long double v : r.Tolerance) out << " " << TExact{v};
    out << "\n";
    int number = 0;
    for (const TSectorList* s = sectors.First; s; s = s->Next) {
        const TVector jerk = JerkShape(laws, *s);
        TFingerprint f;
        for (long double v : jerk) f.Add(v);
        out << "jerk " << ++number << " " << jerk.size() << " " << std::hex << f.Value() << std::dec << "\n";
    }
}

// Long sectors of every closed-form class under each move, with leads, idles and
// distances that are not round.
void LongSectors(TProfile& profile) {
    profile.New();
    TSectors& sectors = profile.Sectors;
    const int classes[] = {pcSin, pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed,
                           pcOffsetSinSpeedConst};
    int i = 0;
    for (int cls : classes)
        for (int move : {mtNone, mtCam, mtCambox}) {
            if (i++ > 0) sectors.InsertSectorAfter();
            TSector& s = *sectors.Current;
            s.ProfileClass = cls;
            s.MoveType = move;
            s.TableLength = move == mtNone ? 20001 : 3001 + 997 * move;
            s.MoveDistance = 123.456L - 37.25L * i;
            s.ExcitationDistance = 51.7L + 3 * i;
            s.LeadInPercent = 12.5L + i;
            s.LeadOutPercent = 31 - i;
            s.IdleInPercent = 3 + i % 4;
            s.IdleOutPercent = 7.25L;
            s.LinkDistance = 360.5L + i;
            s.LinkSpeed = 12.75L;
        }
}

std::string RecordReports() {
    std::ostringstream out;
    std::vector<fs::path> files;
    for (const char* folder : {PRAVIX_FIXTURES, PRAVIX_EXAMPLES})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".BAS") files.push_back(entry.path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename() < b.filename();
    });
    for (const fs::path& file : files) {
        TSilentPrompts prompts;
        TProfile profile(prompts);
        try {
            if (profile.Open(file.string()) != TOpenResult::Loaded) continue;
        } catch (const std::exception&) {
            continue;  // a file that does not open has no report
        }
        out << "file " << file.filename().string() << "\n";
        WriteReport(out, profile.Laws, profile.Sectors);
    }
    TSilentPrompts prompts;
    TProfile profile(prompts);
    LongSectors(profile);
    out << "long sectors\n";
    WriteReport(out, profile.Laws, profile.Sectors);
    return out.str();
}

TEST(ReportRecordTest, EveryReportIsAsRecorded) {
    EXPECT_TRUE(testing::MatchesGolden(Recording, RecordReports()));
}

// Each sweep split over threads, however small, gives every value bit for bit.
TEST(ReportRecordTest, SweepsSplitOverThreadsReportTheSame) {
    const testing::TScopedChunking split;
    EXPECT_TRUE(testing::MatchesGolden(Recording, RecordReports(), {.Writes = false}));
}

// The laws that keep what they solve from a sector's parameters cannot keep it
// for parameters that are no numbers; split over threads, such sectors still
// sweep as in one run.
TEST(ReportRecordTest, SectorsWithParametersThatAreNoNumbersSweepTheSameSplit) {
    const auto record = [] {
        TSilentPrompts prompts;
        TProfile profile(prompts);
        profile.New();
        TSectors& sectors = profile.Sectors;
        const long double nan = std::numeric_limits<long double>::quiet_NaN();
        for (int cls : {pcSinConst, pcOffsetSinSpeedConst}) {
            if (cls != pcSinConst) sectors.InsertSectorAfter();
            TSector& s = *sectors.Current;
            s.ProfileClass = cls;
            s.TableLength = 5001;
            s.LeadInPercent = nan;
        }
        std::ostringstream out;
        WriteReport(out, profile.Laws, profile.Sectors);
        for (const TSectorList* s = sectors.First; s; s = s->Next)
            for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration}) {
                const TSampledCurve curve = SampleCurve(profile.Laws.Of(*s), *s, order, {3, 500});
                TFingerprint f;
                for (const TCurveVertex& v : curve.Vertices) f.Add(v.Value);
                out << "curve " << order << " " << curve.Vertices.size() << " " << f.Value() << "\n";
            }
        return out.str();
    };
    const std::string oneRun = record();
    const testing::TScopedChunking split;
    EXPECT_EQ(record(), oneRun);
}

}  // namespace
}  // namespace pravix
