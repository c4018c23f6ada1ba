// The seven laws, one instance each, indexed by class number.
#pragma once

#include <array>
#include <memory>

#include "curves/CurveClass.h"

namespace pravix {

class TCurveSet {
public:
    TCurveSet();
    TCurveClass& operator[](int classIndex) const;
    // The law of the sector's class; an out-of-range class is read as the sine law.
    TCurveClass& Of(const TSector& sector) const { return (*this)[sector.ProfileClass]; }
    // Points every law's Sector at the sector.
    void PointAt(TSector* sector);

private:
    std::array<std::unique_ptr<TCurveClass>, ProfileClassCount> Laws;
};

}  // namespace pravix
