// The double table path, the end values and the solved-coefficient caches change
// no output: every text is compared with the long double evaluation.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "curves/OffsetSinSpeedConstCurve.h"
#include "curves/SectorChecks.h"
#include "piecewise/PiecewiseCurve.h"
#include "curves/SinConstCurve.h"
#include "curves/SinCurve.h"
#include "curves/TableWriter.h"
#include "platform/Chunks.h"
#include "document/Profile.h"
#include "text/Conversion.h"
#include "support/Chunking.h"
#include "support/FastTableCheck.h"

using namespace pravix;
using pravix::testing::ClosedFormClasses;
namespace fs = std::filesystem;

namespace {

// The section text with the double path, then from Evaluate alone.
std::pair<std::string, std::string> BothSections(TProfile& profile) {
    const std::string fast = profile.SectionText();
    for (int c = 0; c < ProfileClassCount; ++c) profile.Laws[c].DoubleTables = false;
    const std::string exact = profile.SectionText();
    for (int c = 0; c < ProfileClassCount; ++c) profile.Laws[c].DoubleTables = true;
    return {fast, exact};
}

TEST(FastTables, SectionOfEveryExampleAndFixtureIsTheLongDoubleOne) {
    const fs::path fixtures = PRAVIX_FIXTURES;
    std::vector<fs::path> files;
    for (const fs::path& dir : {fixtures, fixtures.parent_path().parent_path() / "examples"})
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".BAS") files.push_back(e.path());
    ASSERT_GE(files.size(), 7u);
    for (const fs::path& file : files) {
        TSilentPrompts prompts;
        TProfile profile(prompts);
        try {
            profile.Open(file.string());
        } catch (const TConversionError&) {
            // What was read before the error is a profile as well.
        }
        const auto [fast, exact] = BothSections(profile);
        EXPECT_EQ(fast, exact) << file;
    }
}

// A full section of random sectors of every closed-form class, each table written
// whole, against the same section from Evaluate alone.
TEST(FastTables, SectionOfRandomSectorsIsTheLongDoubleOne) {
    pravix::testing::TFastTableCases cases(20260101);
    for (int round = 0; round < 3; ++round) {
        TSilentPrompts prompts;
        TProfile profile(prompts);
        profile.New();
        for (int i = 0; i < MaxSectors; ++i) {
            TSector s = cases.NextSector();
            s.TableLength = 2 + static_cast<int>(s.TableLength % 3000);
            if (i > 0) profile.Sectors.InsertSectorAfter();
            s.MoveType = i % 3;
            // A sector that rises by nothing is refused rather than written.
            if (IsClosedFormDwell(s)) s.MoveDistance = 1;
            static_cast<TSector&>(*profile.Sectors.Current) = s;
        }
        const auto [fast, exact] = BothSections(profile);
        ASSERT_EQ(fast, exact) << "round " << round;
    }
}

// A table long enough to be made on several threads gives the text one thread
// makes, by both paths, for every closed-form class.
TEST(FastTables, TablesMadeOnSeveralThreadsAreTheOnesMadeOnOne) {
    pravix::testing::TFastTableCases cases(20261231);
    for (int profileClass : ClosedFormClasses()) {
        SCOPED_TRACE(profileClass);
        TSilentPrompts prompts;
        TProfile profile(prompts);
        profile.New();
        TSector s = cases.NextSector();
        s.ProfileClass = profileClass;
        s.TableLength = 150001;
        s.MoveType = mtNone;
        if (IsClosedFormDwell(s)) s.MoveDistance = 1;
        static_cast<TSector&>(*profile.Sectors.Current) = s;
        const unsigned old = SetJobs(1);
        const std::string one = profile.SectionText();
        SetJobs(8);
        const auto [fast, exact] = BothSections(profile);
        SetJobs(old);
        EXPECT_TRUE(fast == one);
        EXPECT_TRUE(exact == one);
    }
}

// A table whose values leave the number range past its first fifth is refused
// alike when its runs are made on other threads and when one thread makes it all.
TEST(FastTables, AnOverflowOnAnyThreadRefusesTheTable) {
    const pravix::testing::TScopedChunking small;
    TSinCurve law;
    TSector huge;
    huge.TableLength = 1001;
    huge.MoveDistance = 1e4932L;
    for (const unsigned jobs : {1u, 8u}) {
        const unsigned old = SetJobs(jobs);
        EXPECT_EQ(table_text::WritesInWaves(law, huge.TableLength), jobs > 1) << jobs << " jobs";
        TListing listing;
        EXPECT_EQ(law.GenerateSector(huge, listing, 2, 1e4932L), TSectorFault::Overflow) << jobs << " jobs";
        SetJobs(old);
    }
}

// A sample of the long run outside the quick suite: the text of each value, and the
// bound of its double evaluation, on values chosen to strain both.
TEST(FastTables, RandomValuesKeepTheirTextAndTheirBound) {
    pravix::testing::TFastTableTally tally;
    EXPECT_EQ(pravix::testing::CheckFastTableValues(1, 300000, tally), "");
    // Most values are decided in double even among these, chosen to be hard (many
    // sit on a rounding boundary or beyond the double path's range); a bound too
    // loose to decide would make the path gain nothing.
    EXPECT_GT(tally.Decided, tally.Values / 2);
}

