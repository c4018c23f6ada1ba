// The fixed-value cam table that every closed-form law writes the same way.
#pragma once

#include <string>

#include "curves/CurveClass.h"

namespace pravix {

// A value's count of ten-thousandths, halves rounded away from zero.
long double TenThousandthsOf(long double value);

// A table value as the controller stores it: rounded to ten-thousandths, as text.
std::string TableValueText(long double value);

// "' set the variables", "points = n", "' store the table points", the TABLE lines
// of start + law(x_i) for the sector's n table points, and an empty line.
void WriteFixedTable(TCurveClass& law, const TSector& sector, TListing& listing, long double start);

// Appends TABLE lines for `values`, breaking before a value that would make a line
// longer than 76 characters; each continuation names the offset of its first value.
void WriteTableLines(const std::vector<std::string>& values, TListing& listing);

}  // namespace pravix
