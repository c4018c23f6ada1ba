#include "piecewise/PolySolver.h"

#include <algorithm>
#include <cmath>

#include "model/SectorFault.h"

namespace pravix {

namespace {

// The relative correction below which refinement stops: ten to twenty units in
// the last place of a long double (its relative spacing is 2^-64 to 2^-63), so
// what is left is rounding noise, not accuracy still to be won.
constexpr long double RefinementTolerance = 1e-18L;

// k (k-1) ... (k-d+1); 1 for d = 0.
long double FallingFactorial(int k, int d) {
    long double p = 1;
    for (int i = 0; i < d; ++i) p *= static_cast<long double>(k - i);
    return p;
}

long double IntPower(long double base, int exponent) {
    long double p = 1;
    for (int i = 0; i < exponent; ++i) p *= base;
    return p;
}

// Scale of unknown k of a segment of length h: the unknown is c_k h^k, its
// contribution over the whole segment. A zero-length segment keeps c_k itself.
long double UnknownScale(long double h, int k) { return h != 0 ? IntPower(h, k) : 1.0L; }

// Entry of unknown k (scaled) in the equation "derivative `order` at the end of a
// segment of length h", itself multiplied by the scale of unknown `order`: the
// falling factorial for a real segment, and for a zero-length one only the term
// that survives 0^0.
long double EndEntry(long double h, int k, int order) {
    if (h != 0) return FallingFactorial(k, order);
    return k == order ? FallingFactorial(k, order) : 0.0L;
}

// Multiplies a row by a power of two that brings its largest entry near 1; exact,
// so it changes only which row partial pivoting prefers.
void Equilibrate(long double* v, std::size_t n, long double& r) {
    long double big = 0;
    for (std::size_t i = 0; i < n; ++i) big = std::max(big, std::fabs(v[i]));
    if (!(big > 0) || !std::isfinite(big)) return;
    int e = std::ilogb(big);
    if (e == 0) return;
    for (std::size_t i = 0; i < n; ++i) v[i] = std::scalbn(v[i], -e);
    r = std::scalbn(r, -e);
}

// Drops coefficients whose contribution over their segment is below the limit and
// turns the scaled unknowns back into polynomial coefficients in X units.
void CleanUpAndUnscale(TVector& b, const std::vector<long double>& h, int q, TSectorFault& fault) {
    for (std::size_t l = 0; l < h.size(); ++l) {
        for (int k = 0; k < q; ++k) {
            long double& v = b[l * q + k];
            v = FiniteOrZero(v, fault);
            // On a zero-length segment every term but c_0 contributes nothing.
            long double contribution = (h[l] != 0 || k == 0) ? v : 0.0L;
            if (std::fabs(contribution) < CoefficientCleanUpLimit) {
                v = 0;
                continue;
            }
            v = FiniteOrZero(v / UnknownScale(h[l], k), fault);
        }
    }
}

}  // namespace

long double PolyTerm(int k, int d, long double t, const TVector& c, int base) {
    if (k < d) return 0;
    long double v = FallingFactorial(k, d) * c[base + k];
    if (k > d) v *= IntPower(t, k - d);
    return v;
}

long double PolyDerivative(int q, int d, long double t, const TVector& c, int base) {
    long double sum = 0;
    for (int k = d; k <= q - 1; ++k) sum += PolyTerm(k, d, t, c, base);
    return sum;
}

void SolveLinearSystem(TMatrix& M, TVector& r, TVector& u, TSectorFault& fault) {
    const std::size_t n = M.size();
    u.assign(n, 0.0L);
    if (r.size() < n) r.resize(n, 0.0L);
    for (std::size_t i = 0; i < n; ++i) {
        M[i].resize(n, 0.0L);
        Equilibrate(M[i].data(), n, r[i]);
    }
    std::vector<char> used(n, 0);
    std::vector<long> pivotRow(n, -1);
    for (std::size_t k = 0; k < n; ++k) {
        long best = -1;
        long double bestValue = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (used[i]) continue;
            long double v = std::fabs(M[i][k]);
            if (v > bestValue) bestValue = v, best = static_cast<long>(i);
        }
        if (best < 0) continue;
        used[best] = 1;
        pivotRow[k] = best;
        const TVector& p = M[best];
        for (std::size_t i = 0; i < n; ++i) {
            if (used[i] || M[i][k] == 0) continue;
            long double f = M[i][k] / p[k];
            M[i][k] = 0;
            for (std::size_t j = k + 1; j < n; ++j) M[i][j] -= f * p[j];
            r[i] -= f * r[best];
        }
    }
    for (std::size_t k = n; k-- > 0;) {
        if (pivotRow[k] < 0) continue;
        const TVector& p = M[pivotRow[k]];
        long double s = r[pivotRow[k]];
        for (std::size_t j = k + 1; j < n; ++j) s -= p[j] * u[j];
        u[k] = FiniteOrZero(s / p[k], fault);
    }
}

