#include "curves/OffsetSinSpeedConstCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "curves/FormatGeneral.h"
#include "curves/SinCurve.h"
#include "curves/SmallSystem.h"
#include "curves/TableWriter.h"

namespace pravix {

namespace {

// Phase boundaries as fractions of the sector, in the order they are derived.
struct TBoundaries {
    long double x1, x2, x3, x4, span;
};

TBoundaries Boundaries(const TSector& s) {
    TBoundaries b{};
    b.x1 = s.IdleInPercent / 100;
    b.x4 = 1 - s.IdleOutPercent / 100;
    b.span = b.x4 - b.x1;
    b.x2 = (b.span * s.LeadInPercent) / 100 + b.x1;
    b.x3 = b.x4 - (b.span * s.LeadOutPercent) / 100;
    return b;
}

struct TExcitationCoefficients {
    long double c1, c2, c3, k2, k3;
};

// Solved afresh at every use; nothing of a sector is cached in the law.
TExcitationCoefficients SolveCoefficients(const TSector& s, const TBoundaries& b) {
    const long double e = s.ExcitationDistance;
    const long double scale =
        std::max({std::fabs(b.x1), std::fabs(b.x2), std::fabs(b.x3), std::fabs(b.x4)});
    // The idle parts leave no excitation span (idle sum 100): there is nothing to
    // excite, and the law steps from 0 to the excitation distance where the idle
    // parts meet.
    if (IsNegligible(b.span, scale)) return {0, 0, 0, 0, 0};

    // The determinant vanishes with x3 + x4 - x1 - x2, which is the span times
    // 2 - (lead sum)/100: both leads at 100 % leave it as rounding noise rather
    // than an exact zero, so the case is recognised before solving.
    if (!IsNegligible((b.x3 - b.x1) + (b.x4 - b.x2), scale)) {
        TSmallSystem<5> system;
        system.SetRow(0, {0, 0, 2 * (b.x4 - b.x3), 0, 1}, e);
        system.SetRow(1, {b.x2 - b.x1, -b.x2, 0, -1, 0}, 0);
        system.SetRow(2, {0, b.x3, -(b.x4 - b.x3), 1, -1}, 0);
        system.SetRow(3, {2, -1, 0, 0, 0}, 0);
        system.SetRow(4, {0, 1, -2, 0, 0}, 0);
        std::array<long double, 5> c{};
        if (system.Solve(c)) return {c[0], c[1], c[2], c[3], c[4]};
    }
    // No unique solution: the lead-in takes the whole excitation span and ends at
    // the excitation distance, so the sector still ends at base plus excitation
    // with its position continuous. The offsets keep the rows that still hold:
    // continuity at x2, and a lead-out (reached at most within rounding of x4)
    // that ends at the excitation distance.
    const long double c1 = e / b.span;
    return {c1, 2 * c1, c1, -c1 * (b.x1 + b.x2), e - 2 * (b.x4 - b.x3) * c1};
}

long double Excitation(const TSector& s, int order, long double x) {
    const TBoundaries b = Boundaries(s);
    if (x < b.x1) return 0;
    if (x < b.x2) {
        const TExcitationCoefficients k = SolveCoefficients(s, b);
        const long double f = Pi / (b.x2 - b.x1);
        const long double theta = (x - b.x1) * f;
        if (order == 0) return (theta - std::sin(theta)) * (k.c1 / f);
        if (order == 1) return (1 - std::cos(theta)) * k.c1;
        return std::sin(theta) * (k.c1 * f);
    }
    if (x < b.x3) {
        const TExcitationCoefficients k = SolveCoefficients(s, b);
        if (order == 0) return k.c2 * x + k.k2;
        if (order == 1) return k.c2;
        return 0;
    }
    if (x < b.x4) {
        const TExcitationCoefficients k = SolveCoefficients(s, b);
        const long double f = Pi / (b.x4 - b.x3);
        const long double theta = Pi + (x - b.x3) * f;
        if (order == 0) return (theta - std::sin(theta)) * (k.c3 / f) + k.k3;
        if (order == 1) return (1 - std::cos(theta)) * k.c3;
        return std::sin(theta) * (k.c3 * f);
    }
    return order == 0 ? s.ExcitationDistance : 0;
}

}  // namespace

long double TOffsetSinSpeedConst::Evaluate(const TSector& s, int order, long double x) {
    long double base = 0;
    switch (order) {
        case 0: base = x * s.MoveDistance; break;
        case 1: base = s.MoveDistance; break;
        case 2: base = 0; break;
        default: return 0;
    }
    return FiniteOrZero(base + Excitation(s, order, x));
}

long double TOffsetSinSpeedConst::XSpan(const TSector& s) { return ClosedFormSpan(s, false); }

void TOffsetSinSpeedConst::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    WriteFixedTable(*this, s, listing, start);
}

