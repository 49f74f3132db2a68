// SPDX-License-Identifier: MIT
#include "design/Ltb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace kurvex::design {

namespace {

constexpr int kNodeDofs = 4;                 // v, v', φ, φ'
constexpr int kHalfBand = 2 * kNodeDofs - 1; // an element couples the 8 dofs of two nodes

// 4-point Gauss–Legendre on [0, 1]: exact to degree 7, which covers M φ v'' with a quadratic
// M (degree 6) and q φ² with a linear q.
constexpr std::array<double, 4> kGaussX = {0.5 - 0.5 * 0.8611363115940526, 0.5 - 0.5 * 0.3399810435848563,
                                           0.5 + 0.5 * 0.3399810435848563, 0.5 + 0.5 * 0.8611363115940526};
constexpr std::array<double, 4> kGaussW = {0.5 * 0.3478548451374538, 0.5 * 0.6521451548625461,
                                           0.5 * 0.6521451548625461, 0.5 * 0.3478548451374538};

// Symmetric band matrix, lower half: (i, j) with i - kHalfBand <= j <= i. Rows of zeros
// follow the last, so that the factorisation's updates need no bounds.
struct Band {
    static constexpr int kWidth = kHalfBand + 1;
    int n = 0;
    std::size_t size = 0;
    std::unique_ptr<double[]> a;
    Band() = default;
    // Left unset where every entry is written before it is read (a factorisation, a sum).
    Band(int rows, bool zeroed)
        : n(rows), size(static_cast<std::size_t>(rows + kHalfBand) * kWidth),
          a(zeroed ? new double[size]() : new double[size])
    {
    }
    double &at(int i, int j) { return a[static_cast<std::size_t>(i) * kWidth + (i - j)]; }
    double at(int i, int j) const { return a[static_cast<std::size_t>(i) * kWidth + (i - j)]; }
    double *row(int i) { return &a[static_cast<std::size_t>(i) * kWidth]; }
    const double *row(int i) const { return &a[static_cast<std::size_t>(i) * kWidth]; }
};

// y = A x for a symmetric band A. Past the first rows the band is full, and the loop has a
// fixed length the compiler unrolls.
void multiply(const Band &A, const std::vector<double> &x, std::vector<double> &y)
{
    std::fill(y.begin(), y.end(), 0.0);
    auto rowTimes = [&](int i, int width) {
        const double *row = A.row(i);
        double s = row[0] * x[i];
        for (int d = 1; d <= width; ++d) {
            s += row[d] * x[i - d];
            y[i - d] += row[d] * x[i];
        }
        y[i] += s;
    };
    for (int i = 0; i < std::min(A.n, kHalfBand); ++i)
        rowTimes(i, i);
    for (int i = kHalfBand; i < A.n; ++i)
        rowTimes(i, kHalfBand);
}

// L D Lᵀ of K − σ Kg without pivoting, in F (L below the diagonal, D on it). Returns the
// number of negative pivots: by Sylvester's law of inertia, with K positive definite, the
// number of eigenvalues λ of K x = λ Kg x in (0, σ). Each pivot updates the triangle of
// the band below it: independent updates of fixed count, which the compiler unrolls.
int factor(const Band &K, const Band &Kg, double sigma, Band &F)
{
    const std::size_t used = static_cast<std::size_t>(F.n) * Band::kWidth;
    for (std::size_t k = 0; k < used; ++k)
        F.a[k] = K.a[k] - sigma * Kg.a[k];
    std::fill(F.a.get() + used, F.a.get() + F.size, 0.0);
    int negative = 0;
    for (int j = 0; j < F.n; ++j) {
        double *rowJ = F.row(j);
        double d = rowJ[0];
        if (d == 0) // the shift sits exactly on an eigenvalue: nudge the pivot to go on
            d = 1e-14 * (std::abs(K.at(j, j)) + std::abs(sigma * Kg.at(j, j)));
        rowJ[0] = d;
        if (d < 0)
            ++negative;
        double l[kHalfBand + 1];
        for (int e = 1; e <= kHalfBand; ++e)
            l[e] = F.row(j + e)[e] / d;
        for (int e = 1; e <= kHalfBand; ++e) {
            double *rowE = F.row(j + e);
            const double ld = l[e] * d;
            for (int f = 1; f <= e; ++f)
                rowE[e - f] -= ld * l[f];
            rowE[e] = l[e];
        }
    }
    return negative;
}

// Solves (L D Lᵀ) x = b in place. The forward sweep keeps two partial sums and the backward
// one goes by columns (a row of L at a time), so that neither waits on one long chain of
// additions.
void solve(const Band &F, std::vector<double> &x)
{
    auto forward = [&](int i, int m) {
        const double *row = F.row(i);
        double s0 = 0, s1 = 0;
        int d = 1;
        for (; d + 1 <= m; d += 2) {
            s0 += row[d] * x[i - d];
            s1 += row[d + 1] * x[i - d - 1];
        }
        if (d <= m)
            s0 += row[d] * x[i - d];
        x[i] -= s0 + s1;
    };
    for (int i = 0; i < std::min(F.n, kHalfBand); ++i)
        forward(i, i);
    for (int i = kHalfBand; i < F.n; ++i)
        forward(i, kHalfBand);
    for (int i = 0; i < F.n; ++i)
        x[i] /= F.row(i)[0];
    auto backward = [&](int i, int m) {
        const double *row = F.row(i);
        const double xi = x[i];
        for (int d = 1; d <= m; ++d)
            x[i - d] -= row[d] * xi;
    };
    for (int i = F.n - 1; i >= kHalfBand; --i)
        backward(i, kHalfBand);
    for (int i = std::min(F.n, kHalfBand) - 1; i > 0; --i)
        backward(i, i);
}

double dot(const std::vector<double> &a, const std::vector<double> &b)
{
    double s = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

// Cubic Hermite functions on an element of length h at ξ in [0, 1], and their first and
// second derivatives in x. Order: value and slope at the left node, then at the right.
struct Hermite {
    std::array<double, 4> n, d1, d2;
    Hermite(double xi, double h)
    {
        const double x2 = xi * xi, x3 = x2 * xi;
        n = {1 - 3 * x2 + 2 * x3, h * (xi - 2 * x2 + x3), 3 * x2 - 2 * x3, h * (x3 - x2)};
        d1 = {(-6 * xi + 6 * x2) / h, 1 - 4 * xi + 3 * x2, (6 * xi - 6 * x2) / h, 3 * x2 - 2 * xi};
        d2 = {(-6 + 12 * xi) / (h * h), (-4 + 6 * xi) / h, (6 - 12 * xi) / (h * h), (-2 + 6 * xi) / h};
    }
};

// Local dof (0..7 over the element's two nodes) of Hermite function m of v or φ.
constexpr std::array<int, 4> kV = {0, 1, 4, 5};
constexpr std::array<int, 4> kPhi = {2, 3, 6, 7};

// Largest |M| over [0, L]: samples on a grid and at the point loads, then the vertex of a
// parabola through the best sample and its neighbours, which is exact for a quadratic piece.
void maxMoment(const LtbSegment &s, int elements, double &mMax, double &xMax)
{
    const double L = s.length;
    const int samples = 8 * elements;
    const double d = L / samples;
    mMax = -1;
    auto probe = [&](double x) {
        const double m = std::abs(s.moment(x));
        if (!std::isfinite(m))
            throw std::invalid_argument("the moment is not finite along the segment");
        if (m > mMax) {
            mMax = m;
            xMax = x;
        }
    };
    for (int k = 0; k <= samples; ++k)
        probe(k == samples ? L : k * d);
    for (const PointLoad &p : s.pointLoads)
        if (p.x >= 0 && p.x <= L)
            probe(p.x);
    const double x0 = xMax;
    if (x0 - d >= 0 && x0 + d <= L) {
        const double sign = s.moment(x0) < 0 ? -1 : 1;
        const double fl = sign * s.moment(x0 - d), f0 = sign * s.moment(x0), fr = sign * s.moment(x0 + d);
        const double curvature = fl - 2 * f0 + fr;
        if (curvature < 0) {
            const double t = 0.5 * d * (fl - fr) / curvature;
            if (std::abs(t) < d)
                probe(x0 + t);
        }
    }
}

} // namespace

double mcrUniform(const LtbSection &s, double L)
{
    const double pi = std::numbers::pi;
    const double GIt = s.G * s.It;
    return pi / L * std::sqrt(s.E * s.Iz * GIt) * std::sqrt(1 + pi * pi * s.E * s.Iw / (L * L * GIt)) / 1000;
}

namespace {

// The discretised segment: K x = λ (Kg_M + zg Kg_q) x, with Kg_M from the moment and Kg_q from
// the transverse loads per mm of height, so that one assembly serves every load height.
struct Assembly {
    int n = 0;
    Band K, KgM, Kgq;
    double mMax = 0, xMax = 0;
};

void validate(const LtbSection &sec, const LtbSegment &seg, int elements)
{
    if (!(seg.length > 0) || !std::isfinite(seg.length))
        throw std::invalid_argument("the segment's length must be positive");
    if (!(sec.E > 0) || !(sec.G > 0) || !(sec.Iz > 0) || !(sec.It > 0) || !(sec.Iw >= 0))
        throw std::invalid_argument("E, G, Iz and It must be positive and Iw not negative");
    if (elements < 1)
        throw std::invalid_argument("a segment needs at least one element");
    if (!seg.moment)
        throw std::invalid_argument("the segment has no moment");
}

void assemble(const LtbSection &sec, const LtbSegment &seg, int elements, Assembly &a)
{
    const double L = seg.length;
    const double h = L / elements;
    const int n = kNodeDofs * (elements + 1);
    a.n = n;
    a.K = Band(n, true);
    a.KgM = Band(n, true);
    a.Kgq = Band(n, true);
    const double EIz = sec.E * sec.Iz, GIt = sec.G * sec.It, EIw = sec.E * sec.Iw;

    // U = ½∫ EIz v''² + GIt φ'² + EIw φ''²: the same for every element of the mesh.
    double ke[8][8] = {};
    for (int g = 0; g < 4; ++g) {
        const double w = kGaussW[g] * h;
        const Hermite H(kGaussX[g], h);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                ke[kV[i]][kV[j]] += w * EIz * H.d2[i] * H.d2[j];
                ke[kPhi[i]][kPhi[j]] += w * (GIt * H.d1[i] * H.d1[j] + EIw * H.d2[i] * H.d2[j]);
            }
    }

