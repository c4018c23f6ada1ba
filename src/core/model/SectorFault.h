// Faults that keep a sector from being written as its values say. Whatever meets
// one (a value that left the number range and goes on as 0, points that could not
// be solved) raises it in the fault it returns or was handed, on whichever thread
// it runs; the sector's text comes back with the gravest of them
// (TCurveClass::GenerateSector), and a sector with a fault is refused rather than
// written with zeros or an outdated table in its place.
#pragma once

#include <cmath>
#include <string>

namespace pravix {

// In rising gravity: a result keeps the gravest fault it met.
enum class TSectorFault {
    None,
    Overflow,  // a value left the number range
    XOrder,    // the points' X values are out of order, so the curve was not solved
    ZeroDistance,  // a closed-form sector that rises by nothing: those laws have no dwell
    Segment,       // a piecewise segment whose law cannot meet its points (the solution says why)
};

// Keeps the graver of the fault already met and the one just met in `fault`.
inline void RaiseFault(TSectorFault& fault, TSectorFault met) {
    if (met > fault) fault = met;
}

// The reason as a user reads it after "Sector N: ".
std::string SectorFaultText(TSectorFault fault);

// The value, or 0 where it is no number, noting nothing: for what is only drawn or
// measured (a sample on its way to a graph or a range), never written as a table.
inline long double Finite(long double v) { return std::isfinite(v) ? v : 0.0L; }

// Only values at the very edge of the number range overflow a law; a curve value
// must stay a number for the graphs and the range analysis, and the writer that
// asked for it hears of it through `fault`, so that no table carries the 0 as if
// it were the value.
inline long double FiniteOrZero(long double v, TSectorFault& fault) {
    if (std::isfinite(v)) return v;
    RaiseFault(fault, TSectorFault::Overflow);
    return 0.0L;
}

}  // namespace pravix