// Values exactly on a rounding boundary, and a hair to either side, cannot be told
// apart in double: they take the long double path and keep its digits.
TEST(FastTables, ValuesOnARoundingBoundaryKeepTheirDigits) {
    TCurveSet laws;
    pravix::testing::TFastTableTally tally;
    for (int cls : ClosedFormClasses()) {
        TSector s;
        s.ProfileClass = cls;
        s.LeadInPercent = s.LeadOutPercent = s.IdleInPercent = s.IdleOutPercent = 20;
        s.TableLength = 101;
        for (int i : {10, 30, 50, 77}) {
            const long double value = laws.Of(s).Evaluate(s, TDerivative::Position, TablePointX(i, s.TableLength));
            for (long double half : {12.34565L, -12.34565L, 0.00005L, -0.00005L}) {
                const long double start = half - value;
                for (long double nudge : {0.0L, 1e-15L, -1e-15L})
                    EXPECT_EQ(pravix::testing::CheckFastTableValue(laws.Of(s), s, start + nudge, i, tally), "");
            }
        }
    }
}

TEST(EndValues, AreTheLastValueOfTheRangeForEveryClass) {
    TCurveSet laws;
    pravix::testing::TFastTableCases cases(77);
    for (int round = 0; round < 200; ++round) {
        TSector s = cases.NextSector();
        for (int n : {-3, 0, 1, 2, 3, 101, 10001}) {
            s.TableLength = n;
            EXPECT_EQ(laws.Of(s).EndValue(s), laws.Of(s).AnalyseRange(s, TDerivative::Position).LastValue)
                << "class " << s.ProfileClass << " n " << n;
        }
    }
}

TEST(EndValues, OfAPiecewiseSectorIsItsLastSample) {
    TCurveSet laws;
    auto& law = static_cast<TPiecewiseCurve&>(laws[pcPiecewise]);
    TSector s;
    s.ProfileClass = pcPiecewise;
    for (int n : {0, 1, 2, 5}) {
        s.TableLength = n;
        for (std::size_t stored : {0, 1, 3, 5}) {
            s.Samples[0].assign(stored, 0);
            for (std::size_t i = 0; i < stored; ++i) s.Samples[0][i] = 10.0L * (i + 1);
            EXPECT_EQ(law.EndValue(s), law.AnalyseRange(s, TDerivative::Position).LastValue) << n << " " << stored;
        }
    }
}

// One law object keeps its solutions: each parameter of the key changes what it
// gives, exactly as a fresh object computes it, however sectors alternate.
TEST(SolvedShapes, FollowEveryParameterAndNeverGoStale) {
    struct TField {
        const char* Name;
        long double TSector::*Member;
    };
    const std::vector<std::pair<int, std::vector<TField>>> keys = {
        {pcSinConst,
         {{"MoveDistance", &TSector::MoveDistance},
          {"LeadInPercent", &TSector::LeadInPercent},
          {"LeadOutPercent", &TSector::LeadOutPercent}}},
        {pcOffsetSinSpeedConst,
         {{"ExcitationDistance", &TSector::ExcitationDistance},
          {"IdleInPercent", &TSector::IdleInPercent},
          {"IdleOutPercent", &TSector::IdleOutPercent},
          {"LeadInPercent", &TSector::LeadInPercent},
          {"LeadOutPercent", &TSector::LeadOutPercent}}},
    };
    TCurveSet kept;
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> percent(5, 40);
    for (const auto& [cls, fields] : keys) {
        TSector s;
        s.ProfileClass = cls;
        s.LeadInPercent = s.LeadOutPercent = s.IdleInPercent = s.IdleOutPercent = 25;
        // Positions in every phase of both laws.
        const std::vector<long double> xs = {0.1L, 0.3L, 0.45L, 0.5L, 0.55L, 0.7L, 0.9L};
        auto values = [&xs](TCurveClass& law, const TSector& sector) {
            std::vector<long double> v;
            for (long double x : xs)
                for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration}) v.push_back(law.Evaluate(sector, order, x));
            return v;
        };
        for (const TField& f : fields) {
            const std::vector<long double> before = values(kept[cls], s);
            TSector changed = s;
            changed.*f.Member += percent(rng);
            TCurveSet fresh;
            const std::vector<long double> after = values(kept[cls], changed);
            EXPECT_NE(after, before) << f.Name;
            EXPECT_EQ(after, values(fresh[cls], changed)) << f.Name;
            // A sign of zero is another key as well.
            TSector signedZero = s;
            signedZero.*f.Member = -0.0L;
            TCurveSet fresh2;
            EXPECT_EQ(values(kept[cls], signedZero), values(fresh2[cls], signedZero)) << f.Name;
        }
        // More sectors in turn than the cache holds.
        std::vector<TSector> many(20, s);
        for (std::size_t i = 0; i < many.size(); ++i) many[i].LeadInPercent = 1 + static_cast<long double>(i);
        for (int pass = 0; pass < 2; ++pass)
            for (const TSector& m : many) {
                TCurveSet fresh;
                ASSERT_EQ(values(kept[cls], m), values(fresh[cls], m)) << "lead-in " << m.LeadInPercent;
            }
    }
}

// A solve that overflows refuses its sector every time the sector is written, as
// a table or as a formula, not only the first time, when the shape is solved
// rather than taken from the cache.
TEST(SolvedShapes, KeepTheFaultOfTheirSolve) {
    for (const int cls : {pcOffsetSinSpeedConst}) {
        TSector s;
        s.ProfileClass = cls;
        s.TableLength = 11;
        // Leads this short give coefficients beyond the range while the positions stay in it.
        s.LeadInPercent = s.LeadOutPercent = 1e-6L;
        s.MoveDistance = s.ExcitationDistance = 1e4930L;
        TCurveSet laws;
        for (const int output : {otPoints, otFormulae})
            for (int pass = 0; pass < 2; ++pass) {
                s.OutputType = output;
                TListing listing;
                EXPECT_EQ(laws[cls].GenerateSector(s, listing, 1, 0), TSectorFault::Overflow)
                    << cls << ", output " << output << ", pass " << pass;
            }
    }
}

}  // namespace
