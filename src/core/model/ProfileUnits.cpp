/*
 * Checks a profile's units before they are stored and turns the machine speed into master units
 * per second.
 */
#include "model/ProfileUnits.h"

#include <cmath>

namespace pravix {

bool TProfileUnits::Set() const { return !(*this == TProfileUnits{}); }

// 360 units per cycle at 30 cycles per minute give 360 * 30 / 60 = 180. The negated tests also
// send a NaN to 0.
long double TProfileUnits::MasterPerSecond() const {
    if (!(PerCycle > 0) || !(CyclesPerMinute > 0)) return 0;
    return PerCycle * CyclesPerMinute / 60;
}

std::string UnitNameFault(const std::string& name) {
    if (name.size() > MaxUnitNameBytes)
        return "is longer than " + std::to_string(MaxUnitNameBytes) + " bytes";
    for (char ch : name) {
        // Where char is signed, the bytes of a UTF-8 name such as "°" are negative and would pass
        // for control characters below 0x20.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == ';') return "holds a \";\"";
        if (byte < 0x20 || byte == 0x7F) return "holds a control character";
    }
    return "";
}

std::string ProfileUnitsFault(const TProfileUnits& u) {
    if (std::string f = UnitNameFault(u.Master); !f.empty()) return "The master unit " + f + ".";
    if (std::string f = UnitNameFault(u.Slave); !f.empty()) return "The slave unit " + f + ".";
    if (!std::isfinite(u.PerCycle) || u.PerCycle < 0) return "The length of a cycle must be 0 or more.";
    if (!std::isfinite(u.CyclesPerMinute) || u.CyclesPerMinute < 0)
        return "The machine speed must be 0 or more cycles per minute.";
    if (!std::isfinite(u.OffsetPerCycle)) return "The offset per cycle must be a number.";
    return "";
}

}  // namespace pravix
