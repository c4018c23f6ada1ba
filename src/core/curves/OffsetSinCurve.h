// A dwell, a full sine move over the whole distance, a dwell.
#pragma once

#include "curves/CurveClass.h"

namespace pravix {

class TOffsetSinCurvePages : public TCurveClass {
public:
    TOffsetSinCurvePages() { InitKeyTable(); }
    int ClassIndex() const override { return pcOffsetSin; }
    const char* ClassWord() const override { return "OffsetSinCurve"; }
    const char* ChooserCaption() const override { return "offset+sin curve"; }
    long double Evaluate(const TSector& sector, int order, long double x) override;
    long double XSpan(const TSector& sector) override;
    void WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    void WriteFormula(const TSector& sector, TListing& listing, long double start) override;
};

}  // namespace pravix
