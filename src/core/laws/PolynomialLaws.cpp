#include "laws/PolynomialLaws.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pravix {

long double EvaluatePolynomial(const TLawPolynomial& p, long double z) {
    long double v = 0;
    for (int i = MaxLawDegree; i >= 0; --i) v = v * z + p[i];
    return v;
}

TLawPolynomial DerivativeOf(const TLawPolynomial& p) {
    TLawPolynomial d{};
    for (int i = 1; i <= MaxLawDegree; ++i) d[i - 1] = i * p[i];
    return d;
}

namespace {

bool IsZero(const TLawPolynomial& p) {
    return std::all_of(p.begin(), p.end(), [](long double c) { return c == 0; });
}

// p is monotone on [lo, hi] and changes sign there: halve until the interval
// cannot shrink any more, which is the last bit of the long double.
long double Bisect(const TLawPolynomial& p, long double lo, long double hi) {
    const bool lowNegative = EvaluatePolynomial(p, lo) < 0;
    for (;;) {
        const long double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi) break;
        const long double v = EvaluatePolynomial(p, mid);
        if (v == 0) return mid;
        if ((v < 0) == lowNegative)
            lo = mid;
        else
            hi = mid;
    }
    return std::fabs(EvaluatePolynomial(p, lo)) <= std::fabs(EvaluatePolynomial(p, hi)) ? lo : hi;
}

}  // namespace

// Between two neighbouring roots of p' the polynomial is monotone, so it has at
// most one root there; the recursion ends at a constant.
std::vector<long double> RootsOnUnit(const TLawPolynomial& p) {
    if (IsZero(p)) return {};
    const TLawPolynomial d = DerivativeOf(p);
    std::vector<long double> stops{0};
    if (!IsZero(d))
        for (long double r : RootsOnUnit(d))
            if (r > 0 && r < 1) stops.push_back(r);
    stops.push_back(1);
    std::vector<long double> roots;
    auto add = [&roots](long double r) {
        if (roots.empty() || roots.back() != r) roots.push_back(r);
    };
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const long double lo = EvaluatePolynomial(p, stops[i]);
        const long double hi = EvaluatePolynomial(p, stops[i + 1]);
        if (lo == 0)
            add(stops[i]);
        else if (hi != 0 && (lo < 0) != (hi < 0))
            add(Bisect(p, stops[i], stops[i + 1]));
    }
    if (EvaluatePolynomial(p, 1) == 0) add(1);
    return roots;
}

long double LargestMagnitudeOnUnit(const TLawPolynomial& p) {
    long double largest =
        std::max(std::fabs(EvaluatePolynomial(p, 0)), std::fabs(EvaluatePolynomial(p, 1)));
    for (long double r : RootsOnUnit(DerivativeOf(p)))
        largest = std::max(largest, std::fabs(EvaluatePolynomial(p, r)));
    return largest;
}

TPolynomialLaw::TPolynomialLaw(std::string name, const TLawPolynomial& coefficients)
    : Name_(std::move(name)) {
    P_[0] = coefficients;
    for (int k = 1; k < 4; ++k) P_[k] = DerivativeOf(P_[k - 1]);
    Characteristics_.Cv = LargestMagnitudeOnUnit(P_[1]);
    Characteristics_.Ca = LargestMagnitudeOnUnit(P_[2]);
    Characteristics_.Cj = LargestMagnitudeOnUnit(P_[3]);
    // f(1 − z) = 1 − f(z) for every z exactly when g(z) = f(z) + f(1 − z) − 1 is
    // the zero polynomial; g is tested at more points than its degree.
    Symmetric_ = true;
    for (int i = 0; i <= MaxLawDegree + 1 && Symmetric_; ++i) {
        const long double z = static_cast<long double>(i) / (MaxLawDegree + 1);
        const long double g = EvaluatePolynomial(P_[0], z) + EvaluatePolynomial(P_[0], 1 - z) - 1;
        Symmetric_ = std::fabs(g) <= 1e-15L;
    }
}

TLawValues TPolynomialLaw::At(long double z) const {
    const long double u = UnitZ(z);
    TLawValues r;
    for (int k = 0; k < 4; ++k) r.D[k] = EvaluatePolynomial(P_[k], u);
    return r;
}

TPolynomialLaw Polynomial345() { return QuinticWithBoundaryValues(0, 0, 0, 0); }

TPolynomialLaw Polynomial4567() {
    return TPolynomialLaw("polynomial 4-5-6-7", {0, 0, 0, 0, 35, -84, 70, -20});
}

TPolynomialLaw QuinticWithBoundaryValues(long double v0, long double v1, long double a0,
                                         long double a1) {
    TLawPolynomial p{};
    p[1] = v0;
    p[2] = a0 / 2;
    p[3] = 10 - 6 * v0 - 4 * v1 - 3 * a0 / 2 + a1 / 2;
    p[4] = -15 + 8 * v0 + 7 * v1 + 3 * a0 / 2 - a1;
    p[5] = 6 - 3 * v0 - 3 * v1 - a0 / 2 + a1 / 2;
    const bool plain = v0 == 0 && v1 == 0 && a0 == 0 && a1 == 0;
    return TPolynomialLaw(plain ? "polynomial 3-4-5" : "quintic with boundary values", p);
}

}  // namespace pravix