    std::vector<double> cuts;
    for (int e = 0; e < elements; ++e) {
        const double x0 = e * h;
        // Integration pieces end at the point loads inside the element: M has a kink there.
        cuts.assign({0.0});
        for (const PointLoad &p : seg.pointLoads) {
            const double xi = (p.x - x0) / h;
            if (xi > 1e-12 && xi < 1 - 1e-12)
                cuts.push_back(xi);
        }
        cuts.push_back(1.0);
        std::sort(cuts.begin(), cuts.end());

        double kgM[8][8] = {}, kgq[8][8] = {};
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
            const double a0 = cuts[c], span = cuts[c + 1] - cuts[c];
            for (int g = 0; g < 4; ++g) {
                const double xi = a0 + span * kGaussX[g];
                const double w = kGaussW[g] * span * h;
                const double x = x0 + xi * h;
                const Hermite H(xi, h);
                const double M = 1000 * seg.moment(x); // Nmm
                if (!std::isfinite(M))
                    throw std::invalid_argument("the moment is not finite along the segment");
                const double q = seg.q ? seg.q(x) : 0.0;
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j) {
                        // Loss of potential of the loads: ∫ M φ v'' + ½∫ q zg φ². The sign of
                        // the first term does not change the eigenvalues (φ → −φ maps one to
                        // the other), so either hand of axes gives the same M_cr.
                        const double cM = w * M * H.d2[i] * H.n[j];
                        kgM[kV[i]][kPhi[j]] += cM;
                        kgM[kPhi[j]][kV[i]] += cM;
                        kgq[kPhi[i]][kPhi[j]] += w * q * H.n[i] * H.n[j];
                    }
            }
        }
        for (const PointLoad &p : seg.pointLoads) {
            // A load on a node goes to the element on its left only (the last node's to the
            // last element), so that it counts once.
            const double xi = (p.x - x0) / h;
            const bool mine = (xi > 1e-12 || (e == 0 && xi >= -1e-12)) && xi <= 1 + 1e-12;
            if (!mine)
                continue;
            const Hermite H(std::clamp(xi, 0.0, 1.0), h);
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    kgq[kPhi[i]][kPhi[j]] += p.P * H.n[i] * H.n[j];
        }
        const int base = kNodeDofs * e;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j <= i; ++j) {
                a.K.at(base + i, base + j) += ke[i][j];
                a.KgM.at(base + i, base + j) += kgM[i][j];
                a.Kgq.at(base + i, base + j) += kgq[i][j];
            }
    }
    // Fork supports: v = φ = 0 at both ends. The rows become uncoupled with K = 1, Kg = 0,
    // eigenvalues at infinity that neither the count nor the iteration sees.
    for (int dof : {0, 2, n - kNodeDofs, n - kNodeDofs + 2}) {
        for (Band *m : {&a.K, &a.KgM, &a.Kgq}) {
            for (int j = std::max(0, dof - kHalfBand); j < dof; ++j)
                m->at(dof, j) = 0;
            for (int i = dof + 1; i <= std::min(n - 1, dof + kHalfBand); ++i)
                m->at(i, dof) = 0;
            m->at(dof, dof) = 0;
        }
        a.K.at(dof, dof) = 1;
    }
}

