// SPDX-License-Identifier: MIT
#include "calc/Profil.h"
#include "calc/Shapes.h"

#include "platform/FloatErrors.h"

#include "ProfilRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <ostream>
#include <random>
#include <string>

namespace kurvex {
namespace {

using test::sameRecord;

// The four results in the order a load case computes them.
constexpr const auto &kResult = kBeamResults;
constexpr std::array<const char *, 4> kResultName{"durchbiegung", "biegemoment", "spannung", "dehnung"};

void (profil::*loadCase(int caseNo))()
{
    return kLoadCases.at(static_cast<std::size_t>(caseNo - 1)).operation;
}

std::array<double, 4> results(const profil &p)
{
    return {p.*kResult[0], p.*kResult[1], p.*kResult[2], p.*kResult[3]};
}

std::array<double, 4> run(int caseNo, profil p)
{
    (p.*loadCase(caseNo))();
    return results(p);
}

std::string caseName(int caseNo)
{
    return "Case" + std::to_string(caseNo);
}

// ---------------------------------------------------------------- the record's initial values

struct InitialRow {
    int caseNo;
    std::array<double, 4> expected; // six significant digits
};

void PrintTo(const InitialRow &row, std::ostream *os)
{
    *os << caseName(row.caseNo);
}

class LastfallAtInitialValues : public testing::TestWithParam<InitialRow> {};

TEST_P(LastfallAtInitialValues, GivesTheTabulatedResultsAndWritesNothingElse)
{
    const InitialRow &row = GetParam();
    const profil before;
    profil p;
    (p.*loadCase(row.caseNo))();
    for (std::size_t i = 0; i < 4; ++i) {
        const double t = row.expected[i];
        // Half a unit in the sixth significant digit.
        const double tol = 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(t))) - 5);
        EXPECT_NEAR(p.*kResult[i], t, tol) << kResultName[i];
    }
    EXPECT_TRUE(sameRecord(before, p, kResult));
}

INSTANTIATE_TEST_SUITE_P(Table, LastfallAtInitialValues,
                         testing::Values(InitialRow{1, {0.113025, 25, 0.778089, 0.00311236}},
                                         InitialRow{2, {0.0353204, 6.25, 0.194522, 0.000778089}},
                                         InitialRow{3, {1.80840, 100, 3.11236, 0.0124494}},
                                         InitialRow{4, {0.339076, 25, 0.778089, 0.00311236}}),
                         [](const testing::TestParamInfo<InitialRow> &info) {
                             return caseName(info.param.caseNo);
                         });

// ---------------------------------------------------------------- properties of each case

class LastfallCase : public testing::TestWithParam<int> {
protected:
    int caseNo() const { return GetParam(); }
    bool pointLoad() const { return caseNo() == 1 || caseNo() == 3; }
};

TEST_P(LastfallCase, ZeroSpanGivesZeroResults)
{
    profil p;
    p.durchbiegung = p.biegemoment = p.spannung = p.dehnung = 9;
    p.laenge = 0;
    const auto r = run(caseNo(), p);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(r[i], 0.0) << kResultName[i];
}

// A case reads its own load only, and nothing of the section but I and W.
TEST_P(LastfallCase, IgnoresTheOtherLoadAndTheSectionDimensions)
{
    profil p;
    const auto expected = run(caseNo(), p);
    if (pointLoad())
        p.streckenlast = 12345;
    else
        p.punktlast = 12345;
    p.breite1 = p.breite2 = p.hoehe1 = p.hoehe2 = 3;
    p.staerke1 = p.staerke2 = p.durchmesser1 = p.durchmesser2 = 3;
    p.dichte = p.flaeche = p.masse = 3;
    p.praezision = 9;
    EXPECT_EQ(run(caseNo(), p), expected);
}

TEST_P(LastfallCase, DoublingTheSpanScalesDeflectionAndMoment)
{
    profil p;
    const auto once = run(caseNo(), p);
    p.laenge *= 2;
    const auto twice = run(caseNo(), p);
    const double deflection = pointLoad() ? 8 : 16;
    const double moment = pointLoad() ? 2 : 4;
    EXPECT_DOUBLE_EQ(twice[0], deflection * once[0]);
    EXPECT_DOUBLE_EQ(twice[1], moment * once[1]);
    EXPECT_DOUBLE_EQ(twice[2], moment * once[2]);
    EXPECT_DOUBLE_EQ(twice[3], moment * once[3]);
}

