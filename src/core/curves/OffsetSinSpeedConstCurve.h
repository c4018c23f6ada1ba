// Idle parts around a sine lead-in, constant speed and sine lead-out on a speed base.
#pragma once

#include <array>

#include "curves/ClosedFormCurve.h"

namespace pravix {

// What a sector's excitation distance and percentages give before any position:
// the phase boundaries as fractions of the sector, in the order they are derived,
// and the excitation's solved coefficients.
struct TExcitationShape {
    long double X1 = 0, X2 = 0, X3 = 0, X4 = 0, Span = 0;
    long double C1 = 0, C2 = 0, C3 = 0, K2 = 0, K3 = 0;
    TSectorFault Fault = TSectorFault::None;  // what the solve met
};

class TOffsetSinSpeedConst final : public TShapedClosedForm<TOffsetSinSpeedConst, TExcitationShape, 5> {
public:
    TOffsetSinSpeedConst()
        : TShapedClosedForm(pcOffsetSinSpeedConst, "offset+sin+speed+const curve", TCamSpan::AlongDistance) {}
    long double EvaluateWithFault(const TSector& sector, TDerivative order, long double x,
                                  TSectorFault& fault) override;
    bool FastPosition(const TSector& sector, TBoundedDouble x, TBoundedDouble& position) override;
    TSectorFault WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    TSectorFault WriteFormula(const TSector& sector, TListing& listing, long double start) override;
    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;

    static std::array<long double, 5> ShapeKey(const TSector& s) {
        return {s.ExcitationDistance, s.IdleInPercent, s.IdleOutPercent, s.LeadInPercent, s.LeadOutPercent};
    }
    static TExcitationShape SolveShape(const TSector& sector);
};

}  // namespace pravix
