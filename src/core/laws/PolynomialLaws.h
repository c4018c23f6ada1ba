// The polynomial laws: 3-4-5, 4-5-6-7 and the quintic that meets given speeds and
// accelerations at its ends. Their extremes lie at the ends or at the real roots
// of the next derivative, which a polynomial gives up exactly by bisection.
#pragma once

#include <array>
#include <vector>

#include "laws/MotionLaw.h"

namespace pravix {

constexpr int MaxLawDegree = 7;

// Coefficients of z⁰ up to z⁷.
using TLawPolynomial = std::array<long double, MaxLawDegree + 1>;

long double EvaluatePolynomial(const TLawPolynomial& p, long double z);
TLawPolynomial DerivativeOf(const TLawPolynomial& p);
// The real roots on [0, 1] where p changes sign (or is exactly 0), rising; a root
// where p only touches 0 is no extreme of its integral and is left out.
std::vector<long double> RootsOnUnit(const TLawPolynomial& p);
// The largest |p| on [0, 1].
long double LargestMagnitudeOnUnit(const TLawPolynomial& p);

class TPolynomialLaw : public TMotionLaw {
public:
    TPolynomialLaw(std::string name, const TLawPolynomial& coefficients);
    std::string Name() const override { return Name_; }
    TLawValues At(long double z) const override;
    TLawCharacteristics Characteristics() const override { return Characteristics_; }
    bool IsSymmetric() const override { return Symmetric_; }
    const TLawPolynomial& Coefficients() const { return P_[0]; }

private:
    std::string Name_;
    std::array<TLawPolynomial, 4> P_;  // f and its derivatives
    TLawCharacteristics Characteristics_;
    bool Symmetric_;
};

TPolynomialLaw Polynomial345();
TPolynomialLaw Polynomial4567();
// Rises 0 to 1 with normalised end speeds v0, v1 and end accelerations a0, a1;
// with all four 0 it is the 3-4-5 polynomial.
TPolynomialLaw QuinticWithBoundaryValues(long double v0, long double v1, long double a0,
                                         long double a1);

}  // namespace pravix
