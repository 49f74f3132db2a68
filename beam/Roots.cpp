// SPDX-License-Identifier: MIT
#include "beam/Roots.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace kurvex::beam {
namespace {

// p is monotone on [lo, hi] and p(lo), p(hi) have opposite signs.
double refine(const double *c, int degree, double lo, double hi, double fLo)
{
    const double tiny = 4 * std::numeric_limits<double>::epsilon() * std::max(std::abs(lo), std::abs(hi));
    double x = 0.5 * (lo + hi);
    for (int iteration = 0; iteration < 200; ++iteration) {
        double f = c[degree];
        double df = 0;
        for (int i = degree - 1; i >= 0; --i) {
            df = df * x + f;
            f = f * x + c[i];
        }
        if (f == 0)
            return x;
        if ((f < 0) == (fLo < 0))
            lo = x;
        else
            hi = x;
        if (hi - lo <= tiny)
            return 0.5 * (lo + hi);
        double next = x - f / df;
        // Outside the bracket (or df = 0): bisect, which always halves it.
        if (!(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        if (std::abs(next - x) <= tiny)
            return next;
        x = next;
    }
    return x;
}

} // namespace

Bounds bernsteinBounds(const double *c, int degree, double h)
{
    switch (degree) {
    case 0:
        return bernsteinBounds<0>(c, h);
    case 1:
        return bernsteinBounds<1>(c, h);
    case 2:
        return bernsteinBounds<2>(c, h);
    case 3:
        return bernsteinBounds<3>(c, h);
    case 4:
        return bernsteinBounds<4>(c, h);
    default:
        return bernsteinBounds<5>(c, h);
    }
}

int signChangeRoots(const double *c, int degree, double a, double b, double *out)
{
    while (degree > 0 && c[degree] == 0)
        --degree;
    if (degree <= 0)
        return 0;
    if (degree >= 2 && a == 0 && b > 0) {
        // Most pieces of a beam hold no extremum, and this costs less than one step of the search.
        const Bounds bounds = bernsteinBounds(c, degree, b);
        if (bounds.lo > 0 || bounds.hi < 0)
            return 0;
    }
    if (degree == 1) {
        const double t = -c[0] / c[1];
        if (t > a && t < b) {
            out[0] = t;
            return 1;
        }
        return 0;
    }
    double derivative[5];
    for (int i = 1; i <= degree; ++i)
        derivative[i - 1] = i * c[i];
    double ends[7];
    ends[0] = a;
    const int critical = signChangeRoots(derivative, degree - 1, a, b, ends + 1);
    ends[critical + 1] = b;

    int count = 0;
    double fLo = polyAt(c, degree, a);
    for (int i = 0; i <= critical; ++i) {
        const double lo = ends[i];
        const double hi = ends[i + 1];
        const double fHi = polyAt(c, degree, hi);
        if ((fLo < 0 && fHi > 0) || (fLo > 0 && fHi < 0))
            out[count++] = refine(c, degree, lo, hi, fLo);
        else if (fHi == 0 && i < critical && (count == 0 || out[count - 1] < hi))
            out[count++] = hi; // an exact root at a turning point
        fLo = fHi;
    }
    return count;
}

} // namespace kurvex::beam
