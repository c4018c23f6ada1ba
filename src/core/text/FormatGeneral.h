// The one rule by which every real becomes text: in listings, header lines, edits,
// grid cells and graph labels.
#pragma once

#include <string>

#include "model/SectorFault.h"

namespace pravix {

// Rounds to `precision` significant digits (a first dropped digit of 5 or more
// rounds up) and writes fixed notation for decimal exponents -3..precision,
// scientific notation with at least `minExponentDigits` exponent digits otherwise.
// Non-finite values, which no writer should ever pass, come out as "0".
std::string FormatGeneral(long double value, int precision, int minExponentDigits,
                          char decimalSeparator = '.');

// The same for a value a program line is made of: one that is no number still
// comes out as "0", and raises Overflow in `fault` so that the line is never
// written as if the 0 were the value.
std::string FormatGeneral(long double value, int precision, int minExponentDigits, TSectorFault& fault);

// The significant digits of the values in program lines (formula variables and
// coefficients, move values): with fewer, the controller's loop misses the fixed
// table and a move runs at a speed other than the one typed.
constexpr int ProgramValueDigits = 15;

// Integers in program text and header lines.
std::string FormatInteger(long long value);

}  // namespace pravix
