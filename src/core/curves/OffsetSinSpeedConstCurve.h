// Idle parts around a sine lead-in, constant speed and sine lead-out on a speed base.
#pragma once

#include "curves/CurveClass.h"
#include "curves/SmallSystem.h"

namespace pravix {

// What a sector's excitation distance and percentages give before any position:
// the phase boundaries as fractions of the sector, in the order they are derived,
// and the excitation's solved coefficients.
struct TExcitationShape {
    long double X1 = 0, X2 = 0, X3 = 0, X4 = 0, Span = 0;
    long double C1 = 0, C2 = 0, C3 = 0, K2 = 0, K3 = 0;
};

class TOffsetSinSpeedConst : public TCurveClass {
public:
    TOffsetSinSpeedConst() { InitKeyTable(); }
    int ClassIndex() const override { return pcOffsetSinSpeedConst; }
    const char* ChooserCaption() const override { return "offset+sin+speed+const curve"; }
    long double Evaluate(const TSector& sector, int order, long double x) override;
    bool FastPosition(const TSector& sector, long double x, TBoundedDouble& position) override;
    long double XSpan(const TSector& sector) override;
    void WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    void WriteFormula(const TSector& sector, TListing& listing, long double start) override;

    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;
    bool EvaluatesConcurrently() const override { return true; }
    // Solved once per parameter set, not at every evaluation.
    const TExcitationShape& ShapeOf(const TSector& sector);

private:
    TSolutionCache<5, TExcitationShape> Shapes_;
};

}  // namespace pravix
