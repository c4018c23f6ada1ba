/*
 * Maps a law kind to one shared object per law. The first call builds them all, whichever kind is
 * asked for; later calls only select. The references stay valid until static destruction, so a
 * TConstantSpeedLaw may keep one.
 */
#include "laws/LawCatalogue.h"

#include "laws/ConstantAcceleration.h"
#include "laws/HarmonicLaws.h"
#include "laws/PolynomialLaws.h"
#include "laws/SccaLaws.h"

namespace pravix {

const TMotionLaw& RestToRestLaw(TLawKind kind) {
    // Built on first use and never changed after, so every thread may share them.
    static const TConstantAccelerationLaw constantAcceleration;
    static const TSimpleHarmonicLaw harmonic;
    static const TCycloidLaw cycloid;
    // Building these laws takes work, root finding for the polynomials and phase chaining for the
    // TSccaLaw ones, which a lookup must not repeat.
    static const TPolynomialLaw p345 = Polynomial345();
    static const TPolynomialLaw p4567 = Polynomial4567();
    static const TSccaLaw trapezoid = ModifiedTrapezoid();
    static const TSccaLaw sine = ModifiedSine();
    static const TSccaLaw constantVelocity = ModifiedConstantVelocity();
    switch (kind) {
        case TLawKind::ConstantAcceleration:
            return constantAcceleration;
        case TLawKind::SimpleHarmonic:
            return harmonic;
        case TLawKind::Cycloid:
            return cycloid;
        case TLawKind::Polynomial345:
            return p345;
        case TLawKind::Polynomial4567:
            return p4567;
        case TLawKind::ModifiedTrapezoid:
            return trapezoid;
        case TLawKind::ModifiedSine:
            return sine;
        case TLawKind::ModifiedConstantVelocity:
            return constantVelocity;
    }
    // Reached only by a value without a case, such as 8 cast to TLawKind.
    return cycloid;
}

}  // namespace pravix
