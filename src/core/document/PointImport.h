// Points measured or computed elsewhere, as comma-separated rows, made into a
// piecewise sector.
#pragma once

#include <string>
#include <string_view>

#include "model/Sector.h"

namespace pravix {

// What a points file held: its points in row order, or the first row refused.
struct TPointImport {
    TPointList Points;
    // 1-based line of the refused row (0: every row was read) and why, as
    // "line 7: "abc" is not a number".
    int ErrorLine = 0;
    std::string Error;
    bool Ok() const { return ErrorLine == 0 && Error.empty(); }
};

// Rows "X, Y[, Force][, Kind]": blanks around fields are ignored, blank lines
// skipped, and a first line whose X is not a number is taken as a header. Kind is
// the letter of the segment from that point on (L, C or S, in either case); a row
// without one takes `defaultKind`. X must grow from row to row, and at least two
// points are needed.
TPointImport ReadPointsCsv(std::string_view text, int defaultKind = skSpline);

// The letter's kind (any segment letter, in either case), or -1 for anything else.
int ImportKindOf(std::string_view letter);

// `sector` becomes a piecewise sector of these points, every other value a new
// sector's; the points are numbered from 0 in their order.
void MakePiecewiseSector(TSector& sector, TPointList points);

}  // namespace pravix
