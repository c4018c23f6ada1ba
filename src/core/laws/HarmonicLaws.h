// The two trigonometric rest-to-rest laws of one closed form each: the simple
// harmonic, whose acceleration starts and ends at its peak, and the cycloid, whose
// acceleration is one full sine turn.
#pragma once

#include "laws/MotionLaw.h"

namespace pravix {

class TSimpleHarmonicLaw : public TMotionLaw {
public:
    std::string Name() const override { return "simple harmonic"; }
    TLawValues At(long double z) const override;
    TLawCharacteristics Characteristics() const override;
    bool IsSymmetric() const override { return true; }
};

class TCycloidLaw : public TMotionLaw {
public:
    std::string Name() const override { return "cycloid"; }
    TLawValues At(long double z) const override;
    TLawCharacteristics Characteristics() const override;
    bool IsSymmetric() const override { return true; }
};

}  // namespace pravix