// The familiar closed forms, evaluated here in long double, for random but seeded inputs.
TEST_P(LastfallCase, MatchesTheClosedForms)
{
    std::mt19937_64 rng(0x6b75727665780000ULL + static_cast<unsigned>(caseNo()));
    const auto logUniform = [&](double lo, double hi) {
        std::uniform_real_distribution<double> u(std::log10(lo), std::log10(hi));
        return std::pow(10.0, u(rng));
    };
    for (int k = 0; k < 50; ++k) {
        profil p;
        p.laenge = logUniform(1, 1e5);
        p.punktlast = logUniform(1e-2, 1e6);
        p.streckenlast = logUniform(1e-2, 1e6);
        p.emodul = logUniform(1e2, 1e6);
        p.traegheitsmoment = logUniform(1, 1e9);
        p.widerstandsmoment = logUniform(1, 1e7);
        const long double L = p.laenge, F = p.punktlast, q = p.streckenlast, E = p.emodul,
                          I = p.traegheitsmoment, W = p.widerstandsmoment;
        long double f = 0, M = 0; // mm and N mm
        switch (caseNo()) {
        case 1:
            f = F * L * L * L / (48 * E * I), M = F * L / 4;
            break;
        case 2:
            f = 5 * (q / 1000) * L * L * L * L / (384 * E * I), M = (q / 1000) * L * L / 8;
            break;
        case 3:
            f = F * L * L * L / (3 * E * I), M = F * L;
            break;
        case 4:
            f = (q / 1000) * L * L * L * L / (8 * E * I), M = (q / 1000) * L * L / 2;
            break;
        }
        const long double sigma = M / W;
        const std::array<long double, 4> expected{f, M / 1000, sigma, sigma / E * 100};
        const auto r = run(caseNo(), p);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_LE(std::fabs(r[i] - expected[i]), 1e-15L * std::fabs(expected[i]))
                << kResultName[i] << " L=" << p.laenge << " F=" << p.punktlast << " q=" << p.streckenlast
                << " E=" << p.emodul << " I=" << p.traegheitsmoment << " W=" << p.widerstandsmoment;
    }
}

// A stress of 250 MPa in a material of 25000 MPa is a strain of 1 percent.
TEST_P(LastfallCase, StrainIsStressOverModulusInPercent)
{
    profil p;
    p.widerstandsmoment = 1000;
    // Moment 250 Nm in every case: F L / 4, q L^2 / 8, F L, q L^2 / 2 with L = 1 m.
    p.punktlast = caseNo() == 1 ? 1000 : 250;
    p.streckenlast = caseNo() == 2 ? 2000 : 500;
    const auto r = run(caseNo(), p);
    EXPECT_DOUBLE_EQ(r[1], 250);
    EXPECT_DOUBLE_EQ(r[2], 250);
    EXPECT_DOUBLE_EQ(r[3], 1);
}

// Intermediate values have the extended range: F L^3 = 1e313 is no fault when the
// deflection itself fits into a double.
TEST_P(LastfallCase, IntermediatesBeyondTheDoubleRangeDoNotFault)
{
    profil p;
    p.laenge = 1e5;
    p.punktlast = p.streckenlast = 1e298;
    p.emodul = 1e10;
    std::array<double, 4> r{};
    EXPECT_NO_THROW(r = run(caseNo(), p));
    const long double L = 1e5L, load = 1e298L, EI = 1e10L * 737298;
    const long double f = caseNo() == 1   ? load * L * L * L / (48 * EI)
                          : caseNo() == 2 ? 5 * (load / 1000) * L * L * L * L / (384 * EI)
                          : caseNo() == 3 ? load * L * L * L / (3 * EI)
                                          : (load / 1000) * L * L * L * L / (8 * EI);
    EXPECT_LE(std::fabs(r[0] - f), 1e-15L * f);
}

INSTANTIATE_TEST_SUITE_P(AllCases, LastfallCase, testing::Range(1, 5),
                         [](const testing::TestParamInfo<int> &info) { return caseName(info.param); });

// ---------------------------------------------------------------- faults

enum class Fault { ZeroDivide, InvalidOp, Overflow };

struct FaultRow {
    std::string name;
    int caseNo;
    std::function<void(profil &)> setup;
    Fault fault;
    std::size_t updated; // how many of the four results are stored before the fault
};

void PrintTo(const FaultRow &row, std::ostream *os)
{
    *os << row.name;
}

class LastfallFault : public testing::TestWithParam<FaultRow> {};

