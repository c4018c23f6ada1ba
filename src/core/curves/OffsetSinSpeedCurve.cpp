#include "curves/OffsetSinSpeedCurve.h"

#include "curves/SinCurve.h"
#include "curves/TableWriter.h"

namespace pravix {

// TODO(law): placeholder until the law is built; reads and writes its header only.
long double TOffsetSinSpeedCurve::Evaluate(const TSector&, int, long double) { return 0; }

long double TOffsetSinSpeedCurve::XSpan(const TSector& s) { return ClosedFormSpan(s, false); }

void TOffsetSinSpeedCurve::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    WriteFixedTable(*this, s, listing, start);
}

void TOffsetSinSpeedCurve::WriteFormula(const TSector&, TListing&, long double) {}

}  // namespace pravix
