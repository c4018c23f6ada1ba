/*
 * Checks that pictures drawn from curve sweeps made in advance match, line for line and text for
 * text, pictures swept while drawing. The fixture builds a list of sectors; the drawing tests turn
 * them into jobs, submit these to a shared TFigureSweeps and let a TCurveCache take its figures
 * from there. The picture drawn with that cache is then compared with one drawn without a cache.
 * Counts of sweeps, kept results and deliveries show how much work was done, and they are read
 * while the sweeper is idle or held, so they stand still. The last test inspects the jobs without
 * running them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "core/PiecewiseTestSupport.h"
#include "support/RecordingCanvas.h"
#include "views/FigureSweeps.h"
#include "views/ProfilePictures.h"

using namespace pravix;
using pravix::testing::TRecordingCanvas;

namespace {

// Sectors of every closed-form class, long enough to be swept ahead and kept as an
// envelope, one too short to be handed over, and a piecewise one.
class FigureSweepsTest : public ::testing::Test {
protected:
    TSilentPrompts prompts;
    TSectors sectors{prompts};
    TCurveSet laws;
    std::shared_ptr<TFigureSweeps> ahead = std::make_shared<TFigureSweeps>();
    // Atomic, so the callback may count from whichever thread calls it while the test reads.
    std::atomic<int> deliveries{0};
    static constexpr TRect Client{0, 0, 700, 160};

    FigureSweepsTest() {
        for (int c = 0; c < ProfileClassCount; ++c) laws[c].Shown = true;
        const int classes[] = {pcSin, pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed, pcOffsetSinSpeedConst};
        for (int c : classes) Add(c, 20000);
        Add(pcSin, 700);
        pravix::testing::TShownSector shown({{"0", "0", ""}, {"40", "30", ""}, {"100", "100", ""}}, {"C", "C"},
                                            true, 9000);
        // Must come before the copy below, which takes the sector as it stands at that moment.
        shown.Update();
        sectors.InsertSectorAfter();
        // Assigning through TSector& copies the sector's data alone and leaves the list node's own
        // members, such as its links, as they are.
        static_cast<TSector&>(*sectors.Current) = shown.Sector;
        laws[pcPiecewise].PrepareToDraw(*sectors.Current, nullptr);
        // The inserts leave another sector current. The tests need a current sector that is long
        // enough to be swept ahead and is not the first, so that going first can be told from list
        // order.
        sectors.MoveTo(2);
        ahead->OnDelivered([this] { ++deliveries; });
    }
    void Add(int profileClass, int points) {
        sectors.InsertSectorAfter();
        sectors.Current->ProfileClass = profileClass;
        sectors.Current->TableLength = points;
        sectors.Current->MoveDistance = 40 + 10 * profileClass;
    }
    // Counts anew at each call, by the cache's own test, so the number stays right after a test
    // edits table lengths.
    int LongSectors() const {
        int n = 0;
        for (const TSectorList* s = sectors.First; s; s = s->Next) n += TCurveCache::SweepsAhead(laws.Of(*s), *s);
        return n;
    }
    void SweepAhead(TDerivative order, const TUnitRule& rule) {
        ahead->Submit(FigureJobs(laws, sectors, order, rule, sectors.Current));
    }
    // Both views as the window draws them, with `cache` or with nothing kept.
    static void Draw(TRecordingCanvas& canvas, const TCurveSet& laws, const TSectors& sectors, TDerivative order,
                     const TUnitRule& rule, TCurveCache* cache, int width = Client.Right) {
        const TRect client{0, 0, width, Client.Bottom};
        DrawProfilePicture(laws, canvas, client, sectors, order, {}, 1, nullptr, cache, &rule);
        const auto units = AxisUnitsOf(laws, rule, *sectors.Current, order, cache);
        DrawSectorPicture(laws, canvas, client, *sectors.Current, order, {}, 1, cache, units ? &*units : nullptr);
    }
    static void ExpectSame(const TRecordingCanvas& drawn, const TRecordingCanvas& fresh) {
        // The first line that differs, rather than thousands of them.
        const auto& a = drawn.Lines;
        const auto& b = fresh.Lines;
        const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        EXPECT_TRUE(at.first == a.end() && at.second == b.end())
            << "line " << (at.first - a.begin()) << " of " << a.size() << " and " << b.size() << ": "
            << (at.first != a.end() ? ::testing::PrintToString(*at.first) : "none") << " against "
            << (at.second != b.end() ? ::testing::PrintToString(*at.second) : "none");
        ASSERT_EQ(drawn.Texts.size(), fresh.Texts.size());
        for (std::size_t i = 0; i < drawn.Texts.size(); ++i) EXPECT_EQ(drawn.Texts[i].Text, fresh.Texts[i].Text);
    }
};

TEST_F(FigureSweepsTest, PicturesFromSweepsMadeAheadAreThoseSweptInPlace) {
    TProfileUnits named;
    named.Master = "mm";
    named.PerCycle = 360;
    named.Slave = "deg";
    named.CyclesPerMinute = 30;
    for (const TProfileUnits& units : {TProfileUnits{}, named}) {
        const TUnitRule rule(units, sectors);
        for (TDerivative order :
             {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration, TDerivative::Jerk}) {
            SCOPED_TRACE(Index(order));
            TCurveCache cache;
            cache.TakeFiguresFrom(ahead);
            // The sweeper outlives the rounds and its count keeps growing, so each round measures
            // the difference. Successive rounds ask for different orders, so nothing kept from the
            // round before can serve and every long sector is swept again.
            const long long before = ahead->Swept();
            SweepAhead(order, rule);
            ahead->WaitUntilIdle();
            EXPECT_EQ(ahead->Swept() - before, LongSectors());
            // A resize and back: traced again from what was kept, nothing swept again.
            for (int width : {700, 523, 700}) {
                TRecordingCanvas drawn, fresh;
                Draw(drawn, laws, sectors, order, rule, &cache, width);
                Draw(fresh, laws, sectors, order, rule, nullptr, width);
                ExpectSame(drawn, fresh);
                EXPECT_EQ(drawn.FindText(SweepingText, 0), nullptr);
            }
            EXPECT_EQ(ahead->Swept() - before, LongSectors());
        }
    }
    EXPECT_EQ(deliveries, 0) << "no paint gave up waiting";
}

TEST_F(FigureSweepsTest, APaintThatFindsItsSweepsMissingSaysSoAndIsToldWhenTheyCome) {
    const TUnitRule rule;
    for (TDerivative order : {TDerivative::Speed, TDerivative::Position}) {
        SCOPED_TRACE(Index(order));
        TCurveCache cache;
        // As for a profile too long to wait for.
        ahead = std::make_shared<TFigureSweeps>(0);
        deliveries = 0;
        // The callback belongs to the sweeper just replaced, so the new one needs its own.
        ahead->OnDelivered([this] { ++deliveries; });
        cache.TakeFiguresFrom(ahead);
        // Held before the jobs go in; otherwise some sweeps could be done before the first picture
        // is drawn, and the notice might not appear.
        ahead->Hold(true);
        SweepAhead(order, rule);
        TRecordingCanvas waiting;
        Draw(waiting, laws, sectors, order, rule, &cache);
        // Both views: the box's black and the notice, no axis, no curve.
        EXPECT_TRUE(waiting.Lines.empty());
        ASSERT_EQ(waiting.Texts.size(), 2u);
        EXPECT_EQ(waiting.Texts[0].Text, SweepingText);
        EXPECT_EQ(deliveries, 0);

        // Told after each run of sweeps, so the sector shown (swept first) comes
        // before the rest; nothing more once all are there.
        ahead->Hold(false);
        ahead->WaitUntilIdle();
        const int told = deliveries;
        // How many runs the sweeps are split into is not fixed, so just a lower bound is checked.
        EXPECT_GE(told, 1);
        TRecordingCanvas drawn, fresh;
        Draw(drawn, laws, sectors, order, rule, &cache);
        Draw(fresh, laws, sectors, order, rule, nullptr);
        ExpectSame(drawn, fresh);
        // Gives a late delivery, set off by the drawing above, time to arrive before the count is
        // compared.
        ahead->WaitUntilIdle();
        EXPECT_EQ(deliveries, told);
    }
}

TEST_F(FigureSweepsTest, SectorsEditedWhileTheirSweepsRunAreDrawnAsEdited) {
    const TUnitRule rule;
    TCurveCache cache;
    cache.TakeFiguresFrom(ahead);
    SweepAhead(TDerivative::Speed, rule);
    // The jobs work on copies: these edits race with nothing.
    for (TSectorList* s = sectors.First; s; s = s->Next) s->MoveDistance *= 2;
    // Still long enough to be swept ahead, but now its table length differs from the first
    // submission as well as its distance.
    sectors.First->TableLength = 15000;
    SweepAhead(TDerivative::Speed, rule);
    ahead->WaitUntilIdle();
    EXPECT_EQ(ahead->Kept(), static_cast<std::size_t>(LongSectors())) << "only the newest Apply's results stay";
    TRecordingCanvas drawn, fresh;
    Draw(drawn, laws, sectors, TDerivative::Speed, rule, &cache);
    Draw(fresh, laws, sectors, TDerivative::Speed, rule, nullptr);
    ExpectSame(drawn, fresh);

    // An Apply that changed one sector sweeps that one alone.
    const long long before = ahead->Swept();
    // The current sector is one of the 20000-point ones, so this edit costs exactly one sweep; the
    // other sectors' results are still kept from the submission before.
    sectors.Current->MoveDistance += 1;
    SweepAhead(TDerivative::Speed, rule);
    ahead->WaitUntilIdle();
    EXPECT_EQ(ahead->Swept() - before, 1);
}

TEST_F(FigureSweepsTest, TheSectorShownGoesFirstAndThePositionIsTheLawsOwn) {
    const TUnitRule rule;
    const auto jobs = FigureJobs(laws, sectors, TDerivative::Acceleration, rule, sectors.Current);
    // Stops the test here if the count is wrong, since the lines below index into the list. An
    // equal count also shows that the sector moved to the front is not listed a second time.
    ASSERT_EQ(jobs.size(), static_cast<std::size_t>(LongSectors()));
    EXPECT_EQ(jobs.front().Key.Print, SectorFingerprint(*sectors.Current));
    EXPECT_TRUE(jobs.front().Urgent);
    EXPECT_EQ(jobs[1].Key.Print, SectorFingerprint(*sectors.First));
    EXPECT_FALSE(jobs[1].Urgent);
    for (const auto& job : jobs) {
        EXPECT_TRUE(job.Sector.Samples[0].empty()) << "the job holds no table samples";
        EXPECT_EQ(job.Key.Order, TDerivative::Acceleration);
    }
    const auto positions = FigureJobs(laws, sectors, TDerivative::Position, rule);
    ASSERT_EQ(positions.size(), jobs.size());
    // The expected key is made without the unit rule, so position values do not depend on the
    // units chosen. With no sector named, the jobs start at the head of the list.
    EXPECT_EQ(positions.front().Key, LawValuesKey(laws.Of(*sectors.First), *sectors.First, TDerivative::Position));
    EXPECT_FALSE(positions.front().Urgent) << "none was named first";
}

}  // namespace
