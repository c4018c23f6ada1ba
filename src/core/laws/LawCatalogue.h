// The rest-to-rest laws by kind, each built once: a caller picks a law by what
// the user chose and shares the one object.
#pragma once

#include "laws/MotionLaw.h"

namespace pravix {

enum class TLawKind {
    ConstantAcceleration,
    SimpleHarmonic,
    Cycloid,
    Polynomial345,
    Polynomial4567,
    ModifiedTrapezoid,
    ModifiedSine,
    ModifiedConstantVelocity,
};

constexpr int LawKindCount = 8;

const TMotionLaw& RestToRestLaw(TLawKind kind);

}  // namespace pravix
