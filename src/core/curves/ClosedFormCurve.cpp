#include "curves/ClosedFormCurve.h"

#include "curves/TableWriter.h"

namespace pravix {

long double ClosedFormSpan(const TSector& s, TCamSpan cam) {
    switch (s.MoveType) {
        case mtNone:
            return s.TableLength;
        case mtCam:
            if (cam == TCamSpan::AlongDistance) return s.LinkDistance;
            return s.LinkSpeed != 0 ? s.LinkDistance / s.LinkSpeed : s.LinkDistance;
        case mtCambox:
            return s.LinkDistance;
        default:
            return 0;
    }
}

// ClassIndex answers from here already, so the key table can be filled before the
// law's own constructor runs.
TClosedFormCurve::TClosedFormCurve(int classIndex, const char* caption, TCamSpan cam)
    : ClassIndex_(classIndex), Caption_(caption), CamSpan_(cam) {
    InitKeyTable();
}

TSectorFault TClosedFormCurve::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    return WriteFixedTable(*this, s, listing, start);
}

}  // namespace pravix
