// The profile's units as the one comment line after "tablestart=":
// '->Units=MASTER;PERCYCLE;SLAVE;CYCLESPERMINUTE, then ";cyclic" and the offset
// per cycle where they are set. Lines before the first sector are not read as
// keys, so readers that do not know it pass over it.
#pragma once

#include <cstddef>
#include <string>

#include "model/ProfileUnits.h"

namespace pravix {

extern const char* const UnitsLineKey;  // "'->Units="

// A reader counts only this many characters of a line. Names of at most
// MaxUnitNameBytes and numbers of 15 digits keep every units line within it.
constexpr std::size_t MaxUnitsLineLength = 119;

// The whole line; empty fields where a value is not given (0).
std::string UnitsLineText(const TProfileUnits& units);
// The text after the key back into units; false (and `units` untouched) when a
// number is malformed, a field is missing or the result could not be stored.
bool ReadUnitsValue(const std::string& value, TProfileUnits& units);

}  // namespace pravix
