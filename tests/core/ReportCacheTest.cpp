/*
 * Checks that the reports a TReportCache keeps and updates equal, bit for bit, those ReportProfile
 * computes from nothing. Exact equality is demanded so that reuse of earlier sweeps can never show
 * in a figure. The comparison helpers nest, from extremes to sectors to the whole report, and pass
 * down a text that names the file, edit, sector and order of a difference. One set of edits runs
 * with plain and with split sweeps; the other tests feed the cache with derivatives swept by a
 * view and count how many sweeps an edit costs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "analysis/ReportCache.h"
#include "document/Profile.h"
#include "model/SectorFingerprint.h"
#include "views/SampledCurve.h"
#include "support/Chunking.h"

namespace pravix {
namespace {

// The 80 value bits: -0 and 0 differ, the padding does not count.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Works only inside a function that has kept, fresh and where in scope. The argument is pasted in
// as a member path, so Unit.Length and Largest[k] are possible as well.
#define EXPECT_BITS(field) EXPECT_TRUE(SameBits(kept.field, fresh.field)) << where << " " #field ": " << kept.field << " vs " << fresh.field

// The places and sectors are compared besides the values. If two points share an extreme, the kept
// report must therefore choose the same one as the fresh report.
void ExpectSameExtremes(const TExtremes& kept, const TExtremes& fresh, const std::string& where) {
    EXPECT_BITS(Minimum);
    EXPECT_BITS(Maximum);
    EXPECT_BITS(MinimumAt);
    EXPECT_BITS(MaximumAt);
    EXPECT_EQ(kept.MinimumSector, fresh.MinimumSector) << where;
    EXPECT_EQ(kept.MaximumSector, fresh.MaximumSector) << where;
}

void ExpectSameCharacteristics(const TSectorCharacteristics& kept, const TSectorCharacteristics& fresh,
                               const std::string& where) {
    EXPECT_EQ(kept.Number, fresh.Number) << where;
    EXPECT_EQ(kept.ProfileClass, fresh.ProfileClass) << where;
    EXPECT_EQ(kept.Unit.Kind, fresh.Unit.Kind) << where;
    EXPECT_BITS(Unit.Length);
    // Compares the characters, since Name is a C string and equal names need not share an address.
    EXPECT_STREQ(kept.Unit.Name, fresh.Unit.Name) << where;
    EXPECT_EQ(kept.Unit.Degenerate, fresh.Unit.Degenerate) << where;
    EXPECT_BITS(StartPosition);
    EXPECT_BITS(EndPosition);
    EXPECT_BITS(Span);
    for (int k = 0; k < DerivativeOrders; ++k)
        ExpectSameExtremes(kept.Extremes[k], fresh.Extremes[k], where + " order " + std::to_string(k));
}

void ExpectSameReport(const TProfileReport& kept, const TProfileReport& fresh, const std::string& where) {
    // A different count ends this helper before the loop could index past the shorter list. It
    // leaves only the helper; the caller goes on with its next edit.
    ASSERT_EQ(kept.Sectors.size(), fresh.Sectors.size()) << where;
    for (std::size_t i = 0; i < kept.Sectors.size(); ++i)
        ExpectSameCharacteristics(kept.Sectors[i], fresh.Sectors[i], where + " sector " + std::to_string(i + 1));
    ExpectSameCharacteristics(kept.Whole, fresh.Whole, where + " whole");
    ASSERT_EQ(kept.Joints.size(), fresh.Joints.size()) << where;
    for (std::size_t i = 0; i < kept.Joints.size(); ++i) {
        const TJointJump& a = kept.Joints[i];
        const TJointJump& b = fresh.Joints[i];
        const std::string at = where + " joint " + std::to_string(i);
        EXPECT_EQ(a.LeftSector, b.LeftSector) << at;
        EXPECT_EQ(a.RightSector, b.RightSector) << at;
        EXPECT_EQ(a.Point, b.Point) << at;
        EXPECT_TRUE(SameBits(a.X, b.X)) << at;
        for (int k = 0; k < DerivativeOrders; ++k) {
            EXPECT_TRUE(SameBits(a.Jump[k], b.Jump[k])) << at << " order " << k << ": " << a.Jump[k] << " vs " << b.Jump[k];
            EXPECT_EQ(a.Marked[k], b.Marked[k]) << at << " order " << k;
        }
    }
    EXPECT_BITS(RelativeTolerance);
    for (int k = 0; k < DerivativeOrders; ++k) {
        EXPECT_BITS(Largest[k]);
        EXPECT_BITS(Tolerance[k]);
    }
}

#undef EXPECT_BITS

// One step in a series. Apply changes the sectors in place, and Tolerance is the jump tolerance
// both reports are then asked for; it lets the last entry change the question while the sectors
// stay as they are.
struct TEdit {
    const char* Name;
    std::function<void(TSectors&)> Apply;
    long double Tolerance = DefaultJumpTolerance;
};

// A number beyond the end means the last sector, so the same edits work on files of any length: 99
// is used for "the last", and 2 falls back to the first where there is only one.
TSectorList& Nth(TSectors& s, int number) { return *s.SectorAt(std::min(number, s.SectorCount)); }

// Edits that change one sector, shift the starts of all after it (by amounts
// small and so large that neighbouring positions round together), repeat a
// sector, and add and remove sectors; after each, the kept report against a fresh
// one.
const TEdit Edits[] = {
    {"unchanged", [](TSectors&) {}},
    {"moveOfTheSecond", [](TSectors& s) { Nth(s, 2).MoveDistance += 0.375L; }},
    {"hugeMoveOfTheFirst", [](TSectors& s) { s.First->MoveDistance = 1e15L; }},
    {"hugeMoveBack", [](TSectors& s) { s.First->MoveDistance = 100; }},
    {"oddMoveOfTheFirst", [](TSectors& s) { s.First->MoveDistance = 1e6L / 3; }},
    {"negativeMoveOfTheFirst", [](TSectors& s) { s.First->MoveDistance = -7e9L / 7; }},
    {"longerTableOfTheLast", [](TSectors& s) { Nth(s, 99).TableLength += 13; }},
    {"classOfTheSecond", [](TSectors& s) { Nth(s, 2).ProfileClass = pcSinSpeed; }},
    {"firstRepeatedAtTheEnd", [](TSectors& s) {
         // Copied by value before the list is changed.
         const TSector copy = *s.First;
         s.MoveTo(s.SectorCount);
         s.InsertSectorAfter();
         // The cast assigns only the sector's data. The new node keeps its own links, which a copy
         // of the whole node would overwrite.
         static_cast<TSector&>(*s.Current) = copy;
     }},
    {"firstDeleted", [](TSectors& s) {
         s.MoveTo(1);
         // A single sector is kept, so the reports that follow still have something to describe.
         if (s.SectorCount > 1) s.DeleteCurrentSector();
     }},
    {"otherTolerance", [](TSectors&) {}, 1e-3L},
};

void ExpectKeptEqualsFreshAfterEveryEdit() {
    for (const char* file : {"all-classes.BAS", "mixed.BAS", "corner-cases.BAS", "smooth.BAS",
                             "around.BAS", "speed-step.BAS"}) {
        TSilentPrompts prompts;
        TProfile profile(prompts);
        ASSERT_EQ(profile.Open(std::string(PRAVIX_FIXTURES) + "/" + file), TOpenResult::Loaded) << file;
        // One cache lives through all edits of a file, and the edits build on each other. Each
        // report can thus reuse what the cache kept from earlier states, which is where a stale
        // value would show.
        TReportCache cache;
        for (const TEdit& edit : Edits) {
            edit.Apply(profile.Sectors);
            const TProfileReport fresh = ReportProfile(profile.Laws, profile.Sectors, edit.Tolerance);
            ExpectSameReport(cache.Report(profile.Laws, profile.Sectors, edit.Tolerance), fresh,
                             std::string(file) + " " + edit.Name);
        }
    }
}

TEST(ReportCacheTest, KeptReportEqualsAFreshOneBitForBitAfterEveryEdit) {
    ExpectKeptEqualsFreshAfterEveryEdit();
}

// Sweeps split over threads keep records joined from their runs, which a shifted
// start must read as it reads those of one run.
TEST(ReportCacheTest, KeptReportOfSweepsSplitOverThreadsEqualsAFreshOne) {
    // The setting holds as long as this object lives, so it must be declared before the edits run
    // and stay in scope until they end.
    const testing::TScopedChunking split({3, 5});
    ExpectKeptEqualsFreshAfterEveryEdit();
}

// A report that takes a sector's derivatives from the views' sweep of it (of its
// position or its speed) equals a fresh one, for every closed form and move.
TEST(ReportCacheTest, DerivativesTheViewsSweptGiveTheFreshReport) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    ASSERT_EQ(profile.Open(std::string(PRAVIX_FIXTURES) + "/all-classes.BAS"), TOpenResult::Loaded);
    TSectors& sectors = profile.Sectors;
    // Adds one long sector for each kind of move, so that the three moves are covered for the same
    // class and the same distances.
    for (int move : {mtNone, mtCam, mtCambox}) {
        sectors.InsertSectorAfter();
        TSector& s = *sectors.Current;
        s.ProfileClass = pcSinSpeed;
        s.MoveType = move;
        s.TableLength = 2001;
        s.MoveDistance = 37.5L;
        s.ExcitationDistance = 12.25L;
        s.LinkDistance = 90;
        s.LinkSpeed = 7;
    }
    const TProfileReport fresh = ReportProfile(profile.Laws, sectors);
    int taken = 0;
    for (const TSectorList* node = sectors.First; node; node = node->Next)
        for (TDerivative order : {TDerivative::Position, TDerivative::Speed}) {
            // Shelf, view and cache are new for each sector and order. Only this one sector can
            // then come from a view's sweep, and a difference points straight at it.
            const auto shelf = std::make_shared<TDerivativeShelf>();
            TCurveCache view;
            view.KeepDerivativesIn(shelf);
            TCurveClass& law = profile.Laws.Of(*node);
            view.Curve(law, *node, order, {0, 300});
            // The shelf is looked up by the sector's fingerprint and its law together. Sectors
            // that leave nothing there are still compared, but not counted.
            if (shelf->Find(SectorFingerprint(*node), &law)) ++taken;
            TReportCache cache;
            cache.TakeDerivativesFrom(shelf);
            ExpectSameReport(cache.Report(profile.Laws, sectors), fresh,
                             "class " + std::to_string(node->ProfileClass) + " order " + std::to_string(Index(order)));
        }
    // Without this count the test would also pass if the shelf stayed empty and the cache swept
    // everything itself. Nine closed-form sectors in two orders make at least 18.
    EXPECT_GE(taken, 2 * 9) << "every closed-form sector, for both orders";
}

// After an edit of one sector only that sector is swept, though the starts of the
// sectors after it moved; a start so far off that their positions round together
// may need them swept again, and the report is still the fresh one.
TEST(ReportCacheTest, AnEditSweepsOnlyTheEditedSector) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    profile.New();
    TSectors& sectors = profile.Sectors;
    const int classes[] = {pcSin, pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed,
                           pcOffsetSinSpeedConst};
    // A new profile already has its first sector, so only eleven are inserted. Each class comes up
    // twice, but the distances 100 to 111 keep all twelve sectors different, and none can borrow
    // the sweep of another.
    for (int i = 0; i < 12; ++i) {
        if (i > 0) sectors.InsertSectorAfter();
        sectors.Current->ProfileClass = classes[i % 6];
        sectors.Current->TableLength = 2001;
        sectors.Current->MoveDistance = 100 + i;
    }
    TReportCache cache;
    cache.Report(profile.Laws, sectors);
    EXPECT_EQ(cache.Sweeps(), 12);
    cache.Report(profile.Laws, sectors);
    EXPECT_EQ(cache.Sweeps(), 12);

    // The fourth sector goes from 103 to 101, which moves the starts of sectors 5 to 12 by -2.
    // Their shapes are unchanged, so the count may rise by one only. The fresh report used for
    // comparison does not go through the cache and is not counted.
    sectors.SectorAt(4)->MoveDistance = 101;
    ExpectSameReport(cache.Report(profile.Laws, sectors), ReportProfile(profile.Laws, sectors), "edited");
    EXPECT_EQ(cache.Sweeps(), 13);

    // With the 64-bit mantissa of an 80-bit long double, values near 1e17 lie 1/128 apart.
    // Neighbouring positions in the later sectors can then round to the same value, and the place
    // of an extreme may change.
    sectors.First->MoveDistance = 1e17L;
    ExpectSameReport(cache.Report(profile.Laws, sectors), ReportProfile(profile.Laws, sectors), "far");
    // The edited first sector alone would bring the count to 14. More than that shows that at
    // least one later sector was swept again.
    EXPECT_GT(cache.Sweeps(), 14);
}

}  // namespace
}  // namespace pravix