// The smallest positive λ of K x = λ Kg x, or 0 where there is none up to 10²⁴ times the
// estimate. `start`, where given, is a vector close to the eigenvector (the same segment at
// another load height); the eigenvector is left in `vector`.
//
// By Sylvester's law of inertia the factorisation of K − σ Kg counts the eigenvalues in
// (0, σ): a shift with none below it is a proven lower bound, and inverse iteration from it
// converges on the nearest eigenvalue: the smallest positive one if it comes out above the
// shift (a negative one comes out below) and the count up to it is one. Only where that fails
// is the eigenvalue bracketed from above and bisected.
double smallestPositive(const Band &K, const Band &Kg, double estimate, const std::vector<double> *start,
                        std::vector<double> &vector)
{
    const int n = K.n;
    Band Flo(n, false), F(n, false); // Flo: the factorisation at lo
    double lo = start ? estimate * (1 - 1e-3) : estimate;
    double hi = 0; // 0: no upper bound known yet
    int countHi = 0;
    for (int k = 0;; ++k) {
        const int c = factor(K, Kg, lo, Flo);
        if (c == 0)
            break;
        hi = lo;
        countHi = c;
        lo *= start && k == 0 ? 0.9 : 0.5;
    }

    // A shift with no eigenvalue below it becomes lo, one with some becomes hi.
    auto narrow = [&](double shift) {
        const int c = factor(K, Kg, shift, F);
        if (c == 0) {
            lo = shift;
            std::swap(Flo, F);
        } else {
            hi = shift;
            countHi = c;
        }
    };
    // An eigenvalue above lo is the smallest positive one if it is the only one up to itself.
    auto proven = [&](double rho) {
        if (hi != 0 && countHi == 1)
            return rho <= hi * (1 + 1e-12);
        const double above = rho * (1 + 1e-9);
        const int c = factor(K, Kg, above, F);
        if (c >= 1 && (hi == 0 || above < hi)) {
            hi = above;
            countHi = c;
        }
        return c == 1;
    };
    std::vector<double> &x = vector;
    std::vector<double> gx(n), y(n), gy(n);
    auto inverseIteration = [&](double &rho) {
        if (start) {
            x = *start;
        } else {
            x.resize(n);
            for (int i = 0; i < n; ++i)
                x[i] = 1 + 0.01 * i;
        }
        multiply(Kg, x, gx);
        double previous = 0;
        bool reshifted = false;
        for (int it = 0; it < 30; ++it) {
            // y = (K − lo Kg)⁻¹ Kg x, so K y = Kg x + lo Kg y: one product and one solve a step.
            y = gx;
            solve(Flo, y);
            multiply(Kg, y, gy);
            const double yKgy = dot(y, gy);
            rho = (dot(y, gx) + lo * yKgy) / yKgy;
            const double scale = 1 / std::sqrt(dot(y, y));
            for (int i = 0; i < n; ++i) {
                x[i] = y[i] * scale;
                gx[i] = gy[i] * scale;
            }
            // The quotient's error is the square of the vector's: 1e-11 steps leave it far
            // below what M_cr needs.
            const double step = std::abs(rho - previous);
            if (it > 0 && step <= 1e-11 * std::abs(rho))
                return rho > lo * (1 - 1e-12) && proven(rho);
            // Once the quotient has settled to a few digits, a shift just below it makes each
            // step gain digits by the thousand instead of by the gap to the next eigenvalue.
            // The count proves the new shift still lies below the eigenvalue; otherwise it
            // bounds it from above.
            if (it > 0 && !reshifted && step <= 1e-3 * rho && step > 1e-7 * rho) {
                reshifted = true;
                const double shift = rho - 10 * step;
                if (shift > lo && (hi == 0 || shift < hi))
                    narrow(shift);
            }
            previous = rho;
        }
        return false;
    };
    double lambda = 0;
    if (inverseIteration(lambda))
        return lambda;

    // Bracket it from above: count(lo) = 0, count(hi) >= 1.
    if (hi == 0) {
        hi = lo;
        for (int k = 0; countHi == 0; ++k) {
            if (k == 80)
                return 0; // nothing up to 10²⁴ times the estimate: the loads do not buckle it
            lo = hi;
            hi *= 2;
            countHi = factor(K, Kg, hi, F);
            if (countHi == 0)
                std::swap(Flo, F);
        }
    }
    auto bisect = [&] { narrow(0.5 * (lo + hi)); };
    while (countHi > 1 && hi - lo > 1e-12 * hi)
        bisect();
    // Where it converged slowly (another eigenvalue just above hi), the narrower bracket
    // helps; bisection alone is the last resort.
    bool found = false;
    for (int attempt = 0; attempt < 4 && !found; ++attempt) {
        for (int k = 0; k < 3; ++k)
            bisect();
        found = inverseIteration(lambda);
    }
    if (!found) {
        while (hi - lo > 1e-11 * hi)
            bisect();
        lambda = 0.5 * (lo + hi);
    }
    return lambda;
}

