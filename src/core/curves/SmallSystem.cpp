#include "curves/SmallSystem.h"

#include <utility>

namespace pravix {

bool SolveSmallSystem(long double* a, long double* b, long double* x, std::size_t n, TSectorFault& fault) {
    auto at = [a, n](std::size_t r, std::size_t c) -> long double& { return a[r * n + c]; };
    for (std::size_t i = 0; i < n; ++i) x[i] = 0;
    if (n == 0) return true;

    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (at(k, k) == 0) {
            for (std::size_t m = k + 1; m < n; ++m) {
                if (at(m, k) != 0) {
                    for (std::size_t j = 0; j < n; ++j) std::swap(at(k, j), at(m, j));
                    std::swap(b[k], b[m]);
                    break;
                }
            }
        }
        // With no row to exchange the whole column below is zero already; dividing
        // by the zero pivot would only smear 0/0 over the lower rows.
        if (at(k, k) == 0) continue;
        for (std::size_t m = k + 1; m < n; ++m) {
            const long double f = at(m, k) / at(k, k);
            if (f == 0) continue;
            for (std::size_t j = 0; j < n; ++j) at(m, j) -= f * at(k, j);
            b[m] -= f * b[k];
        }
    }

    for (std::size_t k = n; k-- > 0;) {
        if (at(k, k) == 0) {
            for (std::size_t i = 0; i < n; ++i) x[i] = 0;
            return false;
        }
        long double sum = b[k];
        for (std::size_t j = k + 1; j < n; ++j) sum -= at(k, j) * x[j];
        x[k] = sum / at(k, k);
        if (!std::isfinite(x[k])) {
            RaiseFault(fault, TSectorFault::Overflow);
            for (std::size_t i = 0; i < n; ++i) x[i] = 0;
            return false;
        }
    }
    return true;
}

}  // namespace pravix
