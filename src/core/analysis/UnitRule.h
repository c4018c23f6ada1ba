// The one rule by which a sector's values become figures in the machine's units:
// the axes, the Characteristics page, check, csv and json all ask it.
//
// A sector without a move is a stretch of the cam table, which the master steps
// through once a cycle: the table points of all such sectors together make one
// cycle of the master. A CAMBOX sector runs against its link axis and a MOVEPOLY
// sector against the X of its points, both taken as master units. A CAM sector
// runs against time and stays in seconds: another master, in its own scale.
// Per second follows from the machine speed, for sectors on the master only.
#pragma once

#include <string>

#include "analysis/SectorDerivatives.h"
#include "model/Derivative.h"
#include "model/ProfileUnits.h"
#include "model/SectorList.h"

namespace pravix {

// What the slave counts in a profile without units.
extern const char* const NoUnitsSlave;

struct TSectorScale {
    bool Named = false;   // the profile has units: the texts below are set
    bool Master = false;  // the sector runs against the master
    // The sector's own horizontal units in one unit of its axis (g): a value of
    // order k per own unit times g^k is per axis unit.
    long double OwnPerAxis = 1;
    long double PerSecond = 0;  // master units per second; 0 for none
    std::string Axis;           // "°", "s"
    std::string Unit[4];        // "mm", "mm/°", "mm/°²", "mm/°³"
    std::string SecondUnit[4];  // "mm", "mm/s", ...; empty without PerSecond

    // Order k per own unit, per axis unit.
    long double Figure(TDerivative order, long double perOwn) const;
    // Order k per axis unit, per second.
    long double PerSecondFigure(TDerivative order, long double perAxis) const;
    // The factors the two above multiply by (g^k, seconds^k), for a loop over many
    // values to take once: the products are the same to the last bit.
    long double FigureFactor(TDerivative order) const;
    long double PerSecondFactor(TDerivative order) const;
    // A length along the sector's own axis in axis units.
    long double AxisLength(long double own) const { return own / OwnPerAxis; }
    bool HasPerSecond() const { return PerSecond > 0; }
    friend bool operator==(const TSectorScale&, const TSectorScale&) = default;
};

class TUnitRule {
public:
    TUnitRule() = default;  // a profile without units: every sector in its own unit
    TUnitRule(const TProfileUnits& units, const TSectors& sectors);

    bool Named() const { return Named_; }
    const TProfileUnits& Units() const { return Units_; }
    TSectorScale Of(const TSector& sector) const;

private:
    bool Named_ = false;
    TProfileUnits Units_;
    long double TablePointsPerCycle_ = 0;
};

}  // namespace pravix
