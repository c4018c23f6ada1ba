// A dwell, a full sine move over the whole distance, a dwell.
#pragma once

#include "curves/ClosedFormCurve.h"
#include "curves/TableWriter.h"

namespace pravix {

class TOffsetSinCurvePages final : public TClosedForm<TOffsetSinCurvePages> {
public:
    TOffsetSinCurvePages() : TClosedForm(pcOffsetSin, "offset+sin curve", TCamSpan::AlongDistance) {}
    long double EvaluateWithFault(const TSector& sector, TDerivative order, long double x,
                                  TSectorFault& fault) override;
    bool FastPosition(const TSector& sector, TBoundedDouble x, TBoundedDouble& position) override;
    TSectorFault WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    TSectorFault WriteFormula(const TSector& sector, TListing& listing, long double start) override;
    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;
};

// The dwell-move-dwell shape of both offset sine laws for a move of `distance`
// between the sector's lead-in and lead-out percentages; the offset sine plus
// speed law lays its base motion on top. A value out of the number range is 0
// and raises Overflow in `fault`.
long double OffsetSineMove(const TSector& sector, long double distance, TDerivative order, long double x,
                           TSectorFault& fault);
// The same shape's exact derivatives of orders 0 to 3.
TExactDerivatives OffsetSineDerivatives(const TSector& sector, long double distance, long double x);
template <class T>
[[gnu::always_inline]] inline T OffsetSineAngle(T x, T x1, T len) {
    return (x - x1) * T(TwoPi) / len;
}

template <class T>
[[gnu::always_inline]] inline T OffsetSinePositionOf(T a, T c, T len, T x, T sine) {
    return a * (x - len * sine / T(2) / T(Pi)) + c;
}

template <class T>
[[gnu::always_inline]] inline T OffsetSinePosition(T a, T c, T x1, T len, T x) {
    using std::sin;
    return OffsetSinePositionOf(a, c, len, x, sin(OffsetSineAngle(x, x1, len)));
}

// The same shape in double for a table, with what does not depend on x
// converted once for the sector.
struct TFastOffsetSine {
    TFastOffsetSine(const TSector& sector, long double distance);
    bool Dwell, DwellTakesEnd, Step;
    TBoundedDouble X1, MoveEnd, A, C, Length, Distance;
};

// Its position with its bound at the long double x that `x` stands for, in the
// phase OffsetSineMove chooses; false when x lies too near a boundary to tell.
// Only the last table point has x = 1, in double as in long double.
[[gnu::always_inline]] inline bool FastOffsetSinePosition(const TFastOffsetSine& f, TBoundedDouble x,
                                                          TBoundedDouble& position) {
    const bool beforeEnd = x.Value < 1;
    const int fromStart = SideOf(x, f.X1);
    if (f.Dwell) {
        if (fromStart == 0) return false;
        if (fromStart < 0 && (beforeEnd || f.DwellTakesEnd)) {
            position = {0, 0};
            return true;
        }
    }
    const int fromEnd = SideOf(x, f.MoveEnd);
    if (fromEnd == 0) return false;
    if (fromEnd > 0) {
        position = f.Distance;
        return true;
    }
    if (f.Step) {
        if (fromStart == 0) return false;
        position = fromStart > 0 || !beforeEnd ? f.Distance : TBoundedDouble(0, 0);
        return true;
    }
    position = OffsetSinePosition(f.A, f.C, f.X1, f.Length, x);
    return true;
}

// The lines "a = ..." and "c = ..." of both offset sine formulas. They divide by
// x2 - x1 as the controller reads the written boundaries; when those read as one
// point the move has no length, the loop never reaches it, and 0 is written in
// place of a division by zero.
void WriteOffsetSineFactors(const TSector& sector, TListing& listing, const char* distanceName);

}  // namespace pravix
