#include "curves/SinConstCurve.h"

#include <array>
#include <cmath>

#include "curves/FormatGeneral.h"
#include "curves/SinCurve.h"
#include "curves/SmallSystem.h"
#include "curves/TableWriter.h"

namespace pravix {

namespace {

struct TSinConstCoefficients {
    long double c0, c1, c2, k0, k1, k2;
};

long double LeadInEnd(const TSector& s) { return s.LeadInPercent / 100; }
long double LeadOutStart(const TSector& s) { return (100 - s.LeadOutPercent) / 100; }

// Solved afresh from the sector at every use: the sector may have been edited
// since the last call, and the window shares one law object among all sectors.
TSinConstCoefficients SolveCoefficients(const TSector& s) {
    const long double d = s.MoveDistance;
    const long double x1 = LeadInEnd(s);
    const long double x2 = LeadOutStart(s);
    // The determinant vanishes with 1 + x2 - x1, i.e. when the two leads together
    // cover the sector twice (both at 100 %). Rounding leaves a tiny pivot there
    // rather than an exact zero, so the case is recognised before solving.
    if (!IsNegligible(1 + x2 - x1, std::fmax(std::fabs(x1), std::fabs(x2)))) {
        TSmallSystem<6> system;
        system.SetRow(0, {0, 0, 1, 0, 0, 1}, d);
        system.SetRow(1, {-x1, x1, 0, -1, 1, 0}, 0);
        system.SetRow(2, {0, -x2, x2, 0, -1, 1}, 0);
        system.SetRow(3, {0, 0, 0, 1, 0, 0}, 0);
        system.SetRow(4, {2, -1, 0, 0, 0, 0}, 0);
        system.SetRow(5, {0, -1, 2, 0, 0, 0}, 0);
        std::array<long double, 6> c{};
        if (system.Solve(c)) return {c[0], c[1], c[2], c[3], c[4], c[5]};
    }
    // No unique solution: the lead-in takes the whole sector and still ends at the
    // distance, which is what the closed form gives when its denominator is the
    // sector's length. With both leads at 100 % every point is lead-in, and the
    // loop on the controller, whose last point falls to the lead-out branch, gives
    // the same curve and the same end.
    return {d, 2 * d, d, 0, -x1 * d, 0};
}

enum class TPhase { LeadIn, Constant, LeadOut };

TPhase ChoosePhase(const TSector& s, long double x) {
    // The leads are only chosen when they have a width to divide by; a lead-in
    // percentage too small to survive the division by 100 is none.
    if (s.LeadInPercent > 0 && x <= s.LeadInPercent / 100 && LeadInEnd(s) > 0) return TPhase::LeadIn;
    if (x > 1 - s.LeadOutPercent / 100 && 1 - LeadOutStart(s) > 0) return TPhase::LeadOut;
    return TPhase::Constant;
}

}  // namespace

long double TSinConstCurve::Evaluate(const TSector& s, int order, long double x) {
    if (order < 0 || order > 2) return 0;
    const TSinConstCoefficients k = SolveCoefficients(s);
    const long double x1 = LeadInEnd(s);
    const long double x2 = LeadOutStart(s);
    long double v = 0;
    switch (ChoosePhase(s, x)) {
        case TPhase::LeadIn: {
            const long double theta = Pi * x / x1;
            if (order == 0) v = (x - std::sin(theta) * (x1 / Pi)) * k.c0 + k.k0;
            else if (order == 1) v = (1 - std::cos(theta)) * k.c0;
            else v = std::sin(theta) * (k.c0 * Pi / x1);
            break;
        }
        case TPhase::Constant:
            if (order == 0) v = k.c1 * x + k.k1;
            else if (order == 1) v = k.c1;
            else v = 0;
            break;
        case TPhase::LeadOut: {
            const long double w = 1 - x2;
            const long double theta = (x - x2) * Pi / w + Pi;
            if (order == 0) v = (x - std::sin(theta) * (w / Pi)) * k.c2 + k.k2;
            else if (order == 1) v = (1 - std::cos(theta)) * k.c2;
            else v = std::sin(theta) * (k.c2 * Pi / w);
            break;
        }
    }
    return FiniteOrZero(v);
}

long double TSinConstCurve::XSpan(const TSector& s) { return ClosedFormSpan(s, false); }

void TSinConstCurve::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    WriteFixedTable(*this, s, listing, start);
}

