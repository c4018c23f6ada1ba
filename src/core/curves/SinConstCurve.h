// Sine lead-in, constant speed, sine lead-out.
#pragma once

#include "curves/CurveClass.h"

namespace pravix {

class TSinConstCurve : public TCurveClass {
public:
    TSinConstCurve() { InitKeyTable(); }
    int ClassIndex() const override { return pcSinConst; }
    const char* ChooserCaption() const override { return "sin+const curve"; }
    long double Evaluate(const TSector& sector, int order, long double x) override;
    long double XSpan(const TSector& sector) override;
    void WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    void WriteFormula(const TSector& sector, TListing& listing, long double start) override;

    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;
};

}  // namespace pravix
