// Sine lead-in, constant speed, sine lead-out.
#pragma once

#include <array>

#include "curves/ClosedFormCurve.h"

namespace pravix {

// What a sector's distance and lead percentages give before any position: the
// phase boundaries and the solved coefficients.
struct TSinConstShape {
    long double X1 = 0, X2 = 0;       // end of the lead-in, start of the lead-out
    long double LeadOutFrom = 0;      // 1 - LeadOutPercent / 100: beyond it, the lead-out
    bool HasLeadIn = false, HasLeadOut = false;
    long double C0 = 0, C1 = 0, C2 = 0, K0 = 0, K1 = 0, K2 = 0;
    TSectorFault Fault = TSectorFault::None;  // what the solve met
};

class TSinConstCurve final : public TShapedClosedForm<TSinConstCurve, TSinConstShape, 3> {
public:
    TSinConstCurve() : TShapedClosedForm(pcSinConst, "sin+const curve", TCamSpan::AlongDistance) {}
    long double EvaluateWithFault(const TSector& sector, TDerivative order, long double x,
                                  TSectorFault& fault) override;
    bool FastPosition(const TSector& sector, TBoundedDouble x, TBoundedDouble& position) override;
    TSectorFault WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    TSectorFault WriteFormula(const TSector& sector, TListing& listing, long double start) override;
    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;

    static std::array<long double, 3> ShapeKey(const TSector& s) {
        return {s.MoveDistance, s.LeadInPercent, s.LeadOutPercent};
    }
    static TSinConstShape SolveShape(const TSector& sector);
};

}  // namespace pravix
