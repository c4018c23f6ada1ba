// The linear algebra of the piecewise curve: polynomial terms, the dense and the
// banded solvers, and the equation systems of a Continuous segment and of a Spline
// run. Unknowns are scaled by the segment lengths before elimination, so that a
// long run of short or long segments keeps full extended precision.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/Sector.h"
#include "model/SectorFault.h"

namespace pravix {

// A contribution |c_k * H^k| below this, over the whole segment, is dropped.
constexpr long double CoefficientCleanUpLimit = 0.0001L;

struct TBoundaryCondition {
    std::int32_t Order = 1;  // 1 speed, 2 acceleration, 3 jerk
    bool AtEnd = false;      // false at the run's first point, true at its last
    long double Value = 0;
};

// d-th derivative of term k of the polynomial whose coefficients start at c[base].
long double PolyTerm(int k, int d, long double t, const TVector& c, int base);
// Sum of PolyTerm over k = d..q-1; 0 when d > q - 1.
long double PolyDerivative(int q, int d, long double t, const TVector& c, int base);

// Solves the square system M u = r by elimination with partial pivoting. M and r
// are changed; u gets N elements. A column that offers no non-zero pivot gives its
// variable 0, and no equation is dropped for it; equations left over at the end
// (dependent or contradicting ones) are ignored. Every result is finite: one that
// is not a number is 0, and raises `fault` to an overflow.
void SolveLinearSystem(TMatrix& M, TVector& r, TVector& u, TSectorFault& fault);

// A square system whose rows each cover a short run of columns, as the equations
// of a spline run ordered by junction do. Memory and time grow linearly with the
// size for a fixed row width. Same pivoting and zero-pivot rule as above.
class TBandSystem {
public:
    // `width`: the columns a row is expected to span once eliminated. Every row then
    // has that room in one shared block, and only a row that outgrows it takes an
    // allocation of its own; 0 gives each row its own from the start.
    explicit TBandSystem(int size, int width = 0);
    int Size() const { return static_cast<int>(Rows_.size()); }
    // Row `row` (0-based, at most Size() - 1) gets value v in column col.
    void Set(int row, int col, long double v);
    void SetRight(int row, long double v);
    // Solves and returns the N unknowns, refined against the original equations.
    // The system is consumed. An unknown beyond the number range is 0 and raises
    // `fault` to an overflow.
    TVector Solve(TSectorFault& fault);

private:
    struct TRow {
        int Lo = 0;     // column of V[0]
        int Count = 0;  // entries held from Lo on
        int Room = 0;   // entries V has room for
        long double* V = nullptr;  // in Pool_, or in Spill once the row outgrew its room
        std::vector<long double> Spill;
        long double R = 0;
        long double At(int col) const {
            int i = col - Lo;
            return i >= 0 && i < Count ? V[i] : 0.0L;
        }
        int Hi() const { return Lo + Count - 1; }
    };
    // Holds `count` entries from Lo on, the new ones 0.
    static void Widen(TRow& row, int count);
    // Runs the recorded row operations on the right side r, which they use up, and
    // the back substitution into u.
    void Substitute(TVector& r, TVector& u, TSectorFault& fault) const;

    std::vector<TRow> Rows_;
    int Width_ = 0;
    std::unique_ptr<long double[]> Pool_;  // Width_ entries per row
    std::vector<int> PivotRow_;
    // The rows each column eliminated and their factors: column k's are entries
    // StepStart_[k] up to StepStart_[k + 1], kept in flat arrays rather than one per
    // column, and rows and factors apart, as a padded pair would double the memory
    // a large run's steps take.
    std::vector<int> StepRows_;
    TVector StepFactors_;
    std::vector<int> StepStart_;
    // The pivot rows from their pivot column on, taken while the row is at hand:
    // column k's are Upper_[UpperStart_[k]] up to Upper_[UpperStart_[k + 1]]. The
    // substitutions, one for the solve and one per refinement, then read them in
    // order.
    TVector Upper_;
    std::vector<int> UpperStart_;

};

// The coefficients c_0..c_{q-1} of each of the A segments of a spline run (q per
// segment, segment after segment), cleaned up. h: the A segment lengths; y: the
// A + 1 point positions; conditions: the boundary conditions in their order, which
// set q = conditions + 2. A coefficient beyond the number range is 0 and raises
// `fault` to an overflow, here and in SolveContinuousSystem.
TVector SolveSplineSystem(const std::vector<long double>& h, const std::vector<long double>& y,
                          const std::vector<TBoundaryCondition>& conditions, TSectorFault& fault);

// The eight coefficients of a Continuous segment of length dx from position y0 to
// y1 with speeds w0, w1, accelerations a0, a1 and zero jerk at both ends, cleaned up.
TVector SolveContinuousSystem(long double dx, long double y0, long double y1, long double w0,
                              long double w1, long double a0, long double a1, TSectorFault& fault);

}  // namespace pravix