Band atHeight(const Assembly &a, double zg)
{
    Band Kg(a.n, false);
    for (std::size_t k = 0; k < Kg.size; ++k)
        Kg.a[k] = a.KgM.a[k] + zg * a.Kgq.a[k];
    return Kg;
}

CriticalMoment result(const Assembly &a, double lambda)
{
    CriticalMoment r;
    r.mMax = a.mMax;
    r.xMax = a.xMax;
    if (lambda > 0) {
        r.buckles = true;
        r.factor = lambda;
        r.mcr = lambda * a.mMax;
    }
    return r;
}

} // namespace

CriticalMoment criticalMoment(const LtbSection &sec, const LtbSegment &seg, int elements)
{
    return criticalMoments(sec, seg, elements, false).atLoadLevel;
}

CriticalMoments criticalMoments(const LtbSection &sec, const LtbSegment &seg, int elements, bool atCentroid)
{
    validate(sec, seg, elements);
    Assembly a;
    if (seg.knownMax > 0 && std::isfinite(seg.knownMax)) {
        a.mMax = seg.knownMax;
        a.xMax = seg.knownMaxX;
    } else {
        maxMoment(seg, elements, a.mMax, a.xMax);
    }
    CriticalMoments r;
    if (a.mMax == 0) {
        r.atLoadLevel = r.atCentroid = result(a, 0);
        return r;
    }
    assemble(sec, seg, elements, a);
    std::vector<double> vector;
    const double estimate = mcrUniform(sec, seg.length) / a.mMax;
    const Band Kg = atHeight(a, seg.zg);
    r.atLoadLevel = result(a, smallestPositive(a.K, Kg, estimate, nullptr, vector));
    if (atCentroid && seg.zg == 0) {
        r.atCentroid = r.atLoadLevel;
    } else if (atCentroid) {
        // The buckled shape at the load's height is close to the one at the centroid: its
        // Rayleigh quotient there is a tight estimate and the shape a good start.
        double guess = estimate;
        std::vector<double> start;
        if (r.atLoadLevel.buckles) {
            std::vector<double> kx(a.n), gx(a.n);
            multiply(a.K, vector, kx);
            multiply(a.KgM, vector, gx);
            const double xKgx = dot(vector, gx);
            if (xKgx > 0 && dot(vector, kx) > 0) {
                guess = dot(vector, kx) / xKgx;
                start = vector;
            }
        }
        r.atCentroid =
            result(a, smallestPositive(a.K, a.KgM, guess, start.empty() ? nullptr : &start, vector));
    }
    return r;
}

