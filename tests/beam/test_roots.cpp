// SPDX-License-Identifier: MIT
// The polynomial tools behind the extrema: the bounds that let a piece be skipped must hold
// every value a piece can take, and the root search must keep roots that crowd an end or
// each other, where a loose bound would wrongly skip them.
#include "beam/Roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace kurvex::beam {
namespace {

// c of (t - r1)(t - r2)... * scale, lowest power first.
std::vector<double> fromRoots(const std::vector<double> &roots, double scale)
{
    std::vector<double> c{scale};
    for (double r : roots) {
        std::vector<double> next(c.size() + 1, 0.0);
        for (std::size_t i = 0; i < c.size(); ++i) {
            next[i + 1] += c[i];
            next[i] -= r * c[i];
        }
        c = next;
    }
    return c;
}

TEST(BernsteinBounds, HoldEveryValueOfRandomPolynomials)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int n = 0; n < 3000; ++n) {
        const int degree = n % 6;
        const double h = std::pow(10.0, 4 * unit(rng) + 2);
        double c[6] = {};
        for (int i = 0; i <= degree; ++i)
            c[i] = unit(rng) * std::pow(10.0, 3 * unit(rng)) / std::pow(h, i);
        const Bounds b = bernsteinBounds(c, degree, h);
        ASSERT_LE(b.lo, b.hi);
        for (int k = 0; k <= 400; ++k) {
            const double t = h * k / 400;
            const double v = polyAt(c, degree, t);
            ASSERT_GE(v, b.lo) << "degree " << degree << " at t = " << t;
            ASSERT_LE(v, b.hi) << "degree " << degree << " at t = " << t;
        }
    }
}

TEST(BernsteinBounds, AreTightForAMonotoneLine)
{
    // A line's Bernstein coefficients are its end values.
    const double c[2] = {-3, 0.5};
    const Bounds b = bernsteinBounds(c, 1, 10);
    EXPECT_NEAR(b.lo, -3, 1e-12);
    EXPECT_NEAR(b.hi, 2, 1e-12);
}

struct RootCase {
    const char *name;
    std::vector<double> roots; // of the polynomial
    double h;
    std::vector<double> crossings; // the simple roots inside (0, h): each must be found
    bool simple = true;            // no multiple root, so nothing else may be found
};

class SignChangeRoots : public testing::TestWithParam<RootCase> {};

TEST_P(SignChangeRoots, FindsEveryCrossingAndNothingElse)
{
    const RootCase &rc = GetParam();
    for (double scale : {1.0, -2.5e-7, 3e9}) {
        SCOPED_TRACE(scale);
        const std::vector<double> c = fromRoots(rc.roots, scale);
        double out[5];
        const int count = signChangeRoots(c.data(), int(c.size()) - 1, 0, rc.h, out);
        const auto nearest = [&](double x, const double *from, std::size_t n) {
            double d = INFINITY;
            for (std::size_t i = 0; i < n; ++i)
                d = std::min(d, std::abs(from[i] - x));
            return d;
        };
        for (double r : rc.crossings)
            EXPECT_LE(nearest(r, out, std::size_t(count)), 1e-9 * rc.h) << "missed " << r;
        // A double root may show as a touch, an exact zero or two crossings within rounding;
        // anything else is no root at all.
        for (int i = 0; i < count; ++i) {
            EXPECT_LE(nearest(out[i], rc.roots.data(), rc.roots.size()), 1e-5 * rc.h) << "found " << out[i];
            EXPECT_TRUE(i == 0 || out[i] >= out[i - 1]);
        }
        if (rc.simple) {
            EXPECT_EQ(count, int(rc.crossings.size()));
        }
    }
}

const double h = 1000;
INSTANTIATE_TEST_SUITE_P(
    Crowded, SignChangeRoots,
    testing::Values(RootCase{"NearTheStart", {1e-6, 2000, -500, 3000}, h, {1e-6}},
                    RootCase{"NearTheEnd", {h - 1e-6, -1, -2, -3}, h, {h - 1e-6}},
                    RootCase{"TwoCloseTogether", {500, 500.001, 1500, -700}, h, {500, 500.001}},
                    RootCase{"DoubleRootTouchesOnly", {400, 400, 2000}, h, {}, false},
                    RootCase{"AllOutside", {-1, 1001, 5000, -300}, h, {}},
                    RootCase{"OneOfEachKind", {100, 250, 250, 900, 1200}, h, {100, 900}, false},
                    RootCase{"QuinticFiveInside", {100, 300, 500, 700, 900}, h, {100, 300, 500, 700, 900}}),
    [](const testing::TestParamInfo<RootCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace kurvex::beam
