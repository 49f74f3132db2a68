// SPDX-License-Identifier: MIT
#pragma once
// Lateral-torsional buckling of a doubly symmetric I section to EN 1993-1-1:2005+AC:2009:
// the elastic critical moment of one segment between lateral restraints by a finite-element
// eigenvalue analysis, and the reduction factor of 6.3.2.2 / 6.3.2.3.
//
// Units: lengths in mm, E and G in MPa, moments in Nm (sagging positive), q in N/mm and
// point loads in N (both downward positive), x in mm from the segment's left end.
//
// Load height: zg is the height of the point where the transverse loads act, measured
// upwards from the shear centre. A downward load above the shear centre (zg > 0, e.g. on the
// top flange) destabilises, below it (zg < 0) stabilises; an upward load the other way round.
// Which flange is in compression does not matter for this term: a hogging segment loaded
// downwards on its top flange is destabilised as well.

#include <functional>
#include <optional>
#include <vector>

namespace kurvex::design {

// Stiffness constants of the section.
struct LtbSection {
    double E = 210000; // MPa
    double G = 81000;  // MPa
    double Iz = 0;     // mm⁴, second moment about the weak axis
    double It = 0;     // mm⁴, St Venant torsion constant
    double Iw = 0;     // mm⁶, warping constant
};

struct PointLoad {
    double x = 0; // mm from the segment's left end
    double P = 0; // N, downward positive
};

// One segment between two fork supports (v = 0, φ = 0, warping free at both ends). The
// loads are the ones that make `moment`; all of them are scaled together by the eigenvalue.
struct LtbSegment {
    double length = 0;                    // mm
    std::function<double(double)> moment; // M(x) in Nm, sagging positive
    std::function<double(double)> q;      // q(x) in N/mm, downward positive; empty: none
    std::vector<PointLoad> pointLoads;    // their positions are kinks of M, where it is sampled
    double zg = 0;                        // mm, height of all transverse loads above the shear centre
    // The largest |M| and where, where the caller knows them exactly (an envelope's extreme);
    // 0: found by sampling `moment`.
    double knownMax = 0;  // Nm
    double knownMaxX = 0; // mm from the left end
};

// Elements per segment by default: 16 keep the uniform-moment case within 0.0002 % of the
// closed form (0.1 % is the aim), see README.
inline constexpr int kLtbElements = 16;

struct CriticalMoment {
    bool buckles = false; // false: no moment, or no positive eigenvalue (the loads only stabilise)
    double mcr = 0;       // Nm: factor · mMax, the largest |M| at buckling
    double factor = 0;    // λ: the load factor of the smallest positive eigenvalue
    double mMax = 0;      // Nm, max |M(x)| over the segment
    double xMax = 0;      // mm, where it is
};

// M_cr of a segment: cubic Hermite elements for v and φ (4 dofs a node), K − λ Kg solved for
// the smallest positive λ. Throws std::invalid_argument on a non-positive length, stiffness
// or element count, or a missing moment function.
CriticalMoment criticalMoment(const LtbSection &section, const LtbSegment &segment,
                              int elements = kLtbElements);

// M_cr at the segment's load height and, where `atCentroid`, with the same loads at the shear
// centre (zg = 0) as C1 needs: one assembly, and the second analysis starts from the first's
// buckled shape.
struct CriticalMoments {
    CriticalMoment atLoadLevel;
    CriticalMoment atCentroid; // only where asked for
};
CriticalMoments criticalMoments(const LtbSection &section, const LtbSegment &segment,
                                int elements = kLtbElements, bool atCentroid = true);

// Closed form for a uniform moment between fork supports, Nm:
// (π/L) √(E Iz G It) √(1 + π² E Iw / (L² G It)).
double mcrUniform(const LtbSection &section, double length);

// C1 = M_cr / M_cr,uniform with the loads put at the shear centre (zg = 0), both from the
// same mesh so that the discretisation cancels.
double equivalentC1(const LtbSection &section, const LtbSegment &segment, int elements = kLtbElements);

// ---------------------------------------------------------------------------------------
// Reduction factor.

enum class BucklingCurve { a, b, c, d };

// Imperfection factor α_LT of a curve, Table 6.3 / 6.4: 0.21, 0.34, 0.49, 0.76.
double imperfectionFactor(BucklingCurve curve);
char curveName(BucklingCurve curve); // 'a' … 'd'

enum class Fabrication { Rolled, Welded };

// Curve for an I or H section in the general case, Table 6.4: rolled a / b, welded c / d for
// h/b ≤ 2 / > 2.
BucklingCurve ltbCurveGeneral(Fabrication fabrication, double h, double b);
// Curve for rolled or equivalent welded sections, Table 6.5: rolled b / c, welded c / d for
// h/b ≤ 2 / > 2.
BucklingCurve ltbCurveRolled(Fabrication fabrication, double h, double b);

enum class LtbMethod {
    General,        // 6.3.2.2
    RolledOrWelded, // 6.3.2.3, with λ̄LT,0, β and the modification f
};

struct LtbInput {
    LtbMethod method = LtbMethod::RolledOrWelded;
    BucklingCurve curve = BucklingCurve::b;
    double W = 0;              // mm³: Wpl,y for class 1 and 2, Wel,y for class 3
    double fy = 0;             // MPa
    double mcr = 0;            // Nm
    std::optional<double> mEd; // Nm, design moment: with it the M_Ed/M_cr rule of 6.3.2.2(4) applies
    double lambdaLT0 = 0.4;    // λ̄LT,0 of 6.3.2.3(1) (also the plateau of 6.3.2.2(4))
    double beta = 0.75;        // β of 6.3.2.3(1); the general case uses 1
    double kc = 1;             // correction factor of 6.3.2.3(2); 1 leaves χ_LT unmodified
};

struct LtbReduction {
    double slenderness = 0; // λ̄LT = √(W fy / M_cr)
    double alpha = 0;       // α_LT
    double phi = 0;         // Φ_LT
    double chi = 1;         // χ_LT
    double f = 1;           // modification factor of 6.3.2.3(2); 1 in the general case
    double chiMod = 1;      // χ_LT,mod = χ_LT / f ≤ 1, the factor for M_b,Rd
    bool ignored = false;   // 6.3.2.2(4): LTB may be ignored, chi = chiMod = 1
};

// χ_LT by 6.3.2.2 (general) or 6.3.2.3 (rolled or equivalent welded, with χ_LT,mod).
// Throws std::invalid_argument on a non-positive W, fy or M_cr.
LtbReduction ltbReduction(const LtbInput &input);

// ---------------------------------------------------------------------------------------
// Correction factor kc of 6.3.2.3(2).

// The diagrams of Table 6.6 recognised from a segment's moment, in either sign and either
// orientation; FromC1 when none fits, kc = 1/√C1.
enum class KcShape {
    Uniform,            // 1.0
    Linear,             // 1 / (1.33 − 0.33 ψ), −1 ≤ ψ < 1
    UdlSimple,          // parabola, zero end moments: 0.94
    UdlBothEndsFixed,   // parabola, equal hogging end moments qL²/12: 0.90
    UdlOneEndFixed,     // parabola, qL²/8 at one end, zero at the other: 0.91
    PointSimple,        // mid-span point load, zero end moments: 0.86
    PointBothEndsFixed, // mid-span point load, end moments PL/8: 0.77
    PointOneEndFixed,   // mid-span point load, 3PL/16 at one end, zero at the other: 0.82
    FromC1,             // kc = 1/√C1
};

struct Kc {
    double kc = 1;
    KcShape shape = KcShape::Uniform;
    double psi = 1; // end-moment ratio, for Uniform and Linear
};

// Matches M(x) on [0, length] (mm) against the shapes above: a shape fits when no sample of
// the diagram departs from the best-scaled shape by more than tolerance · max|M|.
// c1 is used only when none fits. Throws std::invalid_argument on no moment or a c1 ≤ 0
// needed and missing.
Kc kcFromDiagram(const std::function<double(double)> &moment, double length, double c1,
                 double tolerance = 0.02);
const char *kcShapeName(KcShape shape);

} // namespace kurvex::design