TEST_P(LastfallFault, StopsAtTheFaultingStep)
{
    const FaultRow &row = GetParam();
    profil p;
    row.setup(p);
    const std::array<double, 4> previous{-1.5, -2.5, -3.5, -4.5};
    for (std::size_t i = 0; i < 4; ++i)
        p.*kResult[i] = previous[i];

    // What the results would be were the case run to its end without checks, for the steps
    // that do complete.
    const profil inputs = p;
    const long double L = inputs.laenge, E = inputs.emodul, I = inputs.traegheitsmoment;
    const long double F = inputs.punktlast, q = inputs.streckenlast;
    long double f = 0, M = 0;
    switch (row.caseNo) {
    case 1:
        f = F * L * L * L / (48 * E * I), M = F * L / 4000;
        break;
    case 2:
        f = 5 * (q / 1000) * L * L * L * L / (384 * E * I), M = q * L * L / 8e6L;
        break;
    case 3:
        f = F * L * L * L / (3 * E * I), M = F * L / 1000;
        break;
    case 4:
        f = (q / 1000) * L * L * L * L / (8 * E * I), M = q * L * L / 2e6L;
        break;
    }
    const long double sigma = M * 1000 / inputs.widerstandsmoment;
    const std::array<long double, 4> complete{f, M, sigma, sigma / E * 100};

    const auto op = loadCase(row.caseNo);
    switch (row.fault) {
    case Fault::ZeroDivide:
        EXPECT_THROW((p.*op)(), EZeroDivide);
        break;
    case Fault::InvalidOp:
        EXPECT_THROW((p.*op)(), EInvalidOp);
        break;
    case Fault::Overflow:
        EXPECT_THROW((p.*op)(), EOverflow);
        break;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kResultName[i]);
        if (i < row.updated)
            EXPECT_LE(std::fabs(p.*kResult[i] - complete[i]), 1e-14L * std::fabs(complete[i]))
                << "got " << p.*kResult[i];
        else
            EXPECT_EQ(p.*kResult[i], previous[i]) << "stored after the fault";
        EXPECT_TRUE(std::isfinite(p.*kResult[i]));
    }
    EXPECT_TRUE(sameRecord(inputs, p, kResult));
}

std::vector<FaultRow> faultRows()
{
    std::vector<FaultRow> rows;
    for (int c = 1; c <= 4; ++c) {
        const std::string n = caseName(c);
        // A non-zero load over a zero divisor, then zero over zero.
        rows.push_back({n + "_EmodulZero", c, [](profil &p) { p.emodul = 0; }, Fault::ZeroDivide, 0});
        rows.push_back(
            {n + "_InertiaZero", c, [](profil &p) { p.traegheitsmoment = 0; }, Fault::ZeroDivide, 0});
        rows.push_back(
            {n + "_ModulusZero", c, [](profil &p) { p.widerstandsmoment = 0; }, Fault::ZeroDivide, 2});
        rows.push_back({n + "_EmodulZeroSpanZero", c, [](profil &p) { p.emodul = 0, p.laenge = 0; },
                        Fault::InvalidOp, 0});
        rows.push_back({n + "_ModulusZeroLoadZero", c,
                        [](profil &p) { p.widerstandsmoment = 0, p.punktlast = 0, p.streckenlast = 0; },
                        Fault::InvalidOp, 2});
    }
    // Deflection 2e317.
    rows.push_back({"Case1_OverflowInDeflection", 1,
                    [](profil &p) { p.punktlast = 1e300, p.emodul = 1e-10, p.traegheitsmoment = 1; },
                    Fault::Overflow, 0});
    // q L^4 is 1e321 N mm^3 while E I is 1.8e10: both deflection and moment are too large.
    rows.push_back({"Case4_OverflowInDeflection", 4,
                    [](profil &p) { p.streckenlast = 1e308, p.laenge = 1e4; }, Fault::Overflow, 0});
    // Deflection 2.1e278 fits, moment 1e308 x 10 m / 4 = 2.5e308 does not.
    rows.push_back(
        {"Case1_OverflowInMoment", 1,
         [](profil &p) { p.punktlast = 1e308, p.laenge = 1e4, p.emodul = 1e20, p.traegheitsmoment = 1e20; },
         Fault::Overflow, 1});
    // Moment 1e306 Nm fits, 1e309 Nmm does not.
    rows.push_back(
        {"Case3_OverflowInMomentInNmm", 3, [](profil &p) { p.punktlast = 1e306; }, Fault::Overflow, 2});
    // 6250 Nmm over a denormal W.
    rows.push_back(
        {"Case2_OverflowInStress", 2, [](profil &p) { p.widerstandsmoment = 1e-310; }, Fault::Overflow, 2});
    // Stress 1e307 MPa fits, strain 1e307 / 1 x 100 does not.
    rows.push_back({"Case1_OverflowInStrain", 1,
                    [](profil &p) { p.emodul = 1, p.widerstandsmoment = 2.5e-303; }, Fault::Overflow, 3});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, LastfallFault, testing::ValuesIn(faultRows()),
                         [](const testing::TestParamInfo<FaultRow> &info) { return info.param.name; });

} // namespace
} // namespace kurvex