double equivalentC1(const LtbSection &section, const LtbSegment &segment, int elements)
{
    LtbSegment uniform;
    uniform.length = segment.length;
    uniform.moment = [](double) { return 1.0; };
    const CriticalMoment m = criticalMoments(section, segment, elements, true).atCentroid;
    const CriticalMoment u = criticalMoment(section, uniform, elements);
    if (!m.buckles || !u.buckles)
        throw std::invalid_argument("the segment has no moment to buckle under");
    return m.mcr / u.mcr;
}

// -----------------------------------------------------------------------------------------

double imperfectionFactor(BucklingCurve curve)
{
    // Table 6.3 (used for LTB by 6.3.2.2(2) and 6.3.2.3(1)).
    switch (curve) {
    case BucklingCurve::a:
        return 0.21;
    case BucklingCurve::b:
        return 0.34;
    case BucklingCurve::c:
        return 0.49;
    case BucklingCurve::d:
        return 0.76;
    }
    return 0.76;
}

char curveName(BucklingCurve curve)
{
    return static_cast<char>('a' + static_cast<int>(curve));
}

BucklingCurve ltbCurveGeneral(Fabrication fabrication, double h, double b)
{
    // Table 6.4: rolled I h/b ≤ 2 → a, > 2 → b; welded I h/b ≤ 2 → c, > 2 → d.
    const bool slender = h / b > 2;
    if (fabrication == Fabrication::Rolled)
        return slender ? BucklingCurve::b : BucklingCurve::a;
    return slender ? BucklingCurve::d : BucklingCurve::c;
}

