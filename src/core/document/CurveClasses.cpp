/*
 * Owns one object per cam law and hands them out by class number, all working on whichever sector
 * PointAt last set.
 */
#include "document/CurveClasses.h"

#include "curves/OffsetSinCurve.h"
#include "curves/OffsetSinSpeedConstCurve.h"
#include "curves/OffsetSinSpeedCurve.h"
#include "curves/SinConstCurve.h"
#include "curves/SinCurve.h"
#include "curves/SinSpeedCurve.h"
#include "piecewise/PiecewiseCurve.h"

namespace pravix {

TCurveSet::TCurveSet() {
    // Indexing and PointAt dereference without a null check, so each slot below ProfileClassCount
    // needs a law here.
    Laws[pcSin] = std::make_unique<TSinCurve>();
    Laws[pcSinSpeed] = std::make_unique<TSinSpeedCurve>();
    Laws[pcSinConst] = std::make_unique<TSinConstCurve>();
    Laws[pcOffsetSin] = std::make_unique<TOffsetSinCurvePages>();
    Laws[pcOffsetSinSpeed] = std::make_unique<TOffsetSinSpeedCurve>();
    Laws[pcPiecewise] = std::make_unique<TPiecewiseCurve>();
    Laws[pcOffsetSinSpeedConst] = std::make_unique<TOffsetSinSpeedConst>();
}

TCurveClass& TCurveSet::operator[](int classIndex) const {
    return *Laws[ClassIndexOf(classIndex)];
}

void TCurveSet::PointAt(TSector* sector) {
    // The laws keep the pointer itself, so the sector must outlive their use of it.
    for (auto& law : Laws) law->Sector = sector;
}

}  // namespace pravix
