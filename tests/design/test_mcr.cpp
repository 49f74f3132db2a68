// SPDX-License-Identifier: MIT
// The elastic critical moment of the finite-element eigenvalue analysis against the closed
// form for a uniform moment, the moment-gradient factors of other diagrams, and the
// direction of the load-height effect.
#include "design/Ltb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace kurvex::design {
namespace {

// Catalogue values (ArcelorMittal sales programme, European sections): Iz, It, Iw; h for
// the flange heights.
struct NamedSection {
    std::string name;
    LtbSection s;
    double h; // mm
};

const NamedSection kIpe300{"IPE300", {210000, 81000, 603.8e4, 20.12e4, 125.9e9}, 300};
const NamedSection kIpe450{"IPE450", {210000, 81000, 1676e4, 66.87e4, 791.0e9}, 450};
const NamedSection kHea300{"HEA300", {210000, 81000, 6310e4, 85.17e4, 1200e9}, 290};

// Simply supported segment under q (N/mm) over its length, moments in Nm.
LtbSegment udl(double L, double q, double zg = 0)
{
    LtbSegment s;
    s.length = L;
    s.moment = [L, q](double x) { return q * x * (L - x) / 2 / 1000; };
    s.q = [q](double) { return q; };
    s.zg = zg;
    return s;
}

// Simply supported segment under a point load P (N) at a.
LtbSegment pointLoad(double L, double P, double a, double zg = 0)
{
    LtbSegment s;
    s.length = L;
    s.moment = [L, P, a](double x) { return (x <= a ? P * (L - a) * x / L : P * a * (L - x) / L) / 1000; };
    s.pointLoads = {{a, P}};
    s.zg = zg;
    return s;
}

LtbSegment linear(double L, double mLeft, double mRight)
{
    LtbSegment s;
    s.length = L;
    s.moment = [=](double x) { return mLeft + (mRight - mLeft) * x / L; };
    return s;
}

struct UniformCase {
    NamedSection section;
    double length;
};

class UniformMoment : public testing::TestWithParam<UniformCase> {};

TEST_P(UniformMoment, MatchesTheClosedFormWithinATenthOfAPercent)
{
    const auto &[sec, L] = GetParam();
    const double exact = mcrUniform(sec.s, L);
    for (double m : {150e3, -150e3}) { // sagging and hogging alike
        const CriticalMoment r = criticalMoment(sec.s, linear(L, m, m));
        ASSERT_TRUE(r.buckles);
        EXPECT_NEAR(r.mcr / exact, 1, 1e-3) << sec.name << " L=" << L << " M=" << m;
        EXPECT_NEAR(r.mMax, std::abs(m), 1e-9 * std::abs(m));
        EXPECT_NEAR(r.factor * std::abs(m), r.mcr, 1e-9 * r.mcr);
    }
    // Four elements already meet it; the default has a margin of two orders.
    EXPECT_NEAR(criticalMoment(sec.s, linear(L, 1, 1), 4).mcr / exact, 1, 1e-3);
    EXPECT_NEAR(criticalMoment(sec.s, linear(L, 1, 1)).mcr / exact, 1, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Sections, UniformMoment,
                         testing::Values(UniformCase{kIpe450, 1700}, UniformCase{kIpe450, 6000},
                                         UniformCase{kIpe300, 2000}, UniformCase{kIpe300, 10000},
                                         UniformCase{kHea300, 4000}, UniformCase{kHea300, 15000}),
                         [](const auto &info) {
                             return info.param.section.name + "_" + std::to_string(int(info.param.length));
                         });

TEST(UniformMoment, ClosedFormOfThePublishedIpe450Example)
{
    // IPE 450, L = 1.7 m: M_cr = 2733 kNm.
    EXPECT_NEAR(mcrUniform(kIpe450.s, 1700) / 1000, 2733, 0.5);
}

TEST(UniformMoment, ErrorFallsWithTheElements)
{
    // Hermite elements converge from above, roughly h⁴.
    const double exact = mcrUniform(kIpe300.s, 5000);
    double previous = INFINITY;
    for (int ne : {1, 2, 4, 8, 16, 32}) {
        const double error = criticalMoment(kIpe300.s, linear(5000, 1, 1), ne).mcr / exact - 1;
        EXPECT_GT(error, 0) << ne;
        EXPECT_LT(error, previous / 10) << ne;
        previous = error;
    }
}

struct GradientCase {
    NamedSection section;
    double length;
};

class MomentGradient : public testing::TestWithParam<GradientCase> {};

// Loads at the shear centre: C1 ≈ 1.13 for a distributed load and 1.35–1.37 for a mid-span
// point load (the usual tabulated values, e.g. the NCCI SN003 tables give 1.127 and 1.348).
TEST_P(MomentGradient, EquivalentC1OfDistributedAndPointLoads)
{
    const auto &[sec, L] = GetParam();
    const double c1Udl = equivalentC1(sec.s, udl(L, 20));
    const double c1Point = equivalentC1(sec.s, pointLoad(L, 50e3, L / 2));
    EXPECT_NEAR(c1Udl, 1.13, 0.015 * 1.13) << sec.name;
    EXPECT_GE(c1Point, 1.35 * 0.985) << sec.name;
    EXPECT_LE(c1Point, 1.37 * 1.015) << sec.name;
    // The same from the M_cr of the segment itself, against the closed form.
    EXPECT_NEAR(criticalMoment(sec.s, udl(L, 20)).mcr / mcrUniform(sec.s, L), c1Udl, 1e-4);
}

TEST_P(MomentGradient, LoadsAboveTheShearCentreLowerMcrAndBelowRaiseIt)
{
    const auto &[sec, L] = GetParam();
    for (const auto &make : {+[](double L, double zg) { return udl(L, 20, zg); },
                             +[](double L, double zg) { return pointLoad(L, 50e3, L / 2, zg); }}) {
        const double centre = criticalMoment(sec.s, make(L, 0)).mcr;
        const double top = criticalMoment(sec.s, make(L, sec.h / 2)).mcr;
        const double bottom = criticalMoment(sec.s, make(L, -sec.h / 2)).mcr;
        EXPECT_LT(top, 0.97 * centre) << sec.name;
        EXPECT_GT(bottom, 1.03 * centre) << sec.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, MomentGradient,
                         testing::Values(GradientCase{kIpe300, 5000}, GradientCase{kIpe450, 8000},
                                         GradientCase{kHea300, 6000}),
                         [](const auto &info) {
                             return info.param.section.name + "_" + std::to_string(int(info.param.length));
                         });

// The three-factor formula with C1, C2 tabulated for fork supports (k = 1) in ENV 1993-1-1
// Annex F, Table F.1.2: distributed load 1.132 / 0.459, mid-span point load 1.365 / 0.553:
// M_cr = C1 π² E Iz / L² [√(Iw/Iz + L² G It / (π² E Iz) + (C2 zg)²) − C2 zg]. An
// approximation (constant C1, C2 over all κ), so a few per cent are allowed.
double threeFactor(const LtbSection &s, double L, double c1, double c2, double zg)
{
    const double pi2 = std::numbers::pi * std::numbers::pi;
    const double a = c2 * zg;
    return c1 * pi2 * s.E * s.Iz / (L * L) *
           (std::sqrt(s.Iw / s.Iz + L * L * s.G * s.It / (pi2 * s.E * s.Iz) + a * a) - a) / 1000;
}

TEST(LoadHeight, AgreesWithTheThreeFactorFormulaOnTheFlanges)
{
    for (const NamedSection &sec : {kIpe300, kIpe450, kHea300})
        for (double L : {1500.0, 4000.0, 8000.0, 20000.0})
            for (double zg : {sec.h / 2, -sec.h / 2}) {
                const double fe1 = criticalMoment(sec.s, udl(L, 10, zg)).mcr;
                EXPECT_NEAR(fe1 / threeFactor(sec.s, L, 1.132, 0.459, zg), 1, 0.025) << sec.name << L << zg;
                const double fe2 = criticalMoment(sec.s, pointLoad(L, 10e3, L / 2, zg)).mcr;
                EXPECT_NEAR(fe2 / threeFactor(sec.s, L, 1.365, 0.553, zg), 1, 0.025) << sec.name << L << zg;
            }
}

TEST(LoadHeight, BothHeightsFromOneAnalysisMatchTwoSeparateOnes)
{
    // The analysis at the centroid starts from the buckled shape at the load's height; it
    // must land on the same eigenvalue as one started cold, also where the two lie far apart
    // (a long, slender span loaded on a flange) and where the loads pull upwards.
    for (double L : {1500.0, 6000.0, 20000.0})
        for (double zg : {150.0, -150.0})
            for (const LtbSegment &s : {udl(L, 20, zg), udl(L, -20, zg), pointLoad(L, 40e3, 0.3 * L, zg)}) {
                const CriticalMoments both = criticalMoments(kIpe300.s, s);
                LtbSegment centred = s;
                centred.zg = 0;
                EXPECT_NEAR(both.atLoadLevel.mcr / criticalMoment(kIpe300.s, s).mcr, 1, 1e-9)
                    << L << " " << zg;
                EXPECT_NEAR(both.atCentroid.mcr / criticalMoment(kIpe300.s, centred).mcr, 1, 1e-9)
                    << L << " " << zg;
            }
}

TEST(LoadHeight, DependsOnTheLoadsDirectionNotOnTheMomentsSign)
{
    const double L = 6000, zg = 150;
    const double down = criticalMoment(kIpe300.s, udl(L, 20, zg)).mcr;
    // Upward loads on the top flange pull it away from the shear centre: stabilising.
    const double up = criticalMoment(kIpe300.s, udl(L, -20, zg)).mcr;
    EXPECT_GT(up, 1.1 * criticalMoment(kIpe300.s, udl(L, 20, 0)).mcr);
    // Turned upside down (upward loads below the shear centre) it is the same problem.
    EXPECT_NEAR(criticalMoment(kIpe300.s, udl(L, -20, -zg)).mcr / down, 1, 1e-9);
    EXPECT_NEAR(criticalMoment(kIpe300.s, udl(L, 20, -zg)).mcr / up, 1, 1e-9);
}

TEST(LinearMoment, ZeroAtOneEndGivesTheTabulatedC1)
{
    // ψ = 0: tabulated C1 are 1.77 (NCCI SN003) and 1.879 (ENV 1993-1-1 Table F.1.1), the
    // exact value rising with κ = (π/L) √(E Iw / (G It)) between them. ψ = −1 is far above.
    double previous = 0;
    for (double L : {20000.0, 8000.0, 4000.0, 1500.0}) { // κ from 0.2 to 2.7
        const double c1 = equivalentC1(kIpe300.s, linear(L, 100e3, 0));
        EXPECT_GE(c1, 1.77) << L;
        EXPECT_LE(c1, 1.879) << L;
        EXPECT_GT(c1, previous) << L;
        previous = c1;
    }
    EXPECT_GT(equivalentC1(kIpe300.s, linear(5000, 100e3, -100e3)), 2.5);
}

TEST(PointLoads, OffNodeLoadsConvergeFromAbove)
{
    // With M integrated exactly (piecewise, split at the kink under the load) the elements are
    // a Ritz method on nested meshes: the eigenvalue falls monotonically towards the exact one.
    // An inexact integration across the kink breaks that order.
    const double L = 7000;
    for (double a : {0.37 * L, 0.81 * L}) {
        const LtbSegment s = pointLoad(L, 40e3, a, 150);
        double previous = INFINITY;
        for (int ne : {8, 16, 32, 64}) {
            const double factor = criticalMoment(kIpe300.s, s, ne).factor;
            EXPECT_LE(factor, previous) << a << " " << ne;
            previous = factor;
        }
        EXPECT_NEAR(criticalMoment(kIpe300.s, s).factor / previous, 1, 1e-4) << a;
    }
    // Two loads, the diagram's peak between samples is found.
    LtbSegment two;
    two.length = L;
    two.pointLoads = {{2000, 30e3}, {5000, 30e3}};
    two.moment = [](double x) { return (x < 2000 ? 30e3 * x : x < 5000 ? 60e6 : 30e3 * (7000 - x)) / 1000; };
    const CriticalMoment r = criticalMoment(kIpe300.s, two);
    EXPECT_NEAR(r.mMax, 60e3, 1e-6);
    EXPECT_GT(r.mcr, mcrUniform(kIpe300.s, L));
}

TEST(MaxMoment, PeakOfAParabolaBetweenSamplesIsExact)
{
    // A distributed load with unequal end moments peaks off any grid point.
    LtbSegment s = udl(5000, 20);
    s.moment = [](double x) {
        return (20 * x * (5000 - x) / 2 - 30e6 * (1 - x / 5000) - 5e6 * x / 5000) / 1000;
    };
    const double x0 = 2500 + (30e6 - 5e6) / (20.0 * 5000); // where the shear is zero
    const CriticalMoment r = criticalMoment(kIpe300.s, s, 7);
    EXPECT_NEAR(r.xMax, x0, 1e-6);
    EXPECT_NEAR(r.mMax, s.moment(x0), 1e-9 * r.mMax);
}

TEST(CriticalMomentErrors, RefusesWhatHasNoMeaning)
{
    LtbSegment s = udl(5000, 20);
    EXPECT_THROW(criticalMoment(kIpe300.s, s, 0), std::invalid_argument);
    LtbSection noTorsion = kIpe300.s;
    noTorsion.It = 0;
    EXPECT_THROW(criticalMoment(noTorsion, s), std::invalid_argument);
    s.length = 0;
    EXPECT_THROW(criticalMoment(kIpe300.s, s), std::invalid_argument);
    s = udl(5000, 20);
    s.moment = nullptr;
    EXPECT_THROW(criticalMoment(kIpe300.s, s), std::invalid_argument);
    s.moment = [](double x) { return x > 100 ? NAN : 1.0; };
    EXPECT_THROW(criticalMoment(kIpe300.s, s), std::invalid_argument);
}

TEST(CriticalMoment, NoMomentDoesNotBuckle)
{
    const CriticalMoment r = criticalMoment(kIpe300.s, linear(5000, 0, 0));
    EXPECT_FALSE(r.buckles);
    EXPECT_EQ(r.mcr, 0);
}

} // namespace
} // namespace kurvex::design
