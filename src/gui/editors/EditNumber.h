// Numbers as the pages show them in their edits and read them back from what the
// user typed.
#pragma once

#include <QString>
#include <cstdint>

namespace pravix {

// A decimal number: optional blanks, optional sign, digits with at most one decimal
// separator ("." or the regional one), optional exponent with E or e, optional
// blanks. Values beyond the extended range, or too small for its normal range,
// are not readable either.
bool ReadEditReal(const QString& text, long double& value);

// Optional blanks, optional sign, decimal digits within 32 bits, optional blanks.
bool ReadEditInteger(const QString& text, std::int32_t& value);

// FormatGeneral(value, 15, 3) with the regional decimal separator: the digits a
// header key keeps, so the edit shows the value that will be written.
QString EditText(long double value);

}  // namespace pravix
