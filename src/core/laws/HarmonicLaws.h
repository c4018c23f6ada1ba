// The two trigonometric rest-to-rest laws of one closed form each: the simple
// harmonic, whose acceleration starts and ends at its peak, and the cycloid, whose
// acceleration is one full sine turn.
#pragma once

#include "laws/MotionLaw.h"

namespace pravix {

class TSimpleHarmonicLaw : public TFixedLaw {
public:
    TSimpleHarmonicLaw();
    TLawValues At(long double z) const override;
};

class TCycloidLaw : public TFixedLaw {
public:
    TCycloidLaw();
    TLawValues At(long double z) const override;
};

}  // namespace pravix
