// The piecewise polynomial curve through typed points.
#pragma once

#include "curves/CurveClass.h"

namespace pravix {

class TPiecewiseCurve : public TCurveClass {
public:
    TPiecewiseCurve() { InitKeyTable(); }
    int ClassIndex() const override { return pcPiecewise; }
    const char* ClassWord() const override { return "PiecewiseCurve"; }
    const char* ChooserCaption() const override { return "piecewise curve"; }
    long double Evaluate(const TSector& sector, int order, long double x) override;
    long double XSpan(const TSector& sector) override;
    void WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    void WriteFormula(const TSector& sector, TListing& listing, long double start) override;
};

}  // namespace pravix