void TSinConstCurve::WriteFormula(const TSector& s, TListing& listing, long double start) {
    const TSinConstCoefficients k = SolveCoefficients(s);
    auto value = [](long double v) { return FormatGeneral(v, 4, 3); };
    listing.Add("' set the variables");
    listing.Add("points = " + FormatInteger(s.TableLength));
    listing.Add("start_y = " + value(start));
    listing.Add("x1 = " + value(LeadInEnd(s)));
    const std::string x2Text = value(LeadOutStart(s));
    listing.Add("x2 = " + x2Text);
    listing.Add("c0 = " + value(k.c0));
    listing.Add("c1 = " + value(k.c1));
    listing.Add("c2 = " + value(k.c2));
    listing.Add("k0 = " + value(k.k0));
    listing.Add("k1 = " + value(k.k1));
    listing.Add("k2 = " + value(k.k2));
    listing.Add("' create the table points");
    listing.Add("FOR i = 0 TO (points - 1)");
    listing.Add(" x = i / (points - 1)");
    listing.Add(" IF x < x1 THEN");
    listing.Add("  TABLE(tablestart + i,start_y + (x - x1 / PI * SIN(PI * x / x1)) * c0 + k0)");
    listing.Add(" ELSE");
    listing.Add("  IF x < x2 THEN");
    listing.Add("   TABLE(tablestart + i,start_y + c1 * x + k1)");
    listing.Add("  ELSE");
    // With no lead-out the controller reads x2 as 1 and reaches this branch at the
    // last point only, where 1 - x2 is 0; the lead-out's sine term is 0 there, and
    // writing it so spares the controller a division of 0 by 0.
    if (x2Text == "1")
        listing.Add("   y = 0");
    else
        listing.Add("   y = (1 - x2) / PI * SIN(PI + PI * (x - x2) / (1 - x2))");
    listing.Add("   TABLE(tablestart + i,(x  - y )* c2 + k2 + start_y)");
    listing.Add("  ENDIF");
    listing.Add(" ENDIF");
    listing.Add("NEXT i");
    listing.Add("");
}

// Exact derivatives with one solve for all four orders; orders 0 to 2 are
// Evaluate's own expressions, so they agree with it to the last bit.
TExactDerivatives TSinConstCurve::ExactDerivatives(const TSector& s, long double x) {
    const TSinConstCoefficients k = SolveCoefficients(s);
    const long double x1 = LeadInEnd(s);
    const long double x2 = LeadOutStart(s);
    TExactDerivatives r;
    switch (ChoosePhase(s, x)) {
        case TPhase::LeadIn: {
            const long double theta = Pi * x / x1;
            r.D[0] = (x - std::sin(theta) * (x1 / Pi)) * k.c0 + k.k0;
            r.D[1] = (1 - std::cos(theta)) * k.c0;
            r.D[2] = std::sin(theta) * (k.c0 * Pi / x1);
            r.D[3] = std::cos(theta) * (k.c0 * Pi / x1) * (Pi / x1);
            break;
        }
        case TPhase::Constant:
            r.D[0] = k.c1 * x + k.k1;
            r.D[1] = k.c1;
            break;
        case TPhase::LeadOut: {
            const long double w = 1 - x2;
            const long double theta = (x - x2) * Pi / w + Pi;
            r.D[0] = (x - std::sin(theta) * (w / Pi)) * k.c2 + k.k2;
            r.D[1] = (1 - std::cos(theta)) * k.c2;
            r.D[2] = std::sin(theta) * (k.c2 * Pi / w);
            r.D[3] = std::cos(theta) * (k.c2 * Pi / w) * (Pi / w);
            break;
        }
    }
    for (long double& v : r.D) v = FiniteOrZero(v);
    return r;
}

}  // namespace pravix
