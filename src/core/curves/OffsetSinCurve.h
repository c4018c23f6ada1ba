// A dwell, a full sine move over the whole distance, a dwell.
#pragma once

#include "curves/ClosedFormCurve.h"

namespace pravix {

class TOffsetSinCurvePages : public TClosedFormCurve {
public:
    TOffsetSinCurvePages() : TClosedFormCurve(pcOffsetSin, "offset+sin curve", TCamSpan::AlongDistance) {}
    long double Evaluate(const TSector& sector, int order, long double x) override;
    bool FastPosition(const TSector& sector, long double x, TBoundedDouble& position) override;
    void WriteFormula(const TSector& sector, TListing& listing, long double start) override;
    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;
};

// The dwell-move-dwell shape of both offset sine laws for a move of `distance`
// between the sector's lead-in and lead-out percentages; the offset sine plus
// speed law lays its base motion on top.
long double OffsetSineMove(const TSector& sector, long double distance, int order, long double x);
// The same shape's exact derivatives of orders 0 to 3.
TExactDerivatives OffsetSineDerivatives(const TSector& sector, long double distance, long double x);
// Its position in double with its bound (TCurveClass::FastPosition).
TBoundedDouble FastOffsetSineMove(const TSector& sector, long double distance, long double x);

// The lines "a = ..." and "c = ..." of both offset sine formulas. They divide by
// x2 - x1 as the controller reads the written boundaries; when those read as one
// point the move has no length, the loop never reaches it, and 0 is written in
// place of a division by zero.
void WriteOffsetSineFactors(const TSector& sector, TListing& listing, const char* distanceName);

}  // namespace pravix