TBandSystem::TBandSystem(int size, int width)
    : Rows_(size > 0 ? size : 0), Width_(width > 0 ? width : 0) {
    for (auto& row : Rows_) row.Lo = -1;
    // Left as it comes: a row's room is written before it is read.
    if (Width_ > 0 && !Rows_.empty())
        Pool_.reset(new long double[Rows_.size() * static_cast<std::size_t>(Width_)]);
}

void TBandSystem::Widen(TRow& r, int count) {
    if (count <= r.Count) return;
    if (count > r.Room) {
        const int room = std::max(count, 2 * r.Room);
        if (r.Spill.empty()) {
            std::vector<long double> spill(r.V, r.V + r.Count);
            spill.resize(static_cast<std::size_t>(room));
            r.Spill.swap(spill);
        } else {
            r.Spill.resize(static_cast<std::size_t>(room));
        }
        r.V = r.Spill.data();
        r.Room = room;
    }
    std::fill(r.V + r.Count, r.V + count, 0.0L);
    r.Count = count;
}

void TBandSystem::Set(int row, int col, long double v) {
    if (row < 0 || row >= Size() || col < 0 || col >= Size()) return;
    TRow& r = Rows_[row];
    if (r.Lo < 0) {
        r.Lo = col;
        if (Pool_) {
            r.V = Pool_.get() + static_cast<std::size_t>(row) * static_cast<std::size_t>(Width_);
            r.Room = Width_;
        }
        Widen(r, 1);
    } else if (col < r.Lo) {
        const int shift = r.Lo - col;
        const int held = r.Count;
        Widen(r, held + shift);
        std::copy_backward(r.V, r.V + held, r.V + held + shift);
        std::fill(r.V, r.V + shift, 0.0L);
        r.Lo = col;
    } else if (col > r.Hi()) {
        Widen(r, col - r.Lo + 1);
    }
    r.V[col - r.Lo] = v;
}

void TBandSystem::SetRight(int row, long double v) {
    if (row >= 0 && row < Size()) Rows_[row].R = v;
}

