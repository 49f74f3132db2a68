// SPDX-License-Identifier: MIT
// Beams that can move, and bad input: each an error with the message the front ends show.
#include "beam/Beam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kurvex::beam {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

Beam base()
{
    Beam b;
    b.L = 9000;
    b.E = 210000;
    b.I = 8.356e7;
    b.supports = {{0, SupportType::Pin, 0}, {9000, SupportType::Pin, 0}};
    b.loads = {{LoadType::Udl, 0, 9000, 5000, 0}};
    return b;
}

struct ErrorCase {
    const char *name;
    void (*change)(Beam &);
    const char *message;
};

std::string errorOf(const Beam &b)
{
    try {
        solve(b);
    } catch (const BeamError &e) {
        return e.what();
    }
    return "(no error)";
}

class Rejected : public testing::TestWithParam<ErrorCase> {};

TEST_P(Rejected, WithItsMessage)
{
    Beam b = base();
    GetParam().change(b);
    EXPECT_EQ(errorOf(b), GetParam().message);
}

const char *const kMoves = kMechanismMessage;

const ErrorCase kMechanisms[] = {
    {"NoSupports", [](Beam &b) { b.supports.clear(); }, kMoves},
    {"OnePinOnly",
     [](Beam &b) {
         b.supports = {{4000, SupportType::Pin, 0}};
     },
     kMoves},
    {"OneSpringOnly",
     [](Beam &b) {
         b.supports = {{4000, SupportType::Spring, 100}};
     },
     kMoves},
    {"CantileverWithHinge",
     [](Beam &b) {
         b.supports = {{0, SupportType::Fixed, 0}};
         b.hinges = {3000};
     },
     kMoves},
    {"TwoPinsWithHingeBetween", [](Beam &b) { b.hinges = {4500}; }, kMoves},
    {"ThreePinsTwoHingesInOneSpan",
     [](Beam &b) {
         b.supports.push_back({6000, SupportType::Pin, 0});
         b.hinges = {1000, 2000};
     },
     kMoves},
    {"SpringsWithHingeBetween",
     [](Beam &b) {
         b.supports = {{0, SupportType::Spring, 50}, {9000, SupportType::Spring, 50}};
         b.hinges = {4000};
     },
     kMoves},
    {"ClampsHoldHingedChainOnlyWithEnoughHelp",
     [](Beam &b) {
         // Each clamp holds its own part; the middle part hangs on two hinges plus a pin: held.
         // A second hinge on the right side frees the last part.
         b.supports = {{0, SupportType::Fixed, 0}, {4500, SupportType::Pin, 0}, {9000, SupportType::Pin, 0}};
         b.hinges = {3000, 6000, 7000};
     },
     kMoves},
};
INSTANTIATE_TEST_SUITE_P(Mechanisms, Rejected, testing::ValuesIn(kMechanisms),
                         [](const auto &info) { return std::string(info.param.name); });

