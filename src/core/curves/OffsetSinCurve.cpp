#include "curves/OffsetSinCurve.h"

#include "curves/SinCurve.h"
#include "curves/TableWriter.h"

namespace pravix {

// TODO(law): placeholder until the law is built; reads and writes its header only.
long double TOffsetSinCurvePages::Evaluate(const TSector&, int, long double) { return 0; }

long double TOffsetSinCurvePages::XSpan(const TSector& s) { return ClosedFormSpan(s, false); }

void TOffsetSinCurvePages::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    WriteFixedTable(*this, s, listing, start);
}

void TOffsetSinCurvePages::WriteFormula(const TSector&, TListing&, long double) {}

}  // namespace pravix