TVector TBandSystem::Solve(TSectorFault& fault) {
    const int n = Size();
    for (auto& row : Rows_) {
        if (row.Lo < 0) row.Lo = 0;  // an empty equation
        Equilibrate(row.V, static_cast<std::size_t>(row.Count), row.R);
    }
    // The equations as stated, for the refinement below, in one flat array: row i
    // holds values[start[i]] up to values[start[i + 1]], from column Rows_[i].Lo.
    std::vector<long double> values;
    std::size_t stated = 0;
    for (const auto& row : Rows_) stated += static_cast<std::size_t>(row.Count);
    values.reserve(stated);
    std::vector<int> start(n + 1, 0), lo(n);
    TVector right(n);
    for (int i = 0; i < n; ++i) {
        start[i] = static_cast<int>(values.size());
        lo[i] = Rows_[i].Lo;
        right[i] = Rows_[i].R;
        values.insert(values.end(), Rows_[i].V, Rows_[i].V + Rows_[i].Count);
    }
    start[n] = static_cast<int>(values.size());
    // The rows by their first column, rows of one column in row order: a stable
    // sort, counted out since the columns are below n.
    std::vector<int> order(n);
    {
        std::vector<int> first(n + 1, 0);
        for (int i = 0; i < n; ++i) ++first[Rows_[i].Lo + 1];
        for (int c = 0; c < n; ++c) first[c + 1] += first[c];
        for (int i = 0; i < n; ++i) order[first[Rows_[i].Lo]++] = i;
    }
    std::vector<int> active;
    PivotRow_.assign(n, -1);
    StepRows_.clear();
    StepFactors_.clear();
    // Room for as many steps as the stated equations have entries, more than a
    // junction-ordered run takes: growing by copies would touch the steps' memory
    // twice over, while room never written costs no memory.
    StepRows_.reserve(stated);
    StepFactors_.reserve(stated);
    StepStart_.assign(n + 1, 0);
    Upper_.clear();
    Upper_.reserve(2 * stated);
    UpperStart_.assign(n + 1, 0);
    int next = 0;
    for (int k = 0; k < n; ++k) {
        StepStart_[k] = static_cast<int>(StepRows_.size());
        UpperStart_[k] = static_cast<int>(Upper_.size());
        while (next < n && Rows_[order[next]].Lo <= k) active.push_back(order[next++]);
        // Rows that end before this column can take no further part.
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](int i) { return Rows_[i].Hi() < k; }),
                     active.end());
        int bestAt = -1;
        long double bestValue = 0;
        for (int a = 0; a < static_cast<int>(active.size()); ++a) {
            long double v = std::fabs(Rows_[active[a]].At(k));
            if (v > bestValue) bestValue = v, bestAt = a;
        }
        if (bestAt < 0) continue;
        const int best = active[bestAt];
        active.erase(active.begin() + bestAt);
        PivotRow_[k] = best;
        const TRow& p = Rows_[best];
        const int hiP = p.Hi();
        const long double pk = p.At(k);
        // The pivot row is final from here on.
        Upper_.insert(Upper_.end(), p.V + (k - p.Lo), p.V + (std::min(hiP, n - 1) - p.Lo) + 1);
        for (int i : active) {
            TRow& row = Rows_[i];
            long double f = row.At(k);
            if (f == 0) continue;
            f /= pk;
            if (row.Hi() < hiP) Widen(row, hiP - row.Lo + 1);
            row.V[k - row.Lo] = 0;
            long double* dst = row.V - row.Lo;
            const long double* src = p.V - p.Lo;
            for (int j = k + 1; j <= hiP; ++j) dst[j] -= f * src[j];
            StepRows_.push_back(i);
            StepFactors_.push_back(f);
        }
    }
    StepStart_[n] = static_cast<int>(StepRows_.size());
    UpperStart_[n] = static_cast<int>(Upper_.size());
    // One set of buffers for every substitution: each fresh vector of a large run
    // would be fresh pages to fault in.
    TVector residual = right, u(n), d(n);
    Substitute(residual, u, fault);
    // Rows of very different scale (a short segment next to a long one) leave
    // the eliminated system less accurate than the equations themselves; a few
    // steps of refinement against the stated equations recover what was lost.
    for (int pass = 0; pass < 3; ++pass) {
        long double size = 0, change = 0;
        for (int i = 0; i < n; ++i) {
            long double s = right[i];
            for (int j = start[i]; j < start[i + 1]; ++j) s -= values[j] * u[lo[i] + j - start[i]];
            residual[i] = s;
        }
        Substitute(residual, d, fault);
        for (int k = 0; k < n; ++k) {
            long double v = FiniteOrZero(u[k] + d[k], fault);
            change = std::max(change, std::fabs(v - u[k]));
            size = std::max(size, std::fabs(v));
            u[k] = v;
        }
        // Corrections at the level of rounding: nothing more to gain.
        if (!(change > size * RefinementTolerance)) break;
    }
    return u;
}

