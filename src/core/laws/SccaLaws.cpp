#include "laws/SccaLaws.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace pravix {

namespace {

// The phases of the first half, in their order.
enum TPhase { phSine, phConstant, phCosine, phCoast };

// f and its derivatives `t` into a phase of length `length` that starts at speed
// v and position p, for an acceleration peak of 1.
struct TPhaseValues {
    long double F, F1, F2, F3;
};

TPhaseValues Phase(int phase, long double length, long double t, long double v, long double p) {
    switch (phase) {
        case phSine: {
            const long double w = LawPi / 2 / length;
            const long double s = std::sin(w * t), c = std::cos(w * t);
            return {p + v * t + (t - s / w) / w, v + (1 - c) / w, s, w * c};
        }
        case phConstant:
            return {p + v * t + t * t / 2, v + t, 1, 0};
        case phCosine: {
            const long double w = LawPi / 2 / length;
            const long double s = std::sin(w * t), c = std::cos(w * t);
            return {p + v * t + (1 - c) / (w * w), v + s / w, c, -w * s};
        }
        default:
            return {p + v * t, v, 0, 0};
    }
}

}  // namespace

TSccaLaw::TSccaLaw(std::string name, long double a, long double b, long double c)
    : Name_(std::move(name)), ShareA_(a), ShareB_(b), ShareC_(c) {
    if (!(a >= 0 && b >= 0 && c >= 0 && a + b + c <= 1 + 1e-15L))
        throw std::invalid_argument(
            "the shares of a sine, constant and cosine acceleration law "
            "must be at least 0 and together at most 1");
    End_ = {a / 2, (a + b) / 2, (a + b + c) / 2};
    const std::array<long double, 4> length{a / 2, b / 2, c / 2, (1 - a - b - c) / 2};
    for (int k = 0; k < 3; ++k) {
        const TPhaseValues end = length[k] > 0
                                     ? Phase(k, length[k], length[k], StartSpeed_[k], StartPosition_[k])
                                     : TPhaseValues{StartPosition_[k], StartSpeed_[k], 0, 0};
        StartSpeed_[k + 1] = end.F1;
        StartPosition_[k + 1] = end.F;
    }
    const long double half = std::max(0.0L, length[3]);
    // The law is odd about its middle, so f(½) = ½ fixes the peak.
    A_ = 0.5L / (StartPosition_[3] + StartSpeed_[3] * half);
}

TLawValues TSccaLaw::FirstHalf(long double z) const {
    auto startOf = [this](int k) { return k == 0 ? 0.0L : End_[k - 1]; };
    auto lengthOf = [&](int k) { return (k < 3 ? End_[k] : 0.5L) - startOf(k); };
    int k = 0;
    while (k < 3 && z >= End_[k]) ++k;
    // The middle belongs to the last phase that has a length, so that a law
    // without a constant-speed share keeps its jerk there.
    while (k > 0 && !(lengthOf(k) > 0)) --k;
    const long double start = startOf(k);
    const long double length = lengthOf(k);
    const TPhaseValues v = Phase(k, length, z - start, StartSpeed_[k], StartPosition_[k]);
    return {{A_ * v.F, A_ * v.F1, A_ * v.F2, A_ * v.F3}};
}

TLawValues TSccaLaw::At(long double z) const {
    const long double u = UnitZ(z);
    if (u <= 0.5L) return FirstHalf(u);
    const TLawValues m = FirstHalf(1 - u);
    return {{1 - m.D[0], m.D[1], -m.D[2], m.D[3]}};
}

// The speed peaks in the middle, where the acceleration changes sign; the jerk
// peaks where the sine starts and where the cosine ends.
TLawCharacteristics TSccaLaw::Characteristics() const {
    TLawCharacteristics r;
    r.Ca = A_;
    r.Cv = A_ * (ShareA_ / LawPi + ShareB_ / 2 + ShareC_ / LawPi);
    if (ShareA_ > 0) r.Cj = std::max(r.Cj, A_ * LawPi / ShareA_);
    if (ShareC_ > 0) r.Cj = std::max(r.Cj, A_ * LawPi / ShareC_);
    // Without a sine phase the acceleration starts at its peak; without a cosine
    // phase it drops from its peak at once.
    r.JerkUnbounded = ShareA_ == 0 || ShareC_ == 0;
    return r;
}

std::vector<long double> TSccaLaw::PieceBoundaries() const {
    std::vector<long double> b;
    for (long double e : End_)
        if (e > 0 && e < 0.5L) b.push_back(e);
    b.push_back(0.5L);
    for (auto it = End_.rbegin(); it != End_.rend(); ++it)
        if (*it > 0 && *it < 0.5L) b.push_back(1 - *it);
    b.erase(std::unique(b.begin(), b.end()), b.end());
    return b;
}

TSccaLaw ModifiedTrapezoid() { return TSccaLaw("modified trapezoid", 0.25L, 0.5L, 0.25L); }

TSccaLaw ModifiedSine() { return TSccaLaw("modified sine", 0.25L, 0, 0.75L); }

TSccaLaw ModifiedConstantVelocity() {
    return TSccaLaw("modified constant velocity", 0.125L, 0, 0.375L);
}

}  // namespace pravix
