/*
 * Classifies segment kinds by enumerator range and by switch, taking the names of the rest-to-rest
 * kinds from the law catalogue, so a new law kind has to fit both the range and the switch.
 */
#include "piecewise/SegmentLaws.h"

#include "laws/LawCatalogue.h"
#include "model/Sector.h"

namespace pravix {

// Depends on enumerator order: every value between these two ends counts as a law.
bool IsLawSegment(int kind) { return kind >= skDwell && kind <= skModifiedConstantVelocity; }

// True for any number outside the law range, even one that names no kind.
bool IsPolynomialSegment(int kind) { return !IsLawSegment(kind) || kind == skDwell || kind == skQuintic; }

const TMotionLaw* RestToRestLawOf(int kind) {
    switch (kind) {
        case skSimpleHarmonic: return &RestToRestLaw(TLawKind::SimpleHarmonic);
        case skCycloid: return &RestToRestLaw(TLawKind::Cycloid);
        case skModifiedSine: return &RestToRestLaw(TLawKind::ModifiedSine);
        case skModifiedTrapezoid: return &RestToRestLaw(TLawKind::ModifiedTrapezoid);
        case skModifiedConstantVelocity: return &RestToRestLaw(TLawKind::ModifiedConstantVelocity);
        default: return nullptr;
    }
}

std::string SegmentKindName(int kind) {
    switch (kind) {
        case skLinear: return "linear";
        case skContinuous: return "continuous";
        case skSpline: return "spline";
        case skDwell: return "dwell";
        case skQuintic: return "quintic with boundary values";
        default: {
            const TMotionLaw* law = RestToRestLawOf(kind);
            // Null here means an unknown kind, since dwell and quintic returned above.
            return law ? law->Name() : std::string();
        }
    }
}

}  // namespace pravix
