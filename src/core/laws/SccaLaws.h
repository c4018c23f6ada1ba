// The sine-constant-cosine acceleration family: over the first half the
// acceleration rises as a quarter sine over the share a/2, stays at its peak over
// b/2, falls as a quarter cosine over c/2 and is 0 over the rest; the second half
// mirrors the first with opposite sign. The modified trapezoid, the modified sine
// and the modified constant velocity are members, and so are the constant
// acceleration, the simple harmonic and the cycloid.
#pragma once

#include <array>

#include "laws/MotionLaw.h"

namespace pravix {

class TSccaLaw : public TMotionLaw {
public:
    // Shares a, b, c of the half, each at least 0 and together at most 1; throws
    // std::invalid_argument otherwise.
    TSccaLaw(std::string name, long double a, long double b, long double c);
    std::string Name() const override { return Name_; }
    TLawValues At(long double z) const override;
    TLawCharacteristics Characteristics() const override;
    std::vector<long double> PieceBoundaries() const override;
    bool IsSymmetric() const override { return true; }
    // The acceleration's peak, from f(1) = 1.
    long double PeakAcceleration() const { return A_; }

private:
    TLawValues FirstHalf(long double z) const;

    std::string Name_;
    long double ShareA_, ShareB_, ShareC_;
    // The ends of the sine, constant and cosine phases in z.
    std::array<long double, 3> End_;
    // f' and f at the start of each phase, for an acceleration peak of 1.
    std::array<long double, 4> StartSpeed_{}, StartPosition_{};
    long double A_ = 0;
};

TSccaLaw ModifiedTrapezoid();
TSccaLaw ModifiedSine();
// The modified constant velocity law with half of the segment at constant speed.
TSccaLaw ModifiedConstantVelocity();

}  // namespace pravix
