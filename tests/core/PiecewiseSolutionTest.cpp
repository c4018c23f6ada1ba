/*
 * Checks that a solved piecewise sector answers for its curve the same way whoever asks and in
 * whatever order. MixedSector runs the law's Update on a grid so that the sector holds points and
 * samples; three of the tests then read the points back with GridFromSector, hand them to
 * SolvePiecewise and query the result through At. The other test covers the lookup that decides
 * which segment an X belongs to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "PiecewiseTestSupport.h"
#include "analysis/SectorDerivatives.h"
#include "model/SectorFingerprint.h"

using namespace pravix;
using namespace pravix::testing;

namespace {

// Every kind, a forced speed that splits the Spline runs, and a segment that moves
// nothing.
TSector MixedSector() {
    TSector s;
    s.ProfileClass = pcPiecewise;
    s.TableLength = 997;
    // Seven letters join the eight points. The empty one is the segment from 41 to 50, where Y
    // stays at 40.
    const TPointGrid g = MakeGrid({{"0", "0", ""},
                                   {"7", "12.5", ""},
                                   {"15", "30", "1.5"},
                                   {"22", "31", ""},
                                   {"30", "55", ""},
                                   {"41", "40", ""},
                                   {"50", "40", ""},
                                   {"63", "90", ""}},
                                  {"L", "C", "S", "S", "S", "", "S"});
    TPiecewiseCurve law;
    law.Sector = &s;
    law.Grid = g;
    law.Grid.Source = &s;
    // Update fills s with the points and samples that the tests read back later, so it has to run
    // before s is returned.
    law.Update(s);
    return s;
}

// Compares 10 bytes because that is the size of an x87 extended value; the rest of its storage is
// padding with no defined content. Unlike ==, this also tells -0 from +0.
bool SameBits(const TExactDerivatives& a, const TExactDerivatives& b) {
    for (int k = 0; k < 4; ++k)
        if (std::memcmp(&a.D[k], &b.D[k], 10) != 0) return false;
    return true;
}

}  // namespace

TEST(PiecewiseSolution, AnswersShuffledXOnEightThreadsAsInOrder) {
    const TSector sector = MixedSector();
    const TPiecewiseSolution solution = SolvePiecewise(GridFromSector(sector), sector);
    ASSERT_TRUE(solution.Solved());
    // Table points, every point's X and the points just beside them, and X beyond
    // both ends.
    std::vector<long double> xs;
    // The table points go in first, so that inOrder[i] is the answer at table point i for the last
    // loop of this test.
    for (int i = 0; i < solution.TablePoints(); ++i) xs.push_back(solution.TableX(i));
    for (long double x : solution.X)
        for (long double d : {-1e-9L, 0.0L, 1e-9L}) xs.push_back(x + d);
    xs.push_back(-5);
    xs.push_back(70);
    std::vector<TExactDerivatives> inOrder;
    for (long double x : xs) inOrder.push_back(solution.At(x));

    std::vector<std::size_t> order(xs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937_64(19));
    std::vector<TExactDerivatives> shuffled(xs.size());
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // Thread t takes positions t, t + 8, t + 16 and so on. Since order is a permutation
            // and shuffled already has its full size, no two threads write the same element and no
            // lock is needed.
            for (std::size_t j = t; j < order.size(); j += 8) shuffled[order[j]] = solution.At(xs[order[j]]);
        });
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_TRUE(SameBits(shuffled[i], inOrder[i])) << "x " << xs[i];

    // The table points answer with the samples the sector was given.
    for (int i = 0; i < solution.TablePoints(); ++i)
        for (int k = 0; k < 3; ++k) ASSERT_EQ(inOrder[i].D[k], sector.Samples[k][i]) << i << " " << k;
}

TEST(PiecewiseSolution, TheLookupGivesAPointToTheSideAsked) {
    const std::vector<long double> xs{0, 0, 10, 20};
    struct TCase {
        long double X;
        int Starts, Ends;
    };
    // Segment i runs from xs[i] to xs[i + 1], so segment 0 has no length here. At 10, segment 2
    // starts and segment 1 ends; at 0 the start side skips the empty segment and gives 1. Before
    // the first X both sides give -1.
    for (const TCase& c : std::vector<TCase>{{-1, -1, -1},
                                             {0, 1, -1},
                                             {5, 1, 1},
                                             {10, 2, 1},
                                             {15, 2, 2},
                                             {20, 2, 2},
                                             {25, 2, 2}}) {
        EXPECT_EQ(SegmentHolding(xs, c.X, TPointSide::StartsSegment), c.Starts) << c.X;
        EXPECT_EQ(SegmentHolding(xs, c.X, TPointSide::EndsSegment), c.Ends) << c.X;
    }
    // A single point makes no segment, so even its own X finds none.
    EXPECT_EQ(SegmentHolding({3}, 3, TPointSide::StartsSegment), -1);
}

TEST(PiecewiseSolution, LeavesGridAndSectorAsTheyWereAndCarriesItsFault) {
    TSector sector = MixedSector();
    const TSector before(sector);
    TPointGrid grid = GridFromSector(sector);
    // Row 0 is the header, so row 4 is point 3, and 14 lies before point 2 at 15.
    grid.SetCell(gcX, 4, "14");  // before the point ahead of it
    const TPointGrid gridBefore = grid;
    TRecordingPrompts prompts;
    TPiecewiseCurve law;
    law.Prompts = &prompts;

    const TPiecewiseSolution solution = SolvePiecewise(grid, sector);
    EXPECT_EQ(solution.Fault, TSectorFault::XOrder);
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(grid.Rows, gridBefore.Rows);
    EXPECT_EQ(SectorFingerprint(sector), SectorFingerprint(before));
    // Nothing is solved, so nothing moves: no older curve shows through.
    for (const TVector& row : solution.Rows) EXPECT_EQ(row, TVector(CoefficientRowSize, 0.0L));
    EXPECT_EQ(solution.At(20).D[0], 0);
    // The X values are taken over from the grid even when their order stops the solve.
    EXPECT_EQ(solution.X[3], 14);
}

TEST(PiecewiseSolution, TheAnalysisTakesTheSolutionOfTheSectorsOwnPoints) {
    const TSector sector = MixedSector();
    const TCurveSet laws;
    const TSectorDerivatives d(laws, sector);
    const TPiecewiseSolution solution = SolvePiecewise(GridFromSector(sector), sector);
    // The comparison is exact, so the analysis has to evaluate the same coefficients at the same
    // X; a curve that is merely close would fail.
    for (int i = 0; i < d.TablePoints(); i += 37)
        EXPECT_EQ(d.GraphJerkAtTablePoint(i), solution.At(solution.TableX(i)).D[3]) << i;
}
