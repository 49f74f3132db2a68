// SPDX-License-Identifier: MIT
#pragma once
// Shear force, bending moment and deflection along the beam for the four load cases,
// in closed form. Units are the record's: x and L in mm, F in N, q in N/m, E in MPa,
// I in mm^4; V in N, M in Nm, w in mm.
//
// x runs from the left end of the drawings: from the left support in cases 1 and 2,
// from the free end towards the clamp (at x = L) in cases 3 and 4. M is positive
// where the beam sags (so negative along a cantilever), w is positive downwards.
#include <vector>

namespace kurvex {

struct BeamLoad {
    int loadCase = 1; // 1-4, as in "Loading Case 1"
    double L = 1000;
    double F = 100;
    double q = 50;
    double E = 25000;
    double I = 737298;
};

struct BeamPoint {
    double x = 0;
    double V = 0;
    double M = 0;
    double w = 0;
};

// The values at x. At the point load of case 1 V is the value just left of mid-span.
BeamPoint beamAt(const BeamLoad &load, double x);

// `points` evenly spaced values from x = 0 to x = L (points >= 2).
std::vector<BeamPoint> beamLines(const BeamLoad &load, int points = 101);

// Where |M| and w are largest: mid-span (cases 1, 2), clamp and free end (cases 3, 4).
double maxMomentAt(const BeamLoad &load);
double maxDeflectionAt(const BeamLoad &load);

} // namespace kurvex
