// Idle parts around a sine lead-in, constant speed and sine lead-out on a speed base.
#pragma once

#include "curves/CurveClass.h"

namespace pravix {

class TOffsetSinSpeedConst : public TCurveClass {
public:
    TOffsetSinSpeedConst() { InitKeyTable(); }
    int ClassIndex() const override { return pcOffsetSinSpeedConst; }
    const char* ChooserCaption() const override { return "offset+sin+speed+const curve"; }
    long double Evaluate(const TSector& sector, int order, long double x) override;
    long double XSpan(const TSector& sector) override;
    void WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    void WriteFormula(const TSector& sector, TListing& listing, long double start) override;

    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;
};

}  // namespace pravix
