// What the profile's axes stand for on the machine: the master's unit and its
// length in one cycle, the slave's unit, the machine speed, and whether the
// profile is one cycle that must close on itself.
#pragma once

#include <cstddef>
#include <string>

namespace pravix {

// Unit names go into one comment line of the file, so they are short, hold no
// field separator and no control character (line ends among them).
constexpr std::size_t MaxUnitNameBytes = 12;

struct TProfileUnits {
    std::string Master;             // "°", "mm", ... (UTF-8)
    long double PerCycle = 0;       // master units in one cycle; 0: not given
    std::string Slave;              // the unit of the table values
    long double CyclesPerMinute = 0;  // the machine speed; 0: not given
    bool Cyclic = false;            // the last sector runs on into the first
    long double OffsetPerCycle = 0; // an indexing drive's advance in one cycle

    // Whether anything differs from a profile without units: only then is the
    // units line written, so older files keep their bytes.
    bool Set() const;
    // Master and slave named and the cycle's length given: speeds can then be
    // told per master unit.
    bool OnMaster() const { return PerCycle > 0; }
    // Master units per second; 0 without a machine speed.
    long double MasterPerSecond() const;
    friend bool operator==(const TProfileUnits&, const TProfileUnits&) = default;
};

// Why a unit name cannot be stored ("" when it can): too long, a ";" or a
// control character.
std::string UnitNameFault(const std::string& name);
// Why the units cannot be stored, naming the field; "" when they can.
std::string ProfileUnitsFault(const TProfileUnits& units);

}  // namespace pravix