BucklingCurve ltbCurveRolled(Fabrication fabrication, double h, double b)
{
    // Table 6.5: rolled I h/b ≤ 2 → b, > 2 → c; welded I h/b ≤ 2 → c, > 2 → d.
    const bool slender = h / b > 2;
    if (fabrication == Fabrication::Rolled)
        return slender ? BucklingCurve::c : BucklingCurve::b;
    return slender ? BucklingCurve::d : BucklingCurve::c;
}

LtbReduction ltbReduction(const LtbInput &in)
{
    if (!(in.W > 0) || !(in.fy > 0) || !(in.mcr > 0))
        throw std::invalid_argument("W, fy and M_cr must be positive");
    LtbReduction r;
    r.alpha = imperfectionFactor(in.curve);
    const double lam = std::sqrt(in.W * in.fy / (1000 * in.mcr)); // W fy in Nmm, M_cr in Nm
    r.slenderness = lam;
    if (in.method == LtbMethod::General) {
        // 6.3.2.2(1): Φ = 0.5 [1 + α (λ̄ − 0.2) + λ̄²], χ = 1 / (Φ + √(Φ² − λ̄²)) ≤ 1.
        r.phi = 0.5 * (1 + r.alpha * (lam - 0.2) + lam * lam);
        r.chi = std::min(1.0, 1 / (r.phi + std::sqrt(r.phi * r.phi - lam * lam)));
        r.f = 1;
        r.chiMod = r.chi;
    } else {
        // 6.3.2.3(1): Φ = 0.5 [1 + α (λ̄ − λ̄0) + β λ̄²], χ = 1 / (Φ + √(Φ² − β λ̄²)),
        // χ ≤ 1 and χ ≤ 1/λ̄².
        const double b = in.beta;
        r.phi = 0.5 * (1 + r.alpha * (lam - in.lambdaLT0) + b * lam * lam);
        r.chi = 1 / (r.phi + std::sqrt(r.phi * r.phi - b * lam * lam));
        r.chi = std::min({r.chi, 1.0, 1 / (lam * lam)});
        // 6.3.2.3(2): f = 1 − 0.5 (1 − kc) [1 − 2.0 (λ̄ − 0.8)²] ≤ 1, χ_mod = χ / f ≤ 1.
        const double t = lam - 0.8;
        r.f = std::min(1.0, 1 - 0.5 * (1 - in.kc) * (1 - 2.0 * t * t));
        r.chiMod = std::min(1.0, r.chi / r.f);
    }
    // 6.3.2.2(4): LTB may be ignored for λ̄ ≤ λ̄LT,0 or M_Ed/M_cr ≤ λ̄LT,0² (a value on the
    // limit but for rounding counts as on it).
    const double l0 = in.lambdaLT0 * (1 + 1e-12);
    if (lam <= l0 || (in.mEd && std::abs(*in.mEd) / in.mcr <= l0 * l0)) {
        r.ignored = true;
        r.chi = r.chiMod = 1;
    }
    return r;
}

