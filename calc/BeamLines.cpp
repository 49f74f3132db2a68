// SPDX-License-Identifier: MIT
#include "calc/BeamLines.h"

#include <algorithm>
#include <stdexcept>

namespace kurvex {

// Returns shear, moment and deflection at x for one of four cases; cases 1 and 2 are symmetric
// about mid-span, while cases 3 and 4 have zero deflection and the largest moment at x = L, so
// there x runs from the free end.
BeamPoint beamAt(const BeamLoad &load, double x)
{
    const double L = load.L;
    const double F = load.F;
    const double q = load.q * 0.001; // N/mm
    const double EI = load.E * load.I;
    BeamPoint p;
    p.x = x;
    switch (load.loadCase) {
    case 1: {
        // Example: L = 4000, F = 1000 and x = 3000 give a = 1000 and M = 0.5·1000·1000·0.001 =
        // 500, as at x = 1000.
        const double a = std::min(x, L - x); // symmetric about mid-span
        // At exactly mid-span the shear takes the positive half.
        p.V = x <= 0.5 * L ? 0.5 * F : -0.5 * F;
        p.M = 0.5 * F * a * 0.001;
        p.w = F * a * (3 * L * L - 4 * a * a) / (48 * EI);
        break;
    }
    case 2:
        p.V = q * (0.5 * L - x);
        p.M = 0.5 * q * x * (L - x) * 0.001;
        p.w = q * x * (L * L * L - 2 * L * x * x + x * x * x) / (24 * EI);
        break;
    case 3:
        p.V = -F;
        p.M = -F * x * 0.001;
        p.w = F * (2 * L * L * L - 3 * L * L * x + x * x * x) / (6 * EI);
        break;
    case 4:
        p.V = -q * x;
        p.M = -0.5 * q * x * x * 0.001;
        p.w = q * (x * x * x * x - 4 * L * L * L * x + 3 * L * L * L * L) / (24 * EI);
        break;
    default:
        throw std::invalid_argument("load case must be 1 to 4");
    }
    return p;
}

std::vector<BeamPoint> beamLines(const BeamLoad &load, int points)
{
    if (points < 2)
        throw std::invalid_argument("at least two points");
    std::vector<BeamPoint> line;
    line.reserve(static_cast<std::size_t>(points));
    // Example: points = 3 and L = 6000 give x = 0, 3000, 6000.
    for (int i = 0; i < points; ++i)
        // The last point is exactly L, not L rounded through the step.
        line.push_back(beamAt(load, i == points - 1 ? load.L : load.L * i / (points - 1)));
    return line;
}

double maxMomentAt(const BeamLoad &load)
{
    // Mid-span for cases 1 and 2, x = L for cases 3 and 4.
    return load.loadCase <= 2 ? 0.5 * load.L : load.L;
}

double maxDeflectionAt(const BeamLoad &load)
{
    // Cases 3 and 4 deflect most at the free end, x = 0.
    return load.loadCase <= 2 ? 0.5 * load.L : 0.0;
}

} // namespace kurvex
