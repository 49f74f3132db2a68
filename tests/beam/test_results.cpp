// SPDX-License-Identifier: MIT
// The signs of moment loads and clamp moments, and how a solution is read: sides of a
// jump, the ends, many x at once and the diagram lines.
#include "beam/Beam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kurvex::beam {
namespace {

constexpr double E = 210000, I = 8.356e7, EI = E * I, L = 5000;

// Free body of a simple beam under one clockwise couple M0 at a: the reactions form the
// opposite couple, R_A = -M0/L and R_B = M0/L, and M jumps by +M0 at a.
TEST(MomentLoad, ClockwiseCoupleOnSimpleBeam)
{
    for (double a : {0.0, 1250.0, 2500.0, L}) {
        SCOPED_TRACE(a);
        const double M0 = 12000; // Nm
        Beam b{L,  E,
               I,  {{0, SupportType::Pin, 0}, {L, SupportType::Pin, 0}},
               {}, {{LoadType::Moment, a, 0, M0, 0}}};
        const Solution s = solve(b);
        const double RA = s.reactions()[0].R, RB = s.reactions()[1].R;
        EXPECT_NEAR(RA, -M0 * 1000 / L, 1e-12 * M0);
        EXPECT_NEAR(RA + RB, 0, 1e-12 * M0);
        // Clockwise moments about x = 0: the couple, and RB upwards at L turning anticlockwise.
        EXPECT_NEAR(M0 * 1000 - RB * L, 0, 1e-9 * M0);
        if (a > 0 && a < L) {
            EXPECT_NEAR(s.right(a).M - s.left(a).M, M0, 1e-12 * M0);
        }
        EXPECT_NEAR(s.at(0).M, a == 0 ? M0 : 0, 1e-12 * M0);
        EXPECT_NEAR(s.at(L).M, a == L ? -M0 : 0, 1e-12 * M0);
    }
}

// A clockwise couple at the free end of a cantilever clamped at x = 0 bends it down: the
// clamp answers anticlockwise and M = -M0 all along.
TEST(MomentLoad, ClockwiseCoupleOnCantileverTip)
{
    const double M0 = 8000;
    Beam b{L, E, I, {{0, SupportType::Fixed, 0}}, {}, {{LoadType::Moment, L, 0, M0, 0}}};
    const Solution s = solve(b);
    EXPECT_NEAR(s.reactions()[0].M, -M0, 1e-12 * M0);
    EXPECT_NEAR(s.reactions()[0].R, 0, 1e-12 * M0);
    EXPECT_NEAR(s.at(L / 3).M, -M0, 1e-12 * M0);
    EXPECT_NEAR(s.at(L).w, M0 * 1000 * L * L / (2 * EI), 1e-12 * M0 * 1000 * L * L / (2 * EI));
    EXPECT_NEAR(s.at(L).theta, M0 * 1000 * L / EI, 1e-12 * M0 * 1000 * L / EI);
}

// A couple at a hinge turns the part right of it; the left side still carries no moment.
TEST(MomentLoad, AtAHingeActsOnTheRightPart)
{
    Beam b{L,      E,
           I,      {{0, SupportType::Fixed, 0}, {L, SupportType::Pin, 0}},
           {2000}, {{LoadType::Moment, 2000, 0, 500, 0}}};
    const Solution s = solve(b);
    EXPECT_NEAR(s.left(2000).M, 0, 1e-9);
    EXPECT_NEAR(s.right(2000).M, 500, 1e-9);
    EXPECT_NEAR(s.reactions()[1].R, 500 * 1000 / 3000.0, 1e-9);
}

class ReadingASolution : public testing::Test {
protected:
    // A point load, a moment and a partial udl on a beam with an overhang.
    Beam beam{L,
              E,
              I,
              {{0, SupportType::Pin, 0}, {4000, SupportType::Pin, 0}},
              {},
              {{LoadType::Point, 1500, 0, 10000, 0},
               {LoadType::Moment, 3000, 0, 4000, 0},
               {LoadType::Udl, 2000, L, 3000, 0}}};
    Solution s = solve(beam);
};

TEST_F(ReadingASolution, SidesOfAJumpAndTheEnds)
{
    EXPECT_NEAR(s.left(1500).V - s.right(1500).V, 10000, 1e-8);
    EXPECT_EQ(s.at(1500).V, s.right(1500).V);
    EXPECT_EQ(s.at(L).V, s.left(L).V);
    EXPECT_EQ(s.left(0).V, 0);
    EXPECT_EQ(s.left(0).M, 0);
    EXPECT_EQ(s.right(L).V, 0);
    EXPECT_EQ(s.right(L).w, s.left(L).w);
    EXPECT_THROW(s.at(-1), BeamError);
    EXPECT_THROW(s.at(L + 1e-9), BeamError);
    EXPECT_THROW(s.left(std::nan("")), BeamError);
}

TEST_F(ReadingASolution, EvalMatchesAt)
{
    const std::vector<double> xs = {0, 1499.9, 1500, 3000, 4000, L};
    std::vector<Values> out(xs.size());
    s.eval(xs, out);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const Values v = s.at(xs[i]);
        EXPECT_EQ(out[i].V, v.V);
        EXPECT_EQ(out[i].M, v.M);
        EXPECT_EQ(out[i].theta, v.theta);
        EXPECT_EQ(out[i].w, v.w);
    }
    std::vector<Values> tooShort(2);
    EXPECT_THROW(s.eval(xs, tooShort), BeamError);
}

TEST_F(ReadingASolution, DiagramHasEvenPointsBothSidesOfJumpsAndExtrema)
{
    const auto lines = s.diagram(11);
    ASSERT_TRUE(std::is_sorted(lines.begin(), lines.end(),
                               [](const auto &a, const auto &b) { return a.first < b.first; }));
    const auto count = [&](double x) {
        return std::count_if(lines.begin(), lines.end(), [&](const auto &p) { return p.first == x; });
    };
    for (int i = 0; i <= 10; ++i)
        EXPECT_GE(count(L * i / 10), 1) << i;
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(count(L), 1);
    for (double x : {1500.0, 2000.0, 3000.0, 4000.0})
        EXPECT_EQ(count(x), 2) << x;
    for (const Extremum &e : {s.mMax(), s.mMin(), s.wMax(), s.wMin(), s.vAbsMax()})
        EXPECT_GE(count(e.x), 1) << e.x;
    // Left value first at a jump.
    const auto at1500 =
        std::find_if(lines.begin(), lines.end(), [](const auto &p) { return p.first == 1500; });
    EXPECT_EQ(at1500->second.V, s.left(1500).V);
    EXPECT_EQ((at1500 + 1)->second.V, s.right(1500).V);
}

TEST_F(ReadingASolution, SpansAndBreakpoints)
{
    EXPECT_EQ(s.breakpoints(), (std::vector<double>{0, 1500, 2000, 3000, 4000, L}));
    ASSERT_EQ(s.spans().size(), 2u);
    EXPECT_EQ(s.spans()[0].x1, 0);
    EXPECT_EQ(s.spans()[0].x2, 4000);
    EXPECT_FALSE(s.spans()[0].overhang);
    EXPECT_EQ(s.spans()[1].x1, 4000);
    EXPECT_EQ(s.spans()[1].x2, L);
    EXPECT_TRUE(s.spans()[1].overhang);
    EXPECT_EQ(s.spans()[1].wAbsMax.x, L);
}

} // namespace
} // namespace kurvex::beam