// -----------------------------------------------------------------------------------------

namespace {

struct Shape {
    KcShape shape;
    double kc;
    double (*m)(double); // ξ in [0, 1], any scale
};

// Table 6.6's diagrams with a left end at ξ = 0; each is also tried mirrored.
constexpr Shape kShapes[] = {
    {KcShape::UdlSimple, 0.94, [](double x) { return x * (1 - x); }},
    {KcShape::UdlBothEndsFixed, 0.90, [](double x) { return -1 + 6 * x - 6 * x * x; }},
    {KcShape::UdlOneEndFixed, 0.91, [](double x) { return -1 + 5 * x - 4 * x * x; }},
    {KcShape::PointSimple, 0.86, [](double x) { return x < 0.5 ? x : 1 - x; }},
    {KcShape::PointBothEndsFixed, 0.77, [](double x) { return x < 0.5 ? -1 + 4 * x : 3 - 4 * x; }},
    // Fixed left end −3PL/16, +5PL/32 under the load, 0 at the pinned right end (in PL/32).
    {KcShape::PointOneEndFixed, 0.82, [](double x) { return x < 0.5 ? -6 + 22 * x : 10 - 10 * x; }},
};

} // namespace

const char *kcShapeName(KcShape shape)
{
    switch (shape) {
    case KcShape::Uniform:
        return "uniform moment";
    case KcShape::Linear:
        return "linear moment";
    case KcShape::UdlSimple:
        return "distributed load, no end moments";
    case KcShape::UdlBothEndsFixed:
        return "distributed load, both ends fixed";
    case KcShape::UdlOneEndFixed:
        return "distributed load, one end fixed";
    case KcShape::PointSimple:
        return "mid-span point load, no end moments";
    case KcShape::PointBothEndsFixed:
        return "mid-span point load, both ends fixed";
    case KcShape::PointOneEndFixed:
        return "mid-span point load, one end fixed";
    case KcShape::FromC1:
        return "1/sqrt(C1)";
    }
    return "";
}

