// Dwells around a sine excitation on a constant-speed base.
#pragma once

#include "curves/CurveClass.h"

namespace pravix {

// Superimposes the sine excitation on a ramp and adds no field of its own: results depend on the
// sector and x passed in, with no solved shape kept between calls as TSinConstCurve keeps one.
class TOffsetSinSpeedCurve : public TCurveClass {
public:
    TOffsetSinSpeedCurve() { InitKeyTable(); }
    int ClassIndex() const override { return pcOffsetSinSpeed; }
    const char* ChooserCaption() const override { return "offset+sin+speed curve"; }
    long double Evaluate(const TSector& sector, int order, long double x) override;
    bool FastPosition(const TSector& sector, long double x, TBoundedDouble& position) override;
    long double XSpan(const TSector& sector) override;
    void WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    void WriteFormula(const TSector& sector, TListing& listing, long double start) override;

    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;
    // A field added here and written during evaluation would need its own protection for this to
    // stay true.
    bool EvaluatesConcurrently() const override { return true; }
};

}  // namespace pravix