const ErrorCase kBadInput[] = {
    {"ZeroLength", [](Beam &b) { b.L = 0; }, "the length L (0 mm) must be greater than zero"},
    {"NegativeLength", [](Beam &b) { b.L = -2.5; }, "the length L (-2.5 mm) must be greater than zero"},
    {"NanLength", [](Beam &b) { b.L = nan; }, "the length L (nan mm) must be greater than zero"},
    {"ZeroE", [](Beam &b) { b.E = 0; }, "EI (E = 0 MPa, I = 83560000 mm^4) must be greater than zero"},
    {"NegativeI", [](Beam &b) { b.I = -1; }, "EI (E = 210000 MPa, I = -1 mm^4) must be greater than zero"},
    {"InfiniteE", [](Beam &b) { b.E = inf; }, "EI (E = inf MPa, I = 83560000 mm^4) is not a finite number"},
    {"NegativeShearStiffness", [](Beam &b) { b.GAs = -1; },
     "GAs (-1 N) must be greater than zero, or zero for no shear deformation"},
    {"UdlBeyondLength",
     [](Beam &b) {
         b.loads.push_back({LoadType::Udl, 100, 12000, 1, 0});
     },
     "load 2 (udl): x2 (12000 mm) is beyond the beam's length (9000 mm)"},
    {"UdlReversed",
     [](Beam &b) {
         b.loads = {{LoadType::Udl, 500, 300, 1, 0}};
     },
     "load 1 (udl): x2 (300 mm) is not beyond x1 (500 mm)"},
    {"LinearEmpty",
     [](Beam &b) {
         b.loads = {{LoadType::Linear, 500, 500, 1, 2}};
     },
     "load 1 (linear): x2 (500 mm) is not beyond x1 (500 mm)"},
    {"PointBeforeStart",
     [](Beam &b) {
         b.loads = {{LoadType::Point, -5, 0, 1, 0}};
     },
     "load 1 (point): x (-5 mm) is before the beam's start (0 mm)"},
    {"MomentBeyondLength",
     [](Beam &b) {
         b.loads.push_back({LoadType::Moment, 9000.5, 0, 1, 0});
     },
     "load 2 (moment): x (9000.5 mm) is beyond the beam's length (9000 mm)"},
    {"PointForceNan",
     [](Beam &b) {
         b.loads = {{LoadType::Point, 10, 0, nan, 0}};
     },
     "load 1 (point): F (nan N) is not a finite number"},
    {"LinearQ2Infinite",
     [](Beam &b) {
         b.loads = {{LoadType::Linear, 0, 10, 1, -inf}};
     },
     "load 1 (linear): q2 (-inf N/m) is not a finite number"},
    {"UdlX1Nan",
     [](Beam &b) {
         b.loads = {{LoadType::Udl, nan, 10, 1, 0}};
     },
     "load 1 (udl): x1 (nan mm) is not a finite number"},
    {"MomentValueInfinite",
     [](Beam &b) {
         b.loads = {{LoadType::Moment, 10, 0, inf, 0}};
     },
     "load 1 (moment): M (inf Nm) is not a finite number"},
    {"TwoSupportsAtOneX",
     [](Beam &b) {
         b.supports = {{5000, SupportType::Pin, 0}, {0, SupportType::Pin, 0}, {5000, SupportType::Fixed, 0}};
     },
     "supports 1 and 3 are both at x = 5000 mm"},
    {"SpringWithoutStiffness",
     [](Beam &b) {
         b.supports[1] = {9000, SupportType::Spring, 0};
     },
     "support 2 (spring): K (0 N/mm) must be greater than zero"},
    {"SpringStiffnessNan",
     [](Beam &b) {
         b.supports[1] = {9000, SupportType::Spring, nan};
     },
     "support 2 (spring): K (nan N/mm) is not a finite number"},
    {"SupportBeyondLength", [](Beam &b) { b.supports[0].x = 9001; },
     "support 1 (pin): x (9001 mm) is beyond the beam's length (9000 mm)"},
    {"HingeAtStart", [](Beam &b) { b.hinges = {0}; }, "hinge 1 at x = 0 mm is at the beam's end"},
    {"HingeAtEnd", [](Beam &b) { b.hinges = {9000}; }, "hinge 1 at x = 9000 mm is at the beam's end"},
    {"HingeAtSupport",
     [](Beam &b) {
         b.supports.push_back({5000, SupportType::Pin, 0});
         b.hinges = {2000, 5000};
     },
     "hinge 2 at x = 5000 mm is at support 3"},
    {"TwoHingesAtOneX",
     [](Beam &b) {
         b.hinges = {100, 100};
     },
     "hinges 1 and 2 are both at x = 100 mm"},
    {"ShortestRoundTripNumbers",
     [](Beam &b) {
         b.loads = {{LoadType::Udl, 0.1, 0.1 + 0.2, 1, 0}, {LoadType::Udl, 0.3, 0.1, 1, 0}};
     },
     "load 2 (udl): x2 (0.1 mm) is not beyond x1 (0.3 mm)"},
    {"ResultBeyondRange",
     [](Beam &b) {
         b.loads = {{LoadType::Point, 4500, 0, 1e305, 0}};
     },
     "the result is beyond the range of a double"},
};
INSTANTIATE_TEST_SUITE_P(BadInput, Rejected, testing::ValuesIn(kBadInput),
                         [](const auto &info) { return std::string(info.param.name); });

// The held counterparts of the mechanisms above: one support or hinge makes the difference.
TEST(Held, OneChangeFromAMechanism)
{
    Beam gerber = base();
    gerber.supports = {{0, SupportType::Fixed, 0}, {9000, SupportType::Pin, 0}};
    gerber.hinges = {4500};
    EXPECT_NO_THROW(solve(gerber));

    Beam chain = base();
    chain.supports = {{0, SupportType::Fixed, 0}, {4500, SupportType::Pin, 0}, {9000, SupportType::Pin, 0}};
    chain.hinges = {3000, 6000};
    EXPECT_NO_THROW(solve(chain));

    Beam springs = base();
    springs.supports = {{0, SupportType::Spring, 50}, {9000, SupportType::Spring, 50}};
    EXPECT_NO_THROW(solve(springs));
}

} // namespace
} // namespace kurvex::beam
