#include "model/SectorFault.h"

namespace pravix {

namespace {
thread_local TSectorFaultWatch* InnermostWatch = nullptr;
}  // namespace

TSectorFaultWatch::TSectorFaultWatch() : Outer_(InnermostWatch) { InnermostWatch = this; }

TSectorFaultWatch::TSectorFaultWatch(TKeep) : TSectorFaultWatch() { PassOn_ = false; }

TSectorFaultWatch::~TSectorFaultWatch() {
    InnermostWatch = Outer_;
    if (PassOn_) NoteSectorFault(Fault_);
}

void NoteSectorFault(TSectorFault fault) {
    TSectorFaultWatch* watch = InnermostWatch;
    if (watch && fault > watch->Fault_) watch->Fault_ = fault;
}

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
