/*
 * Turns a sector's fields into the message of the first rule they break, or an empty string.
 * FailedCheck tests a single rule, while FirstFailedSectorCheck lists the rules that the class and
 * move type call for, runs them in order and ends with the axis clash. A closed-form sector
 * without any distance is recognised separately, and the total-distance rule is then left out so
 * that the dwell refusal can speak for it. The sector is only read here; acting on a message is up
 * to the caller.
 */
#include "curves/SectorChecks.h"

#include <vector>

#include "model/SectorFault.h"

namespace pravix {

namespace {

// Tests the field's own range before the sum, so 120 is reported as over 100 whatever the other
// field holds. With other at 70, a value of 30 passes at exactly 100 and 40 returns sumMessage.
std::string PercentCheck(long double value, long double other, const char* name,
                         const char* sumMessage) {
    if (value < 0) return std::string(name) + " percentage must be greater than or equal to 0";
    if (value > 100) return std::string(name) + " percentage must be less than or equal to 100";
    if (other + value > 100) return sumMessage;
    return {};
}

}  // namespace

std::string FailedCheck(TSectorCheck check, const TSector& s) {
    switch (check) {
        case TSectorCheck::None: return {};
        case TSectorCheck::NotZero:
            return s.MoveDistance == 0 ? "Distance must not be 0" : std::string();
        case TSectorCheck::TablePoints:
            return s.TableLength < 2 ? "TablePoints must be greater than 1" : std::string();
        case TSectorCheck::LinkDistance:
            // Asking for > 0 rather than rejecting <= 0 makes a NaN fail as well.
            return s.LinkDistance > 0 ? std::string() : "Link distance must be greater than 0";
        case TSectorCheck::AxisSpeed:
            return s.LinkSpeed > 0 ? std::string() : "Axis speed must be greater than 0";
        case TSectorCheck::TotalPositive:
            // Only the sum counts, so the parts may differ in sign: 100 and -40 pass, 40 and -100
            // do not.
            return s.MoveDistance + s.ExcitationDistance > 0
                       ? std::string()
                       : "The total distance must be greater than 0";
        case TSectorCheck::LeadIn:
            return PercentCheck(s.LeadInPercent, s.LeadOutPercent, "Lead in",
                                "Lead out + Lead In percentage must be less than or equal to 100");
        case TSectorCheck::LeadOut:
            return PercentCheck(s.LeadOutPercent, s.LeadInPercent, "Lead out",
                                "Lead out + Lead in percentage must be less than or equal to 100");
        case TSectorCheck::IdleIn:
            return PercentCheck(s.IdleInPercent, s.IdleOutPercent, "Idle in",
                                "Idle out + Idle In percentage must be less than or equal to 100");
        case TSectorCheck::IdleOut:
            return PercentCheck(s.IdleOutPercent, s.IdleInPercent, "Idle out",
                                "Idle out + Idle in percentage must be less than or equal to 100");
    }
    // Reached only by a value outside the enumeration, which counts as passed.
    return {};
}

// The limit itself is accepted: 100000 passes and 100001 is refused. The lower bound belongs to
// the TablePoints check.
std::string RefusedTableLength(std::int32_t tableLength) {
    if (tableLength <= MaxEditTableLength) return {};
    return "TablePoints must be less than or equal to " + std::to_string(MaxEditTableLength);
}

std::string FirstFailedSectorCheck(const TSector& s) {
    using C = TSectorCheck;
    // The order of this list decides which message is returned when several rules are broken.
    std::vector<TSectorCheck> checks;
    // A distance of 0 is refused as a dwell (IsClosedFormDwell), with a fault and a
    // message of its own; a negative total is refused here.
    const bool dwell = IsClosedFormDwell(s);
    switch (s.ProfileClass) {
        case pcSinSpeed:
            if (!dwell) checks = {C::TotalPositive};
            break;
        case pcSinConst:
        case pcOffsetSin: checks = {C::LeadIn, C::LeadOut}; break;
        case pcOffsetSinSpeed:
            checks = {C::LeadIn, C::LeadOut};
            // Put in front so that a bad total is reported before the percentages.
            if (!dwell) checks.insert(checks.begin(), C::TotalPositive);
            break;
        case pcOffsetSinSpeedConst:
            checks = {C::IdleIn, C::IdleOut, C::LeadIn, C::LeadOut};
            if (!dwell) checks.insert(checks.begin(), C::TotalPositive);
            break;
        default: break;  // the piecewise law's points have checks of their own
    }
    // A MOVEPOLY move writes no table.
    if (s.MoveType != mtMovePoly) checks.push_back(C::TablePoints);
    if (s.MoveType == mtCam) checks.insert(checks.end(), {C::LinkDistance, C::AxisSpeed});
    if (s.MoveType == mtCambox) checks.push_back(C::LinkDistance);
    for (TSectorCheck check : checks)
        if (std::string failed = FailedCheck(check, s); !failed.empty()) return failed;
    // Reached only when every listed check has passed.
    return LinkAxisClash(s);
}

bool IsClosedFormDwell(const TSector& s) { return IsClosedFormDwell(s, s.ProfileClass); }

// Takes the class as an argument so that a class the sector does not have yet can be tried. Both
// distances must be 0 where a class has two: 50 and -50 are no dwell, and their total of 0 falls
// to TotalPositive.
bool IsClosedFormDwell(const TSector& s, std::int32_t profileClass) {
    switch (ClassIndexOf(profileClass)) {
        case pcPiecewise: return false;
        case pcSinSpeed:
        case pcOffsetSinSpeed:
        case pcOffsetSinSpeedConst: return s.MoveDistance == 0 && s.ExcitationDistance == 0;
        // These classes are judged by MoveDistance alone, so a value in ExcitationDistance does
        // not prevent a dwell.
        default: return s.MoveDistance == 0;
    }
}

std::string DwellRefusal(int sectorNumber) {
    return "Sector " + std::to_string(sectorNumber) + ": " + SectorFaultText(TSectorFault::ZeroDistance) + ".";
}

// Equal axes matter for CAMBOX only; other move types get an empty string.
std::string LinkAxisClash(const TSector& s) {
    return s.MoveType == mtCambox && s.MoveAxis == s.LinkAxis
               ? "Link axis must be different to move axis"
               : std::string();
}

}  // namespace pravix
