#include "curves/SinConstCurve.h"

#include "curves/SinCurve.h"
#include "curves/TableWriter.h"

namespace pravix {

// TODO(law): placeholder until the law is built; reads and writes its header only.
long double TSinConstCurve::Evaluate(const TSector&, int, long double) { return 0; }

long double TSinConstCurve::XSpan(const TSector& s) { return ClosedFormSpan(s, false); }

void TSinConstCurve::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    WriteFixedTable(*this, s, listing, start);
}

void TSinConstCurve::WriteFormula(const TSector&, TListing&, long double) {}

}  // namespace pravix
