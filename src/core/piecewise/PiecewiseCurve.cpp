#include "piecewise/PiecewiseCurve.h"

#include "curves/SinCurve.h"
#include "curves/TableWriter.h"

namespace pravix {

// TODO(piecewise): placeholder until the solver is built.
long double TPiecewiseCurve::Evaluate(const TSector&, int, long double) { return 0; }
long double TPiecewiseCurve::XSpan(const TSector& s) { return ClosedFormSpan(s, false); }
void TPiecewiseCurve::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    WriteFixedTable(*this, s, listing, start);
}
void TPiecewiseCurve::WriteFormula(const TSector& s, TListing& listing, long double start) {
    WriteFixedTable(*this, s, listing, start);
}

}  // namespace pravix
