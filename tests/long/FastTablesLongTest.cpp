// The double table path against the long double one on 100 million random values
// of the six closed-form laws, and on 100 million points of whole tables written
// by each law's own loop: too long for the quick suite, run by `make bench`.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "support/FastTableCheck.h"

namespace {

using namespace pravix;

TEST(FastTablesLong, HundredMillionValuesKeepTheirTextAndTheirBound) {
    pravix::testing::TFastTableTally tally;
    EXPECT_EQ(pravix::testing::CheckFastTableValues(20261212, 100000000, tally), "");
    std::printf("%llu values, %llu decided in double\n", static_cast<unsigned long long>(tally.Values),
                static_cast<unsigned long long>(tally.Decided));
}

// The table loops inline their law and choose each point's phase from the double
// x: whole tables of random sectors of every class, each with a start that puts
// one of its points next to a rounding boundary, against Evaluate alone.
TEST(FastTablesLong, HundredMillionTablePointsAreTheLongDoubleOnes) {
    TCurveSet fast, exact;
    for (int c = 0; c < ProfileClassCount; ++c) exact[c].DoubleTables = false;
    pravix::testing::TFastTableCases cases(20261231);
    std::mt19937_64 pick(7);
    unsigned long long points = 0, sectors = 0;
    while (points < 100000000ULL) {
        // Tables of up to 40,000 points: many sectors, so many shapes and phases.
        TSector s = cases.NextSector();
        s.TableLength = 2 + s.TableLength % 40000;
        const int n = s.TableLength;
        const int i = static_cast<int>(pick() % static_cast<unsigned>(n));
        const long double start = cases.NextStart(exact.Of(s).Evaluate(s, TDerivative::Position, TablePointX(i, n)));
        TListing a, b;
        fast.Of(s).WriteTablePoints(s, a, start);
        exact.Of(s).WriteTablePoints(s, b, start);
        ASSERT_EQ(a.Lines(), b.Lines()) << "class " << s.ProfileClass << " D " << s.MoveDistance << " E "
                                        << s.ExcitationDistance << " leads " << s.LeadInPercent << "/"
                                        << s.LeadOutPercent << " idles " << s.IdleInPercent << "/"
                                        << s.IdleOutPercent << " n " << n << " start " << start;
        points += static_cast<unsigned long long>(n);
        ++sectors;
    }
    std::printf("%llu table points in %llu sectors\n", points, sectors);
}

}  // namespace
