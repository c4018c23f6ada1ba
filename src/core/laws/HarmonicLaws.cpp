/*
 * Evaluates two trigonometric laws, each from one sine and one cosine of the clamped z. The
 * constructors give TFixedLaw the peak values that match these formulas, so both must change
 * together.
 */
#include "laws/HarmonicLaws.h"

#include <cmath>

namespace pravix {

TSimpleHarmonicLaw::TSimpleHarmonicLaw()
    : TFixedLaw("simple harmonic", {.Cv = LawPi / 2,
                                    .Ca = LawPi * LawPi / 2,
                                    .Cj = LawPi * LawPi * LawPi / 2,
                                    .JerkUnbounded = true}) {}

TLawValues TSimpleHarmonicLaw::At(long double z) const {
    const long double a = LawPi * UnitZ(z);
    const long double s = std::sin(a), c = std::cos(a);
    // Each derivative brings another factor π from the angle. At the ends c is ±1, so the
    // acceleration jumps by π²/2 against rest.
    return {{(1 - c) / 2, LawPi / 2 * s, LawPi * LawPi / 2 * c, -LawPi * LawPi * LawPi / 2 * s}};
}

TCycloidLaw::TCycloidLaw()
    : TFixedLaw("cycloid", {.Cv = 2, .Ca = 2 * LawPi, .Cj = 4 * LawPi * LawPi, .JerkUnbounded = false}) {}

TLawValues TCycloidLaw::At(long double z) const {
    const long double u = UnitZ(z);
    const long double a = 2 * LawPi * u;
    const long double s = std::sin(a), c = std::cos(a);
    return {{u - s / (2 * LawPi), 1 - c, 2 * LawPi * s, 4 * LawPi * LawPi * c}};
}

}  // namespace pravix
