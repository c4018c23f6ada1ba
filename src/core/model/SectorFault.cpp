/*
 * Supplies the clause, without a closing full stop, that tells the user what is wrong with a
 * sector; None and any value without a case give an empty text.
 */
#include "model/SectorFault.h"

namespace pravix {

std::string SectorFaultText(TSectorFault fault) {
    switch (fault) {
        case TSectorFault::Overflow: return "its values overflow the number range";
        case TSectorFault::XOrder:
            return "its X values are out of order (All X values must be strictly greater than the "
                   "previous value)";
        case TSectorFault::ZeroDistance:
            return "its distance is 0; a closed-form curve cannot dwell, use a dwell segment (D) of "
                   "the piecewise curve";
        case TSectorFault::Segment: return "one of its segments cannot meet its points";
        default: return "";
    }
}

}  // namespace pravix