void TBandSystem::Substitute(TVector& r, TVector& u, TSectorFault& fault) const {
    const int n = static_cast<int>(PivotRow_.size());
    for (int k = 0; k < n; ++k) {
        if (PivotRow_[k] < 0) continue;
        const long double pr = r[PivotRow_[k]];
        for (int j = StepStart_[k]; j < StepStart_[k + 1]; ++j) r[StepRows_[j]] -= StepFactors_[j] * pr;
    }
    u.assign(static_cast<std::size_t>(n), 0.0L);
    for (int k = n - 1; k >= 0; --k) {
        if (PivotRow_[k] < 0) continue;
        const long double* p = Upper_.data() + UpperStart_[k] - k;
        const int hi = k + (UpperStart_[k + 1] - UpperStart_[k]) - 1;
        long double s = r[PivotRow_[k]];
        for (int j = k + 1; j <= hi; ++j) s -= p[j] * u[j];
        u[k] = FiniteOrZero(s / p[k], fault);
    }
}

TVector SolveSplineSystem(const std::vector<long double>& h, const std::vector<long double>& y,
                          const std::vector<TBoundaryCondition>& conditions, TSectorFault& fault) {
    const int a = static_cast<int>(h.size());
    const int q = static_cast<int>(conditions.size()) + 2;
    if (a == 0 || static_cast<int>(y.size()) < a + 1) return {};
    // A junction's rows span q + 1 unknowns as stated, and elimination fills the
    // widest out to two segments' worth.
    TBandSystem system(q * a, 2 * q);
    int row = 0;
    auto startCondition = [&](int segment, int order, long double value) {
        system.Set(row, q * segment + order, FallingFactorial(order, order));
        system.SetRight(row++, value * UnknownScale(h[segment], order));
    };
    auto endCondition = [&](int segment, int order, long double value) {
        for (int k = order; k < q; ++k) {
            long double e = EndEntry(h[segment], k, order);
            if (e != 0) system.Set(row, q * segment + k, e);
        }
        system.SetRight(row++, value * UnknownScale(h[segment], order));
    };
    // Rows by junction, so that every row spans at most two neighbouring segments.
    system.Set(row, 0, 1);
    system.SetRight(row++, y[0]);
    for (const auto& bc : conditions)
        if (!bc.AtEnd && bc.Order < q) startCondition(0, bc.Order, bc.Value);
    for (int l = 0; l + 1 < a; ++l) {
        for (int m = 0; m <= q - 2; ++m) {
            for (int k = m; k < q; ++k) {
                long double e = EndEntry(h[l], k, m);
                if (e != 0) system.Set(row, q * l + k, e);
            }
            // The next segment's unknown m, in the units of this equation.
            long double factor;
            if (h[l] != 0 && h[l + 1] != 0)
                factor = IntPower(h[l] / h[l + 1], m);
            else
                factor = UnknownScale(h[l], m) / UnknownScale(h[l + 1], m);
            system.Set(row, q * (l + 1) + m, -FallingFactorial(m, m) * factor);
            system.SetRight(row++, 0);
        }
        system.Set(row, q * (l + 1), 1);
        system.SetRight(row++, y[l + 1]);
    }
    endCondition(a - 1, 0, y[a]);
    for (const auto& bc : conditions)
        if (bc.AtEnd && bc.Order < q) endCondition(a - 1, bc.Order, bc.Value);
    TVector b = system.Solve(fault);
    CleanUpAndUnscale(b, h, q, fault);
    return b;
}

TVector SolveContinuousSystem(long double dx, long double y0, long double y1, long double w0,
                              long double w1, long double a0, long double a1, TSectorFault& fault) {
    constexpr int q = 8;
    TMatrix m(q, TVector(q, 0.0L));
    TVector r(q, 0.0L);
    auto start = [&](int row, int order, long double value) {
        m[row][order] = FallingFactorial(order, order);
        r[row] = value * UnknownScale(dx, order);
    };
    auto end = [&](int row, int order, long double value) {
        for (int k = order; k < q; ++k) m[row][k] = EndEntry(dx, k, order);
        r[row] = value * UnknownScale(dx, order);
    };
    start(0, 0, y0);
    end(1, 0, y1);
    start(2, 1, w0);
    end(3, 1, w1);
    start(4, 2, a0);
    end(5, 2, a1);
    start(6, 3, 0);
    end(7, 3, 0);
    TVector b;
    SolveLinearSystem(m, r, b, fault);
    CleanUpAndUnscale(b, {dx}, q, fault);
    return b;
}

}  // namespace pravix
