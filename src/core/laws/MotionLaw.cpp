#include "laws/MotionLaw.h"

#include <algorithm>
#include <cmath>

namespace pravix {

long double UnitZ(long double z) {
    if (z < 0) return 0;
    if (z > 1) return 1;
    return z;
}

TLawValues ScaleLawValues(const TLawValues& n, const TLawScale& s) {
    const long double rate = s.DY / s.DX;
    TLawValues r;
    r.D[0] = s.Y0 + s.DY * n.D[0];
    r.D[1] = rate * n.D[1];
    r.D[2] = rate / s.DX * n.D[2];
    r.D[3] = rate / s.DX / s.DX * n.D[3];
    return r;
}

TLawValues LawValuesAt(const TMotionLaw& law, const TLawScale& scale, long double x) {
    return ScaleLawValues(law.At(scale.ZOf(x)), scale);
}

long double NormalisedSpeed(long double speed, const TLawScale& s) { return speed * s.DX / s.DY; }

long double NormalisedAcceleration(long double acceleration, const TLawScale& s) {
    return acceleration * s.DX * s.DX / s.DY;
}

TConstantSpeedLaw::TConstantSpeedLaw(const TMotionLaw& restToRest, long double endSpeed)
    : G(restToRest), V(endSpeed) {}

std::string TConstantSpeedLaw::Name() const { return G.Name() + " on constant speed"; }

TLawValues TConstantSpeedLaw::At(long double z) const {
    const long double u = UnitZ(z);
    const TLawValues g = G.At(u);
    const long double share = 1 - V;
    TLawValues r;
    r.D[0] = V * u + share * g.D[0];
    r.D[1] = V + share * g.D[1];
    r.D[2] = share * g.D[2];
    r.D[3] = share * g.D[3];
    return r;
}

// A rest-to-rest law's speed runs from 0 at its ends to its Cv, never below 0, so
// the blend's speed runs between v* and v* + (1 − v*)·Cv and the rest only scales.
TLawCharacteristics TConstantSpeedLaw::Characteristics() const {
    const TLawCharacteristics g = G.Characteristics();
    const long double share = std::fabs(1 - V);
    TLawCharacteristics r;
    r.Cv = std::max(std::fabs(V), std::fabs(V + (1 - V) * g.Cv));
    r.Ca = share * g.Ca;
    r.Cj = share * g.Cj;
    // With v* = 1 the law is a straight line and nothing jumps.
    r.JerkUnbounded = g.JerkUnbounded && share != 0;
    return r;
}

}  // namespace pravix