void TOffsetSinSpeedConst::WriteFormula(const TSector& s, TListing& listing, long double start) {
    const TBoundaries b = Boundaries(s);
    const TExcitationCoefficients k = SolveCoefficients(s, b);
    const std::string n = FormatInteger(static_cast<long long>(s.TableLength) - 1);
    auto value = [](long double v) { return FormatGeneral(v, 4, 3); };
    listing.Add("' set the variables");
    listing.Add("points = " + FormatInteger(s.TableLength));
    listing.Add("start_y = " + value(start));
    listing.Add("x1 = " + value(b.x1));
    listing.Add("x2 = " + value(b.x2));
    listing.Add("x3 = " + value(b.x3));
    listing.Add("x4 = " + value(b.x4));
    listing.Add("basedist = " + value(s.MoveDistance));
    listing.Add("excitedist = " + value(s.ExcitationDistance));
    listing.Add("c1 = " + value(k.c1));
    listing.Add("c2 = " + value(k.c2));
    listing.Add("c3 = " + value(k.c3));
    listing.Add("k2 = " + value(k.k2));
    listing.Add("k3 = " + value(k.k3));
    listing.Add("' create the table points");
    listing.Add("FOR i = 0 TO " + n);
    listing.Add(" x = i / " + n);
    listing.Add(" IF x < x1 THEN");
    listing.Add("  y = 0");
    listing.Add(" ELSE");
    listing.Add("  IF x < x2 THEN");
    listing.Add("   factor = PI / (x2 - x1)");
    listing.Add("   theta = (x - x1) * factor");
    listing.Add("   y = c1 / factor * (theta - sin(theta))");
    listing.Add("  ELSE");
    listing.Add("   IF x < x3 THEN");
    listing.Add("    y = c2 * x + k2");
    listing.Add("   ELSE");
    listing.Add("    IF x < x4 THEN");
    listing.Add("     factor = PI / (x4 - x3)");
    listing.Add("     theta = PI + (x - x3) * factor");
    listing.Add("     y = c3 / factor * (theta - sin(theta)) + k3");
    listing.Add("    ELSE");
    listing.Add("     y = excitedist");
    listing.Add("    ENDIF");
    listing.Add("   ENDIF");
    listing.Add("  ENDIF");
    listing.Add(" ENDIF");
    listing.Add(" TABLE(tablestart + i,start_y + x * basedist + y)");
    listing.Add("NEXT i");
    listing.Add("");
}

// Exact derivatives with one solve for all four orders; orders 0 to 2 are
// Evaluate's own expressions, so they agree with it to the last bit.
TExactDerivatives TOffsetSinSpeedConst::ExactDerivatives(const TSector& s, long double x) {
    const TBoundaries b = Boundaries(s);
    long double e[4] = {0, 0, 0, 0};  // the excitation's
    if (x < b.x1) {
    } else if (x < b.x2) {
        const TExcitationCoefficients k = SolveCoefficients(s, b);
        const long double f = Pi / (b.x2 - b.x1);
        const long double theta = (x - b.x1) * f;
        e[0] = (theta - std::sin(theta)) * (k.c1 / f);
        e[1] = (1 - std::cos(theta)) * k.c1;
        e[2] = std::sin(theta) * (k.c1 * f);
        e[3] = std::cos(theta) * (k.c1 * f) * f;
    } else if (x < b.x3) {
        const TExcitationCoefficients k = SolveCoefficients(s, b);
        e[0] = k.c2 * x + k.k2;
        e[1] = k.c2;
    } else if (x < b.x4) {
        const TExcitationCoefficients k = SolveCoefficients(s, b);
        const long double f = Pi / (b.x4 - b.x3);
        const long double theta = Pi + (x - b.x3) * f;
        e[0] = (theta - std::sin(theta)) * (k.c3 / f) + k.k3;
        e[1] = (1 - std::cos(theta)) * k.c3;
        e[2] = std::sin(theta) * (k.c3 * f);
        e[3] = std::cos(theta) * (k.c3 * f) * f;
    } else {
        e[0] = s.ExcitationDistance;
    }
    TExactDerivatives r;
    r.D[0] = FiniteOrZero(x * s.MoveDistance + e[0]);
    r.D[1] = FiniteOrZero(s.MoveDistance + e[1]);
    r.D[2] = FiniteOrZero(0 + e[2]);
    r.D[3] = FiniteOrZero(e[3]);
    return r;
}

}  // namespace pravix
