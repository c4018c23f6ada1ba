/*
 * Works out, for one sector, the factors and unit texts that turn its derivatives into figures per
 * axis unit and per second. TUnitRule sums the cycle's table points once on construction, and Of
 * combines that sum with the sector's HorizontalUnit into a TSectorScale. The scale then
 * multiplies order k by the k-th power of its factor.
 */
#include "analysis/UnitRule.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

namespace pravix {

const char* const NoUnitsSlave = "Encoder edges";

namespace {

// Indexed by order; order 1 needs no exponent.
const char* const Powers[4] = {"", "", "\u00b2", "\u00b3"};

std::string Or(const std::string& name, const char* otherwise) { return name.empty() ? otherwise : name; }

// Appended piece by piece, which keeps GCC 12 from a false -Wrestrict.
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text.append(part);
    return text;
}

}  // namespace

long double TSectorScale::Figure(TDerivative order, long double perOwn) const {
    return perOwn * FigureFactor(order);
}

long double TSectorScale::PerSecondFigure(TDerivative order, long double perAxis) const {
    return perAxis * PerSecondFactor(order);
}

// With 10 table points per degree, speed is multiplied by 10 and acceleration by 100. Order 0
// gives 1 whatever the base, so a position stays as it is.
long double TSectorScale::FigureFactor(TDerivative order) const {
    return std::pow(OwnPerAxis, static_cast<long double>(Index(order)));
}

long double TSectorScale::PerSecondFactor(TDerivative order) const {
    return std::pow(PerSecond, static_cast<long double>(Index(order)));
}

TUnitRule::TUnitRule(const TProfileUnits& units, const TSectors& sectors) : Named_(units.Set()), Units_(units) {
    // Counts steps, not points, to agree with the L of HorizontalUnit: sectors of 101 and 201
    // points add 300.
    for (const TSectorList* s = sectors.First; s; s = s->Next)
        if (s->MoveType <= mtNone && s->TableLength > 1) TablePointsPerCycle_ += s->TableLength - 1;
}

TSectorScale TUnitRule::Of(const TSector& sector) const {
    TSectorScale scale;
    const THorizontalUnit own = HorizontalUnit(sector);
    if (!Named_) {
        // Every sector in its own unit, the one the report gives its figures in.
        std::string_view per = own.Name;
        if (per.starts_with("per ")) per.remove_prefix(4);
        scale.Unit[0] = NoUnitsSlave;
        for (int k = 1; k < 4; ++k) scale.Unit[k] = Joined({NoUnitsSlave, "/", per, Powers[k]});
        return scale;
    }
    scale.Named = true;
    const std::string slave = Or(Units_.Slave, "units");
    const std::string master = Or(Units_.Master, "master unit");
    switch (own.Kind) {
        case TUnitKind::TablePoint:
            // Without the cycle's length the table cannot be told in master units.
            if (Units_.OnMaster() && TablePointsPerCycle_ > 0) {
                scale.Master = true;
                // 3600 table points over a cycle of 360 give 10 points per master unit.
                scale.OwnPerAxis = TablePointsPerCycle_ / Units_.PerCycle;
            }
            break;
        case TUnitKind::LinkUnit:
        case TUnitKind::PointX:
            // OwnPerAxis stays 1, as one link or X unit counts as one master unit.
            scale.Master = true;
            break;
        case TUnitKind::Second:
        case TUnitKind::Sector:
            break;
    }
    scale.Unit[0] = slave;
    if (scale.Master) {
        scale.Axis = master;
        scale.PerSecond = Units_.MasterPerSecond();
    } else if (own.Kind == TUnitKind::Second) {
        scale.Axis.assign(1, 's');  // not = "s": a false -Wrestrict from GCC 12
    }
    // Without an axis the sector's own name is used, which already begins with "per", giving a
    // text such as "mm per table point²".
    for (int k = 1; k < 4; ++k)
        scale.Unit[k] = scale.Axis.empty() ? Joined({slave, " ", own.Name, Powers[k]})
                                           : Joined({slave, "/", scale.Axis, Powers[k]});
    if (scale.HasPerSecond()) {
        scale.SecondUnit[0] = slave;
        for (int k = 1; k < 4; ++k) scale.SecondUnit[k] = Joined({slave, "/s", Powers[k]});
    }
    return scale;
}

}  // namespace pravix
