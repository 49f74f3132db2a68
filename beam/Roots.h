// SPDX-License-Identifier: MIT
#pragma once
// Real roots of small polynomials on an interval, for the extrema along a piece.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kurvex::beam {

// c[0] + c[1] t + ... + c[degree] t^degree.
inline double polyAt(const double *c, int degree, double t)
{
    double r = c[degree];
    for (int i = degree - 1; i >= 0; --i)
        r = r * t + c[i];
    return r;
}

// Bounds of p(t) = c[0] + ... + c[degree] t^degree for t in [0, h], degree <= 5, from its
// Bernstein coefficients: lo <= p(t) <= hi, widened by the rounding of the coefficients and
// of any evaluation of p there (polyAt), so that a computed value never lies outside.
struct Bounds {
    double lo, hi;
};
Bounds bernsteinBounds(const double *c, int degree, double h);

namespace detail {
// kRatio<N>[k][i] = C(k, i) / C(N, i): the share of t^i in the k-th Bernstein coefficient.
template <int N>
constexpr auto kRatio = [] {
    std::array<std::array<double, N + 1>, N + 1> r{};
    double binomial[N + 1][N + 1] = {};
    for (int n = 0; n <= N; ++n)
        for (int i = 0; i <= n; ++i)
            binomial[n][i] = i == 0 || i == n ? 1 : binomial[n - 1][i - 1] + binomial[n - 1][i];
    for (int k = 0; k <= N; ++k)
        for (int i = 0; i <= k; ++i)
            r[k][i] = binomial[k][i] / binomial[N][i];
    return r;
}();
} // namespace detail

// The same for a degree known when compiling, unrolled: the extrema call it for every piece.
template <int N> Bounds bernsteinBounds(const double *c, double h)
{
    double scaled[N + 1];
    double power = 1;
    double size = 0;
    for (int i = 0; i <= N; ++i) {
        scaled[i] = c[i] * power;
        size += std::abs(scaled[i]);
        power *= h;
    }
    double lo = scaled[0], hi = scaled[0];
    for (int k = 1; k <= N; ++k) {
        double b = 0;
        for (int i = 0; i <= k; ++i)
            b += scaled[i] * detail::kRatio<N>[k][i];
        lo = std::min(lo, b);
        hi = std::max(hi, b);
    }
    // Room for the rounding of these sums and of any evaluation of p on [0, h].
    const double doubt = 32 * std::numeric_limits<double>::epsilon() * size;
    return {lo - doubt, hi + doubt};
}

// The roots in the open interval (a, b) where the sign changes (and exact zeros at turning
// points), ascending, into out (room for `degree` values); returns how many. degree <= 5. Each root is
// isolated between the roots of the derivative, found the same way, so the polynomial is monotone on every
// bracket and a guarded Newton iteration cannot miss or repeat a root.
int signChangeRoots(const double *c, int degree, double a, double b, double *out);

} // namespace kurvex::beam