Kc kcFromDiagram(const std::function<double(double)> &moment, double length, double c1, double tolerance)
{
    if (!moment || !(length > 0))
        throw std::invalid_argument("kc needs a moment and a positive length");
    constexpr int kSamples = 64;
    std::array<double, kSamples + 1> xi{}, m{};
    double mMax = 0;
    for (int k = 0; k <= kSamples; ++k) {
        xi[k] = static_cast<double>(k) / kSamples;
        m[k] = moment(xi[k] * length);
        mMax = std::max(mMax, std::abs(m[k]));
    }
    if (!(mMax > 0) || !std::isfinite(mMax))
        throw std::invalid_argument("kc needs a non-zero, finite moment");
    const double allowed = tolerance * mMax;

    // Linear: the straight line through the end values.
    double worst = 0;
    for (int k = 0; k <= kSamples; ++k)
        worst = std::max(worst, std::abs(m[k] - (m[0] + (m[kSamples] - m[0]) * xi[k])));
    if (worst <= allowed) {
        const double big = std::abs(m[0]) >= std::abs(m[kSamples]) ? m[0] : m[kSamples];
        const double small = big == m[0] ? m[kSamples] : m[0];
        Kc r;
        r.psi = std::clamp(small / big, -1.0, 1.0);
        // Table 6.6: 1 / (1.33 − 0.33 ψ) for −1 ≤ ψ ≤ 1, which is 1.0 at ψ = 1.
        r.shape = 1 - r.psi <= tolerance ? KcShape::Uniform : KcShape::Linear;
        r.kc = r.shape == KcShape::Uniform ? 1.0 : 1 / (1.33 - 0.33 * r.psi);
        return r;
    }

    // The others: the least-squares scale of each shape (either orientation), kept when it
    // fits within the tolerance; the closest fit wins.
    const Shape *best = nullptr;
    double bestError = allowed;
    for (const Shape &s : kShapes)
        for (bool mirrored : {false, true}) {
            double st = 0, tt = 0;
            std::array<double, kSamples + 1> t{};
            for (int k = 0; k <= kSamples; ++k) {
                t[k] = s.m(mirrored ? 1 - xi[k] : xi[k]);
                st += m[k] * t[k];
                tt += t[k] * t[k];
            }
            const double scale = st / tt;
            double error = 0;
            for (int k = 0; k <= kSamples; ++k)
                error = std::max(error, std::abs(m[k] - scale * t[k]));
            if (error <= bestError) {
                bestError = error;
                best = &s;
            }
        }
    Kc r;
    if (best) {
        r.shape = best->shape;
        r.kc = best->kc;
        return r;
    }
    if (!(c1 > 0))
        throw std::invalid_argument("the diagram is not one of Table 6.6: kc needs C1");
    // 6.3.2.3(2) via the usual reading kc = 1/√C1 for other diagrams.
    r.shape = KcShape::FromC1;
    r.kc = 1 / std::sqrt(c1);
    return r;
}

} // namespace kurvex::design
