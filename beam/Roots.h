// SPDX-License-Identifier: MIT
#pragma once
// Real roots of small polynomials on an interval, for the extrema along a piece.

namespace kurvex::beam {

// c[0] + c[1] t + ... + c[degree] t^degree.
inline double polyAt(const double *c, int degree, double t)
{
    double r = c[degree];
    for (int i = degree - 1; i >= 0; --i)
        r = r * t + c[i];
    return r;
}

// The roots in the open interval (a, b) where the sign changes (and exact zeros at turning
// points), ascending, into out (room for `degree` values); returns how many. degree <= 5. Each root is
// isolated between the roots of the derivative, found the same way, so the polynomial is monotone on every
// bracket and a guarded Newton iteration cannot miss or repeat a root.
int signChangeRoots(const double *c, int degree, double a, double b, double *out);

} // namespace kurvex::beam
