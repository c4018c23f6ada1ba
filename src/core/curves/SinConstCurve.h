// Sine lead-in, constant speed, sine lead-out.
#pragma once

#include "curves/CurveClass.h"
#include "curves/SmallSystem.h"

namespace pravix {

// What a sector's distance and lead percentages give before any position: the
// phase boundaries and the solved coefficients.
struct TSinConstShape {
    long double X1 = 0, X2 = 0;       // end of the lead-in, start of the lead-out
    long double LeadOutFrom = 0;      // 1 - LeadOutPercent / 100: beyond it, the lead-out
    bool HasLeadIn = false, HasLeadOut = false;
    long double C0 = 0, C1 = 0, C2 = 0, K0 = 0, K1 = 0, K2 = 0;
};

class TSinConstCurve : public TCurveClass {
public:
    TSinConstCurve() { InitKeyTable(); }
    int ClassIndex() const override { return pcSinConst; }
    const char* ChooserCaption() const override { return "sin+const curve"; }
    long double Evaluate(const TSector& sector, int order, long double x) override;
    bool FastPosition(const TSector& sector, long double x, TBoundedDouble& position) override;
    long double XSpan(const TSector& sector) override;
    void WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    void WriteFormula(const TSector& sector, TListing& listing, long double start) override;

    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;
    bool EvaluatesConcurrently() const override { return true; }
    // Solved once per parameter set, not at every evaluation.
    const TSinConstShape& ShapeOf(const TSector& sector);

private:
    TSolutionCache<3, TSinConstShape> Shapes_;
};

}  // namespace pravix
