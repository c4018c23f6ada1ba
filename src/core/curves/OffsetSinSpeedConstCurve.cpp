#include "curves/OffsetSinSpeedConstCurve.h"

#include "curves/SinCurve.h"
#include "curves/TableWriter.h"

namespace pravix {

// TODO(law): placeholder until the law is built; reads and writes its header only.
long double TOffsetSinSpeedConst::Evaluate(const TSector&, int, long double) { return 0; }

long double TOffsetSinSpeedConst::XSpan(const TSector& s) { return ClosedFormSpan(s, false); }

void TOffsetSinSpeedConst::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    WriteFixedTable(*this, s, listing, start);
}

void TOffsetSinSpeedConst::WriteFormula(const TSector&, TListing&, long double) {}

}  // namespace pravix
