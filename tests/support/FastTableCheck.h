// Random table values of the six closed-form laws, checked on the double path
// against the long double one: the same text, and a bound that holds.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/CurveClasses.h"
#include "curves/TableWriter.h"
#include "model/Sector.h"

namespace pravix::testing {

inline const std::vector<int>& ClosedFormClasses() {
    static const std::vector<int> classes = {pcSin, pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed,
                                             pcOffsetSinSpeedConst};
    return classes;
}

// Sectors and table points over the parameter ranges a file or the page can give,
// with extra weight on what strains a double: large and tiny distances, leads that
// leave almost no room, and start values that put the value next to a rounding
// boundary of the table text.
class TFastTableCases {
public:
    explicit TFastTableCases(std::uint64_t seed) : Rng_(seed) {}

    TSector NextSector() {
        TSector s;
        s.ProfileClass = ClosedFormClasses()[Below(ClosedFormClasses().size())];
        s.MoveDistance = Distance();
        s.ExcitationDistance = Distance();
        s.LeadInPercent = Percent();
        s.LeadOutPercent = Chance(0.2) ? 100 - s.LeadInPercent - Tiny() : Percent();
        s.IdleInPercent = Percent();
        s.IdleOutPercent = Chance(0.2) ? 100 - s.IdleInPercent - Tiny() : Percent();
        s.TableLength = static_cast<int>(Chance(0.5) ? 2 + Below(200) : 2 + Below(2000000));
        return s;
    }

    // A table point of the sector; now and then one next to a phase boundary.
    int NextIndex(const TSector& s) {
        const int n = s.TableLength;
        if (Chance(0.1)) {
            const long double pcs[] = {s.LeadInPercent, s.LeadOutPercent, s.IdleInPercent, s.IdleOutPercent};
            const long double b = pcs[Below(4)] / 100;
            const long double x = Chance(0.5) ? b : 1 - b;
            const long double i = std::round(x * (n - 1)) + static_cast<int>(Below(3)) - 1;
            if (i >= 0 && i <= n - 1) return static_cast<int>(i);
        }
        return static_cast<int>(Below(static_cast<std::uint64_t>(n)));
    }

    // A start value; sometimes one that leaves start + value within a few units
    // of rounding of a half ten-thousandth.
    long double NextStart(long double value) {
        if (Chance(0.3)) return 0;
        if (Chance(0.3)) {
            const long double half = (std::round(value * 10000 + Uniform(-50, 50)) + 0.5L) / 10000;
            return half - value + Uniform(-1, 1) * std::ldexp(1.0L, -static_cast<int>(30 + Below(30)));
        }
        return Uniform(-1e5, 1e5);
    }

private:
    std::uint64_t Below(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(Rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(Rng_) < p; }
    long double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(Rng_); }
    long double Tiny() { return std::ldexp(Uniform(-1, 1), -static_cast<int>(Below(60))); }

    long double Distance() {
        switch (Below(6)) {
            case 0: {
                const long double fixed[] = {0, 100, -100, 50, 1e-3L, 12345, 360};
                return fixed[Below(7)];
            }
            case 1: return Uniform(-1e12, 1e12);
            case 2: return std::ldexp(Uniform(-1, 1), -static_cast<int>(Below(40)));
            default: return Uniform(-1e4, 1e4);
        }
    }

    long double Percent() {
        switch (Below(4)) {
            case 0: {
                const long double fixed[] = {0, 100, 50, 30, 70, 20, 80, 33.33333L, 66.66667L, -10, 110, 1e-9L};
                return fixed[Below(12)];
            }
            case 1: return Uniform(-50, 150);
            default: return Uniform(0, 100);
        }
    }

    std::mt19937_64 Rng_;
};

struct TFastTableTally {
    std::uint64_t Values = 0;
    std::uint64_t Decided = 0;  // written from the double
};

// Empty when the value's text and bound agree with the long double evaluation;
// otherwise what differs.
// The double side is x_i as the table loop makes it; a point whose phase the
// double cannot tell goes to the long double path and counts as not decided.
inline std::string CheckFastTableValue(TCurveClass& law, const TSector& s, long double start, int i,
                                       TFastTableTally& tally) {
    ++tally.Values;
    const long double x = TablePointX(i, s.TableLength);
    const long double exact = start + law.Evaluate(s, TDerivative::Position, x);
    TBoundedDouble position;
    if (!law.FastPosition(s, BoundedTableX(i, s.TableLength), position)) return "";
    const TBoundedDouble y = TBoundedDouble(start) + position;
    std::ostringstream why;
    why.precision(21);
    const long double distance = std::fabs(static_cast<long double>(y.Value) - exact);
    if (std::isfinite(y.Value) && std::isfinite(exact) && distance > y.DistanceBound())
        why << "bound " << y.DistanceBound() << " < distance " << distance << "; ";
    long long q = 0;
    if (DecidedTenThousandths(y, q)) {
        ++tally.Decided;
        if (TenThousandthsText(q) != TableValueText(exact))
            why << "text " << TenThousandthsText(q) << " != " << TableValueText(exact) << "; ";
    }
    if (why.tellp() == 0) return "";
    why << "class " << s.ProfileClass << " D " << s.MoveDistance << " E " << s.ExcitationDistance << " leads "
        << s.LeadInPercent << "/" << s.LeadOutPercent << " idles " << s.IdleInPercent << "/" << s.IdleOutPercent
        << " start " << start << " x " << x;
    return why.str();
}

// `count` random values; the first failure's description, or "".
inline std::string CheckFastTableValues(std::uint64_t seed, std::uint64_t count, TFastTableTally& tally) {
    TCurveSet laws;
    TFastTableCases cases(seed);
    while (tally.Values < count) {
        const TSector s = cases.NextSector();
        TCurveClass& law = laws.Of(s);
        for (int k = 0; k < 64; ++k) {
            const int i = cases.NextIndex(s);
            const long double start = cases.NextStart(law.Evaluate(s, TDerivative::Position, TablePointX(i, s.TableLength)));
            std::string why = CheckFastTableValue(law, s, start, i, tally);
            if (!why.empty()) return why;
        }
    }
    return "";
}

}  // namespace pravix::testing
