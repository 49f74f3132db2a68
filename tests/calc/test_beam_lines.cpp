// SPDX-License-Identifier: MIT
#include "calc/BeamLines.h"

#include "calc/Profil.h"
#include "calc/Shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace kurvex {
namespace {

struct LineCase {
    const char *name;
    int loadCase;
    double L, F, q, E, I;
};

std::string lineCaseName(const testing::TestParamInfo<LineCase> &info)
{
    return info.param.name;
}

BeamLoad loadOf(const LineCase &c)
{
    return {c.loadCase, c.L, c.F, c.q, c.E, c.I};
}

// Seeds from the record's defaults, a steel IPE-sized beam and awkward numbers.
const LineCase kLineCases[] = {
    {"Case1Defaults", 1, 1000, 100, 50, 25000, 737298},  {"Case2Defaults", 2, 1000, 100, 50, 25000, 737298},
    {"Case3Defaults", 3, 1000, 100, 50, 25000, 737298},  {"Case4Defaults", 4, 1000, 100, 50, 25000, 737298},
    {"Case1Steel", 1, 4500, 12000, 0, 210000, 19430000}, {"Case2Steel", 2, 6000, 0, 8500, 210000, 83560000},
    {"Case3Odd", 3, 733.3, 37.7, 11, 69000, 12345.6},    {"Case4Odd", 4, 2718.28, 3, 314.159, 11000, 8.3e6},
};

class BeamLines : public testing::TestWithParam<LineCase> {};

// The largest |M| and w of the lines are the window's moment and deflection.
TEST_P(BeamLines, MaximaAreTheLoadCaseResults)
{
    const LineCase &c = GetParam();
    profil p;
    p.laenge = c.L;
    p.punktlast = c.F;
    p.streckenlast = c.q;
    p.emodul = c.E;
    p.traegheitsmoment = c.I;
    (p.*kLoadCases[static_cast<std::size_t>(c.loadCase - 1)].operation)();

    const BeamLoad load = loadOf(c);
    double maxM = 0, maxW = 0;
    for (const BeamPoint &pt : beamLines(load, 1001)) {
        maxM = std::max(maxM, std::abs(pt.M));
        maxW = std::max(maxW, pt.w);
    }
    EXPECT_NEAR(maxM, p.biegemoment, 1e-12 * p.biegemoment);
    EXPECT_NEAR(maxW, p.durchbiegung, 1e-12 * p.durchbiegung);
    // ...and they sit where the lines say.
    EXPECT_NEAR(std::abs(beamAt(load, maxMomentAt(load)).M), p.biegemoment, 1e-12 * p.biegemoment);
    EXPECT_NEAR(beamAt(load, maxDeflectionAt(load)).w, p.durchbiegung, 1e-12 * p.durchbiegung);
}

double simpson(const std::function<double(double)> &f, double a, double b, int n)
{
    const double h = (b - a) / n;
    double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i)
        sum += f(a + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

// The deflection at any point equals the work of M against the moment of a unit load
// there, integrated numerically: an independent route from M to w.
TEST_P(BeamLines, DeflectionIsTheIntegralOfMOverEI)
{
    const LineCase &c = GetParam();
    const BeamLoad load = loadOf(c);
    const double L = c.L;
    for (double at : {0.0, 0.2, 0.5, 0.77}) {
        const double a = at * L;
        // Moment (Nmm) of a unit downward load at a, sagging positive.
        std::function<double(double)> unit;
        if (c.loadCase <= 2)
            unit = [=](double x) { return x <= a ? x * (L - a) / L : a * (L - x) / L; };
        else
            unit = [=](double x) { return x <= a ? 0.0 : -(x - a); };
        const auto integrand = [&](double x) { return beamAt(load, x).M * 1000 * unit(x) / (c.E * c.I); };
        // Split at the kinks so Simpson sees smooth pieces.
        double w = 0;
        double from = 0;
        for (double kink : {std::min(a, 0.5 * L), std::max(a, 0.5 * L), L}) {
            if (kink > from)
                w += simpson(integrand, from, kink, 2000);
            from = std::max(from, kink);
        }
        EXPECT_NEAR(beamAt(load, a).w, w, 1e-9 * std::max(1.0, std::abs(w))) << "x = " << a;
    }
}

// Shear is the slope of the moment (M in Nm, x in mm), away from the point load.
TEST_P(BeamLines, ShearIsTheSlopeOfTheMoment)
{
    const LineCase &c = GetParam();
    const BeamLoad load = loadOf(c);
    for (double at : {0.1, 0.3, 0.7, 0.9}) {
        const double x = at * c.L, dx = 1e-4 * c.L;
        const double slope = (beamAt(load, x + dx).M - beamAt(load, x - dx).M) * 1000 / (2 * dx);
        EXPECT_NEAR(beamAt(load, x).V, slope, 1e-6 * std::max(1.0, std::abs(slope))) << "x = " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BeamLines, testing::ValuesIn(kLineCases), lineCaseName);

TEST(BeamLinesSupports, EndsOfTheBeam)
{
    BeamLoad load;
    for (int c = 1; c <= 4; ++c) {
        load.loadCase = c;
        const auto line = beamLines(load, 101);
        ASSERT_EQ(line.size(), 101u);
        EXPECT_EQ(line.front().x, 0.0);
        EXPECT_EQ(line.back().x, load.L);
        if (c <= 2) { // no deflection and no moment over the supports
            EXPECT_EQ(line.front().w, 0.0);
            EXPECT_NEAR(line.back().w, 0.0, 1e-15);
            EXPECT_EQ(line.front().M, 0.0);
            EXPECT_NEAR(line.back().M, 0.0, 1e-12);
        } else { // no moment at the free end, no deflection at the clamp
            EXPECT_EQ(line.front().M, 0.0);
            EXPECT_NEAR(line.back().w, 0.0, 1e-12);
        }
    }
    load.loadCase = 5;
    EXPECT_THROW(beamAt(load, 0), std::invalid_argument);
    load.loadCase = 1;
    EXPECT_THROW(beamLines(load, 1), std::invalid_argument);
}

} // namespace
} // namespace kurvex
