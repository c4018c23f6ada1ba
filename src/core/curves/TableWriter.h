// The fixed-value cam table that every closed-form law writes the same way.
#pragma once

#include <string>

#include "curves/CurveClass.h"

namespace pravix {

// A value's count of ten-thousandths, halves rounded away from zero.
long double TenThousandthsOf(long double value);

// A count of ten-thousandths as text, as TableValueText writes it.
std::string TenThousandthsText(long long q);

// TenThousandthsOf for the long double value that `y` stands for, when every
// value within y's bound gives the same count; false leaves it to the long double
// path.
bool DecidedTenThousandths(const TBoundedDouble& y, long long& q);

// A table value as the controller stores it: rounded to ten-thousandths, as text.
std::string TableValueText(long double value);

// "' set the variables", "points = n", "' store the table points", the TABLE lines
// of start + law(x_i) for the sector's n table points, and an empty line.
void WriteFixedTable(TCurveClass& law, const TSector& sector, TListing& listing, long double start);

// Appends TABLE lines for `values`, breaking before a value that would make a line
// longer than 76 characters; each continuation names the offset of its first value.
void WriteTableLines(const std::vector<std::string>& values, TListing& listing);

}  // namespace pravix
