// A double that carries a proven bound of its distance from the exact value of the
// expression that produced it: the closed-form laws write their tables from such
// values and use the long double evaluation only where the bound cannot decide.
#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

namespace pravix {

// The bounds below rely on every double operation rounding once, to nearest.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round at every operation");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53);
static_assert(std::numeric_limits<long double>::digits == 64, "the long double path is 80-bit");

// Running error analysis. With round to nearest, a normal result is
// fl(a op b) = (a op b) / (1 + d) with |d| <= u = 2^-53, so the rounding error is at
// most u |fl(a op b)|, a bound read from the computed result; a subnormal result
// adds at most 2^-1074. If A and B are the exact values that a and b (with bounds
// ea and eb) stand for, each operation adds to what its operands bring:
//   a ± b      ea + eb
//   a × b      |a| eb + |b| ea + ea eb
//   a / b      (ea + |a / b| eb) / (|b| - eb), and no bound at all when |b| <= eb
//   sin, cos   ea (both functions are 1-Lipschitz) plus the library's own error,
//              allowed 4 ulp; the results lie in [-1, 1] where an ulp is at most
//              u, so 4u (glibc documents 1 to 2 ulp for both)
// and then its own rounding, u |result| + 2^-1074. The bound is built from the
// operands' magnitudes, never from the result's, so a cancellation (a difference
// far smaller than its terms) keeps the bound of its terms, and large parameters
// give a large bound: nothing is assumed about their size. A parameter outside the
// double range converts to an infinity, whose bound is infinite. Rounding the
// bounds' own arithmetic and the (1 + O(u)) factors dropped above (|a / b| is the
// computed quotient, not the exact one) shrink the total by a factor of at most
// 1 + 4ku for k operations; DistanceBound's factor 1 + 2^-9 covers that many
// times over for the few dozen operations of a law.
//
// The table compares against the long double evaluation of the same expression
// over the same long double inputs, which errs too. Its bound is the same sum with
// u = 2^-64, exact inputs and sinl's allowance of 4 ulp of a long double: every term
// scales with the unit (the products of two bounds with its square), so it is at
// most 2^-11 of ours, also inside the factor 1 + 2^-9. Hence
// |Value - long double result| <= DistanceBound().
struct TBoundedDouble {
    static constexpr double Unit = 0x1p-53;
    static constexpr double Tiny = 0x1p-1074;
    static constexpr double LibraryError = 4 * Unit;

    double Value = 0;
    double Error = 0;

    TBoundedDouble() = default;
    constexpr TBoundedDouble(double value, double error) : Value(value), Error(error) {}
    // A long double input: exact when the double holds it.
    explicit TBoundedDouble(long double v) : Value(static_cast<double>(v)) {
        Error = static_cast<long double>(Value) == v ? 0 : Rounding(Value);
    }

    double DistanceBound() const { return Error * (1 + 0x1p-9) + Tiny; }

    static double Rounding(double result) { return Unit * std::fabs(result) + Tiny; }
};

inline TBoundedDouble operator+(TBoundedDouble a, TBoundedDouble b) {
    const double r = a.Value + b.Value;
    return {r, a.Error + b.Error + TBoundedDouble::Rounding(r)};
}

inline TBoundedDouble operator-(TBoundedDouble a, TBoundedDouble b) {
    const double r = a.Value - b.Value;
    return {r, a.Error + b.Error + TBoundedDouble::Rounding(r)};
}

inline TBoundedDouble operator*(TBoundedDouble a, TBoundedDouble b) {
    const double r = a.Value * b.Value;
    return {r, std::fabs(a.Value) * b.Error + std::fabs(b.Value) * a.Error + a.Error * b.Error +
                   TBoundedDouble::Rounding(r)};
}

inline TBoundedDouble operator/(TBoundedDouble a, TBoundedDouble b) {
    const double r = a.Value / b.Value;
    const double room = std::fabs(b.Value) - b.Error;
    // NaN (0/0, inf/inf) compares false and gets no bound as well.
    if (!(room > 0)) return {r, std::numeric_limits<double>::infinity()};
    return {r, (a.Error + std::fabs(r) * b.Error) / room + TBoundedDouble::Rounding(r)};
}

inline TBoundedDouble sin(TBoundedDouble a) {
    return {std::sin(a.Value), a.Error + TBoundedDouble::LibraryError};
}

inline TBoundedDouble cos(TBoundedDouble a) {
    return {std::cos(a.Value), a.Error + TBoundedDouble::LibraryError};
}

}  // namespace pravix
