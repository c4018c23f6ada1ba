// The small linear systems that give the closed-form laws their coefficients,
// and the rounding guards those laws share (FiniteOrZero comes with SectorFault.h).
#pragma once

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>

#include "model/SectorFault.h"

namespace pravix {

// Gaussian elimination in place on the n × n row-major matrix `a` and its
// right-hand side `b`: a zero pivot is exchanged with the first lower row that has
// a non-zero entry in its column, a row whose factor is zero is left alone, and
// the coefficients follow by back substitution into `x`. Returns false, with `x`
// all zero, when the system has no unique solution or a coefficient leaves the
// number range; the latter also raises `fault` to an overflow, so that whoever
// keeps the result keeps the reason with it.
bool SolveSmallSystem(long double* a, long double* b, long double* x, std::size_t n, TSectorFault& fault);

// A system with its own storage, filled row by row, so that a law can build it on
// the stack at every use.
template <std::size_t N>
struct TSmallSystem {
    std::array<long double, N * N> A{};
    std::array<long double, N> B{};

    void SetRow(std::size_t row, const std::array<long double, N>& entries, long double rhs) {
        for (std::size_t j = 0; j < N; ++j) A[row * N + j] = entries[j];
        B[row] = rhs;
    }
    // Consumes the system: the matrix is left eliminated.
    bool Solve(std::array<long double, N>& x, TSectorFault& fault) {
        return SolveSmallSystem(A.data(), B.data(), x.data(), N, fault);
    }
};

// The last few results a law derived from a sector's parameters, keyed by those
// parameters. One law object serves every sector (the complete profile draws them
// in turn), and a law evaluates at every table point, so solving again at each
// call would dominate; a key that differs in any bit (a sign of zero included)
// is another entry, and a NaN never matches, so nothing stale is ever returned.
// A key with a NaN is solved into a slot of the calling thread's own, which keeps
// the entries for keys that can match and leaves them untouched: once a key is
// kept, several threads may get it at once.
template <std::size_t K, class TValue, std::size_t Slots = 8>
class TSolutionCache {
public:
    using TKey = std::array<long double, K>;

    template <class TSolve>
    const TValue& Get(const TKey& key, TSolve solve) {
        for (const TEntry& e : Entries_)
            if (e.Used && Same(e.Key, key)) return e.Value;
        if (!Same(key, key)) {
            thread_local TValue unmatched;
            unmatched = solve();
            return unmatched;
        }
        TEntry& e = Entries_[Next_];
        Next_ = (Next_ + 1) % Slots;
        e.Key = key;
        e.Value = solve();
        e.Used = true;
        return e.Value;
    }

private:
    struct TEntry {
        TKey Key{};
        TValue Value{};
        bool Used = false;
    };
    static bool Same(const TKey& a, const TKey& b) {
        for (std::size_t i = 0; i < K; ++i)
            if (!(a[i] == b[i]) || std::signbit(a[i]) != std::signbit(b[i])) return false;
        return true;
    }
    std::array<TEntry, Slots> Entries_{};
    std::size_t Next_ = 0;
};

// Phase boundaries are sums and differences of percentages over 100; a length
// that is within a few units of rounding of the boundaries it joins is no length
// at all, and dividing by it would blow noise up to garbage.
constexpr long double RoundingTolerance = 64 * LDBL_EPSILON;

inline bool IsNegligible(long double length, long double scale) {
    return !(std::fabs(length) > RoundingTolerance * std::fmax(1.0L, std::fabs(scale)));
}

}  // namespace pravix
