// SPDX-License-Identifier: MIT
#include "calc/Profil.h"
#include "calc/Shapes.h"

#include "platform/FloatErrors.h"

#include "ProfilRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace kurvex {
namespace {

using Op = SectionOperation;
using Member = double profil::*;
using test::kProfilDoubles;
using test::sameRecord;

constexpr std::array<const char *, 4> kQuantity{"area", "mass", "I", "W"};

const ShapeRow &shape(int no)
{
    const ShapeRow *row = shapeByNumber(no);
    if (!row)
        throw std::out_of_range("no shape " + std::to_string(no));
    return *row;
}

std::string shapeName(int no)
{
    return (no < 10 ? "Shape0" : "Shape") + std::to_string(no) + "_" + shape(no).suffix;
}

// A value shown to four decimals: the rounding of the window, done independently here.
long long fourDecimals(double v)
{
    return std::llround(static_cast<long double>(v) * 10000.0L);
}

// ---------------------------------------------------------------- record

TEST(ProfilRecord, NewRecordHoldsTheDefaults)
{
    // In the order of kProfilDoubles: E, I, W, mass, B, b, H, h, s, t, L, density, F, q,
    // D, d, area and the four beam results.
    constexpr std::array<double, kProfilDoubles.size()> defaults{
        25000, 737298, 32130, 0, 80, 40, 80, 40, 8, 4, 1000, 2, 100, 50, 10, 5, 0, 0, 0, 0, 0};
    const profil p;
    for (std::size_t i = 0; i < defaults.size(); ++i)
        EXPECT_EQ(p.*kProfilDoubles[i].member, defaults[i]) << kProfilDoubles[i].name;
    EXPECT_EQ(p.praezision, 4);
    static_assert(std::is_same_v<decltype(profil::praezision), std::int32_t>);
}

TEST(ProfilRecord, MembersAreInDeclarationOrderWithThePrecisionLast)
{
    static_assert(std::is_standard_layout_v<profil>);
    const profil p;
    const auto offset = [&p](const void *member) {
        return static_cast<std::size_t>(static_cast<const char *>(member) -
                                        reinterpret_cast<const char *>(&p));
    };
    for (std::size_t i = 1; i < kProfilDoubles.size(); ++i)
        EXPECT_LT(offset(&(p.*kProfilDoubles[i - 1].member)), offset(&(p.*kProfilDoubles[i].member)))
            << kProfilDoubles[i].name;
    EXPECT_LT(offset(&(p.*kProfilDoubles.back().member)), offsetof(profil, praezision));
}

// ---------------------------------------------------------------- the twelve shapes at the defaults

struct DefaultRow {
    int no;
    std::array<double, 4> expected; // area, mass, I, W to four decimals
};

void PrintTo(const DefaultRow &row, std::ostream *os)
{
    *os << shapeName(row.no);
}

class ProfilShapeAtDefaults : public testing::TestWithParam<DefaultRow> {};

TEST_P(ProfilShapeAtDefaults, ComputesStoresAndReturnsEachQuantityInOrder)
{
    const DefaultRow &row = GetParam();
    profil p;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kQuantity[i]);
        const profil before = p;
        const double r = (p.*shape(row.no).operations[i])();
        EXPECT_EQ(r, p.*kSectionMembers[i]) << "the return is not the stored value";
        EXPECT_EQ(fourDecimals(r), fourDecimals(row.expected[i])) << "got " << r;
        EXPECT_TRUE(sameRecord(before, p, {kSectionMembers[i]}));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ProfilShapeAtDefaults,
                         testing::Values(DefaultRow{1, {78.5398, 0.1571, 490.8739, 98.1748}},
                                         DefaultRow{2, {58.9049, 0.1178, 460.1942, 92.0388}},
                                         DefaultRow{3, {6400, 12.8, 3413333.3333, 85333.3333}},
                                         DefaultRow{4, {4800, 9.6, 3200000, 80000}},
                                         DefaultRow{5, {1536, 3.072, 1753088, 43827.2}},
                                         DefaultRow{6, {1536, 3.072, 683008, 17075.2}},
                                         DefaultRow{7, {3840, 7.68, 1365333.3333, 25600}},
                                         DefaultRow{8, {3840, 7.68, 1365333.3333, 51200}},
                                         DefaultRow{9, {6400, 12.8, 3413333.3333, 85333.3333}},
                                         DefaultRow{10, {1216, 2.432, 737297.9649, 12923.1193}},
                                         DefaultRow{11, {928, 1.856, 445622.4368, 7008.1620}},
                                         DefaultRow{12, {928, 1.856, 628525.6092, 22282.6927}}),
                         [](const testing::TestParamInfo<DefaultRow> &info) {
                             return shapeName(info.param.no);
                         });

// ---------------------------------------------------------------- distinct dimensions, independent
// derivation

// The defaults have B = H and b = h, so a formula that mixes up width and height passes them.
// Here every dimension differs, and the expected values come from the drawings: each section
// is a sum of rectangles (negative width cuts one out), with I from the parallel-axis theorem
// about the centroid, which is not how the code under test forms it.
struct Rect {
    long double w, h, y; // width, height, bottom edge above the section's bottom
};

struct Expected {
    long double area, I, W;
};

enum class Edge { Top, Bottom };

Expected fromRects(std::initializer_list<Rect> rects, long double H, Edge edge)
{
    long double A = 0, Ay = 0;
    for (const Rect &r : rects) {
        A += r.w * r.h;
        Ay += r.w * r.h * (r.y + r.h / 2);
    }
    const long double ybar = Ay / A;
    long double I = 0;
    for (const Rect &r : rects) {
        const long double d = r.y + r.h / 2 - ybar;
        I += r.w * r.h * r.h * r.h / 12 + r.w * r.h * d * d;
    }
    return {A, I, I / (edge == Edge::Top ? H - ybar : ybar)};
}

constexpr long double kPi8 = 3.14159265L; // the eight-decimal pi the program uses

struct Dims {
    long double B = 90, b = 30, H = 70, h = 20, s = 6, t = 5, D = 12, d = 7, L = 1500, rho = 7.85;
};

Expected expectedFor(int no, const Dims &x)
{
    const long double B = x.B, b = x.b, H = x.H, h = x.h, s = x.s, t = x.t;
    switch (no) {
    case 1:
        return {kPi8 * x.D * x.D / 4, kPi8 * std::pow(x.D, 4.0L) / 64,
                kPi8 * std::pow(x.D, 4.0L) / 64 / (x.D / 2)};
    case 2: {
        const long double I = kPi8 * (std::pow(x.D, 4.0L) - std::pow(x.d, 4.0L)) / 64;
        return {kPi8 * (x.D * x.D - x.d * x.d) / 4, I, I / (x.D / 2)};
    }
    case 3:
        return fromRects({{B, H, 0}}, H, Edge::Top);
    case 4:
        return fromRects({{B, H, 0}, {-b, h, (H - h) / 2}}, H, Edge::Top);
    case 5:
        return fromRects({{B, s, 0}, {B, s, H - s}, {t, H - 2 * s, s}}, H, Edge::Top);
    case 6:
        return fromRects({{s, H, 0}, {s, H, 0}, {B - 2 * s, t, (H - t) / 2}}, H, Edge::Top);
    case 7:
        return fromRects({{B, h, 0}, {s, H - h, h}, {s, H - h, h}}, H, Edge::Top);
    case 8:
        return fromRects({{B, h, H - h}, {s, H - h, 0}, {s, H - h, 0}}, H, Edge::Top);
    case 9:
        return fromRects({{s, H, 0}, {B - s, h, 0}, {B - s, h, H - h}}, H, Edge::Top);
    case 10:
        return fromRects({{s, H, 0}, {B - s, s, 0}}, H, Edge::Top);
    case 11:
        return fromRects({{B, s, H - s}, {t, H - s, 0}}, H, Edge::Bottom);
    case 12:
        return fromRects({{B, t, 0}, {s, H - t, t}}, H, Edge::Bottom);
    }
    ADD_FAILURE() << "no shape " << no;
    return {};
}

void setDims(profil &p, const Dims &x)
{
    p.breite1 = static_cast<double>(x.B);
    p.breite2 = static_cast<double>(x.b);
    p.hoehe1 = static_cast<double>(x.H);
    p.hoehe2 = static_cast<double>(x.h);
    p.staerke1 = static_cast<double>(x.s);
    p.staerke2 = static_cast<double>(x.t);
    p.durchmesser1 = static_cast<double>(x.D);
    p.durchmesser2 = static_cast<double>(x.d);
    p.laenge = static_cast<double>(x.L);
    p.dichte = static_cast<double>(x.rho);
}

void expectRelNear(long double expected, double actual, const char *what)
{
    EXPECT_LE(std::fabs(static_cast<long double>(actual) - expected), 1e-12L * std::fabs(expected))
        << what << ": expected " << static_cast<double>(expected) << ", got " << actual;
}

class ProfilShapeDerived : public testing::TestWithParam<int> {};

TEST_P(ProfilShapeDerived, MatchesTheSectionBuiltFromRectangles)
{
    const int no = GetParam();
    const Dims dims;
    profil p;
    setDims(p, dims);
    const ShapeRow &s = shape(no);
    const double area = (p.*s.operations[0])();
    const double mass = (p.*s.operations[1])();
    const double I = (p.*s.operations[2])();
    const double W = (p.*s.operations[3])();
    const Expected e = expectedFor(no, dims);
    expectRelNear(e.area, area, "area");
    expectRelNear(e.area * dims.L * dims.rho * 1e-6L, mass, "mass");
    expectRelNear(e.I, I, "I");
    expectRelNear(e.W, W, "W");
}

INSTANTIATE_TEST_SUITE_P(AllShapes, ProfilShapeDerived, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int> &info) { return shapeName(info.param); });

// ---------------------------------------------------------------- what each operation reads

class ProfilShapeReads : public testing::TestWithParam<int> {};

// The shape table's "uses" column is exactly what the operations read: changing a
// dimension the row marks as used changes some result, changing any other changes none.
TEST_P(ProfilShapeReads, ReadsExactlyTheDimensionsItsRowMarksAsUsed)
{
    const int no = GetParam();
    const auto run = [&](profil p) {
        std::array<double, 4> r{};
        for (std::size_t i = 0; i < 4; ++i)
            r[i] = (p.*shape(no).operations[i])();
        return r;
    };
    profil base;
    setDims(base, Dims{});
    const auto expected = run(base);
    for (std::size_t d = 0; d < kDimensions.size(); ++d) {
        profil p = base;
        p.*kDimensions[d].member = 3 * (p.*kDimensions[d].member) + 1;
        if (shape(no).uses[d])
            EXPECT_NE(run(p), expected) << "shape " << no << " does not read " << kDimensions[d].letter;
        else
            EXPECT_EQ(run(p), expected) << "shape " << no << " reads " << kDimensions[d].letter;
    }
}

// Every mass operation reads the stored area; the I operations form S themselves.
TEST_P(ProfilShapeReads, MassUsesTheStoredAreaAndIDoesNotReadIt)
{
    const ShapeRow &s = shape(GetParam());
    profil p;
    p.flaeche = 1234.5;
    EXPECT_DOUBLE_EQ((p.*s.operations[1])(), 1234.5 * 1000 * 2e-6);

    profil ref;
    (ref.*s.operations[0])();
    (ref.*s.operations[1])();
    const double I = (ref.*s.operations[2])();
    profil q;
    q.flaeche = -777;
    q.masse = -777;
    q.widerstandsmoment = -777;
    EXPECT_EQ((q.*s.operations[2])(), I);
}

// The W operations of the unsymmetric shapes divide the stored I; the others work from the
// dimensions alone.
TEST_P(ProfilShapeReads, WReadsTheStoredIOnlyForTheUnsymmetricShapes)
{
    const int no = GetParam();
    const bool readsI = no == 7 || no == 8 || no == 10 || no == 11 || no == 12;
    const ShapeRow &s = shape(no);
    EXPECT_EQ(s.symmetric, !readsI) << "the shape table's symmetric flag";
    profil ref;
    for (std::size_t i = 0; i < 3; ++i)
        (ref.*s.operations[i])();
    const double I = ref.traegheitsmoment;
    const double W = (ref.*s.operations[3])();

    profil p;
    p.traegheitsmoment = 2 * I;
    const double W2 = (p.*s.operations[3])();
    if (readsI)
        EXPECT_DOUBLE_EQ(W2, 2 * W);
    else
        EXPECT_EQ(W2, W);
}

INSTANTIATE_TEST_SUITE_P(AllShapes, ProfilShapeReads, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int> &info) { return shapeName(info.param); });

// ---------------------------------------------------------------- named edge cases

TEST(ProfilSection, RodAreaUsesTheEightDecimalPi)
{
    profil p;
    const double a = p.flaecheVollstab();
    EXPECT_DOUBLE_EQ(a, 78.53981625);
    // The full-precision pi would give 78.53981634.
    EXPECT_GT(std::fabs(a - 78.53981634), 5e-8);
}

TEST(ProfilSection, InvertedTWithThicknessesExchangedIsTheSameSection)
{
    profil t11;
    const double a11 = t11.flaecheTProfil(), m11 = t11.masseTProfil(), i11 = t11.traegheitsmomentTProfil();

    profil t12;
    t12.staerke1 = 4;
    t12.staerke2 = 8;
    EXPECT_DOUBLE_EQ(t12.flaecheTProfilKopf(), a11);
    EXPECT_DOUBLE_EQ(t12.masseTProfilKopf(), m11);
    EXPECT_DOUBLE_EQ(t12.traegheitsmomentTProfilKopf(), i11);
    EXPECT_EQ(fourDecimals(t12.widerstandsmomentTProfilKopf()), fourDecimals(27149.2661));
    EXPECT_EQ(fourDecimals(a11), fourDecimals(928));
    EXPECT_EQ(fourDecimals(m11), fourDecimals(1.856));
    EXPECT_EQ(fourDecimals(i11), fourDecimals(445622.4368));
}

// Runs the four operations of a shape on a copy and returns the results.
std::array<double, 4> compute(int no, profil p)
{
    std::array<double, 4> r{};
    for (std::size_t i = 0; i < 4; ++i)
        r[i] = (p.*shape(no).operations[i])();
    return r;
}

void expectSameSection(const std::array<double, 4> &expected, const std::array<double, 4> &actual)
{
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(actual[i], expected[i]) << kQuantity[i];
}

TEST(ProfilSection, DegenerateShapesEqualTheirSimplerRelatives)
{
    const profil defaults;
    {
        SCOPED_TRACE("sideways channel at the defaults (2h = H) is the flat bar");
        expectSameSection(compute(3, defaults), compute(9, defaults));
    }
    {
        SCOPED_TRACE("tube with d = 0 is the rod");
        profil p;
        p.durchmesser2 = 0;
        expectSameSection(compute(1, p), compute(2, p));
    }
    {
        SCOPED_TRACE("rectangular tube with b = 0 is the flat bar");
        profil p;
        p.breite2 = 0;
        expectSameSection(compute(3, p), compute(4, p));
    }
    {
        SCOPED_TRACE("rectangular tube with h = 0 is the flat bar");
        profil p;
        p.hoehe2 = 0;
        expectSameSection(compute(3, p), compute(4, p));
    }
}

TEST(ProfilSection, TWithFlangeAsWideAsTheWebIsARectangle)
{
    profil p;
    p.breite1 = p.staerke2; // B = t = 4, H = 80
    const auto r = compute(11, p);
    EXPECT_EQ(fourDecimals(r[2]), fourDecimals(170666.6667));
    EXPECT_EQ(fourDecimals(r[3]), fourDecimals(4266.6667));
}

TEST(ProfilSection, InnerDiameterLargerThanOuterGivesNegativeResults)
{
    profil p;
    p.durchmesser1 = 5;
    p.durchmesser2 = 10;
    const auto r = compute(2, p);
    const double expected[] = {-58.9049, -0.1178, -460.1942, -184.0777};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(fourDecimals(r[i]), fourDecimals(expected[i])) << kQuantity[i] << " = " << r[i];
}

TEST(ProfilSection, DimensionsAreSharedBetweenShapes)
{
    profil p;
    p.flaecheRechteckrohr();
    p.masseRechteckrohr();
    p.traegheitsmomentRechteckrohr();
    p.widerstandsmomentRechteckrohr();
    p.breite2 = 30; // typed for shape 4, stays in the record
    p.hoehe2 = 10;  // shape 7 now takes it as its base thickness

    p.flaecheUProfil();
    p.masseUProfil();
    p.traegheitsmomentUProfil();
    p.widerstandsmomentUProfil();
    EXPECT_EQ(p.breite2, 30);
    EXPECT_EQ(p.hoehe2, 10);

    // Channel B 80, H 80, base h 10, legs s 8: base 80 x 10 plus two legs 8 x 70.
    const Expected e = fromRects({{80, 10, 0}, {8, 70, 10}, {8, 70, 10}}, 80, Edge::Top);
    expectRelNear(e.area, p.flaeche, "area");
    expectRelNear(e.area * 1000 * 2e-6L, p.masse, "mass");
    expectRelNear(e.I, p.traegheitsmoment, "I");
    expectRelNear(e.W, p.widerstandsmoment, "W");
}

// Intermediate values have the extended range: a power beyond the double range is no fault as
// long as the stored result fits.
TEST(ProfilSection, IntermediatesBeyondTheDoubleRangeDoNotFault)
{
    {
        SCOPED_TRACE("rod W with D^3 = 1e309");
        profil p;
        p.durchmesser1 = 1e103;
        double W = 0;
        EXPECT_NO_THROW(W = p.widerstandsmomentVollstab());
        expectRelNear(1e309L * kPi8 / 32, W, "W");
    }
    {
        SCOPED_TRACE("mass with area x length = 7.9e309");
        profil p;
        p.flaecheVollstab();
        p.laenge = 1e308;
        p.dichte = 1e-6;
        double m = 0;
        EXPECT_NO_THROW(m = p.masseVollstab());
        expectRelNear(78.53981625L * 1e308L * 1e-12L, m, "mass");
    }
}

// Results below the double range become denormals or zero without a fault.
TEST(ProfilSection, UnderflowIsSilent)
{
    profil p;
    p.durchmesser1 = 1e-80; // D^4 pi/64 = 4.9e-322, a denormal
    EXPECT_NO_THROW(compute(1, p));
    const double I = p.traegheitsmomentVollstab();
    EXPECT_GT(I, 0.0);
    EXPECT_LT(I, DBL_MIN);
    EXPECT_LE(std::fabs(I - 4.9087e-322), 2 * DBL_TRUE_MIN);

    p.durchmesser1 = 1e-90; // D^4 = 1e-360: zero
    EXPECT_NO_THROW(p.traegheitsmomentVollstab());
    EXPECT_EQ(p.traegheitsmoment, 0.0);
}

// ---------------------------------------------------------------- faults

enum class Outcome { Stores, ZeroDivide, InvalidOp, Overflow };

const char *outcomeName(Outcome o)
{
    switch (o) {
    case Outcome::Stores:
        return "stores";
    case Outcome::ZeroDivide:
        return "EZeroDivide";
    case Outcome::InvalidOp:
        return "EInvalidOp";
    case Outcome::Overflow:
        return "EOverflow";
    }
    return "?";
}

// Runs one operation and tells what became of it; any other exception fails the test.
Outcome runOp(profil &p, Op op, double &result)
{
    try {
        result = (p.*op)();
        return Outcome::Stores;
    } catch (const EZeroDivide &) {
        return Outcome::ZeroDivide;
    } catch (const EInvalidOp &) {
        return Outcome::InvalidOp;
    } catch (const EOverflow &) {
        return Outcome::Overflow;
    }
}

struct FaultRow {
    const char *name;
    int no;
    std::function<void(profil &)> setup;
    std::array<Outcome, 4> outcome; // area, mass, I, W
};

void PrintTo(const FaultRow &row, std::ostream *os)
{
    *os << row.name;
}

class ProfilSectionFault : public testing::TestWithParam<FaultRow> {};

// Each operation runs in turn like the window runs them; a faulting one leaves its member as
// it was, the earlier ones keep what they stored, and no member is ever infinite or NaN.
TEST_P(ProfilSectionFault, FaultingStepStoresNothing)
{
    const FaultRow &row = GetParam();
    profil p;
    row.setup(p);
    // Previous results that differ from anything the operations compute here.
    const std::array<double, 4> previous{1111.25, 2222.5, 3333.75, 4444.125};
    for (std::size_t i = 0; i < 4; ++i)
        p.*kSectionMembers[i] = previous[i];

    std::array<double, 4> stored = previous;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kQuantity[i]);
        const profil before = p;
        double r = 0;
        const Outcome got = runOp(p, shape(row.no).operations[i], r);
        EXPECT_EQ(outcomeName(got), outcomeName(row.outcome[i]));
        if (got == Outcome::Stores) {
            EXPECT_EQ(r, p.*kSectionMembers[i]);
            stored[i] = r;
            EXPECT_TRUE(sameRecord(before, p, {kSectionMembers[i]}));
        } else {
            EXPECT_EQ(p.*kSectionMembers[i], previous[i]) << "the faulting step stored a value";
            EXPECT_TRUE(sameRecord(before, p));
        }
        for (std::size_t j = 0; j <= i; ++j)
            EXPECT_EQ(p.*kSectionMembers[j], stored[j]) << kQuantity[j] << " lost its value";
    }
    EXPECT_TRUE(test::allFinite(p));
}

constexpr Outcome S = Outcome::Stores, Z = Outcome::ZeroDivide, N = Outcome::InvalidOp, O = Outcome::Overflow;

// Geometry where the centroid lies on the far edge: full-height part 3 x 1, flange rest 1 x 3
// gives S = 6, e = (3 + 9) / 6 / 2 = 1 = H, so c = H - e = 0 while I is about 4.
// Geometry where the centroid lies on the reference edge: full-height part 1 x 2 and a
// negative flange rest -4 x 1 give S = -2, e = (4 - 4) / S / 2 = 0 while I = 4/3.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ProfilSectionFault,
    testing::Values(
        FaultRow{"TubeOuterDiameterZero", 2, [](profil &p) { p.durchmesser1 = 0; }, {S, S, S, Z}},
        FaultRow{"TubeBothDiametersZero", 2, [](profil &p) { p.durchmesser1 = 0; p.durchmesser2 = 0; }, {S, S, S, N}},
        FaultRow{"RectTubeHeightZero", 4, [](profil &p) { p.hoehe1 = 0; }, {S, S, S, Z}},
        FaultRow{"ISectionHeightZero", 5, [](profil &p) { p.hoehe1 = 0; }, {S, S, S, Z}},
        FaultRow{"HSectionHeightZero", 6, [](profil &p) { p.hoehe1 = 0; }, {S, S, S, Z}},
        FaultRow{"SidewaysChannelHeightZero", 9, [](profil &p) { p.hoehe1 = 0; }, {S, S, S, Z}},
        FaultRow{"ChannelZeroAreaAllZero", 7, [](profil &p) { p.staerke1 = 0; p.hoehe2 = 0; }, {S, S, N, N}},
        FaultRow{"ChannelHeadZeroAreaAllZero", 8, [](profil &p) { p.staerke1 = 0; p.hoehe2 = 0; }, {S, S, N, N}},
        FaultRow{"AngleZeroAreaAllZero", 10, [](profil &p) { p.staerke1 = 0; }, {S, S, N, N}},
        FaultRow{"TZeroAreaAllZero", 11, [](profil &p) { p.staerke1 = 0; p.staerke2 = 0; }, {S, S, N, N}},
        FaultRow{"THeadZeroAreaAllZero", 12, [](profil &p) { p.staerke1 = 0; p.staerke2 = 0; }, {S, S, N, N}},
        // S = 2 x 1 + (-1) x 2 = 0 with a non-zero first moment.
        FaultRow{"ChannelZeroAreaNonZeroMoment", 7, [](profil &p) { p.breite1 = 1; p.hoehe1 = 1; p.hoehe2 = 2; p.staerke1 = 1; }, {S, S, Z, Z}},
        FaultRow{"AngleZeroAreaNonZeroMoment", 10, [](profil &p) { p.breite1 = 1; p.hoehe1 = 1; p.staerke1 = 2; }, {S, S, Z, Z}},
        FaultRow{"ChannelCentroidAtLegEnds", 7, [](profil &p) { p.breite1 = 4; p.hoehe1 = 1; p.hoehe2 = 3; p.staerke1 = 1.5; }, {S, S, S, Z}},
        FaultRow{"ChannelNoLegsBaseTwiceTheHeight", 7, [](profil &p) { p.staerke1 = 0; p.hoehe2 = 160; }, {S, S, S, Z}},
        FaultRow{"AngleCentroidAtLegEnd", 10, [](profil &p) { p.breite1 = 4; p.hoehe1 = 1; p.staerke1 = 3; }, {S, S, S, Z}},
        FaultRow{"TCentroidAtWebEnd", 11, [](profil &p) { p.breite1 = 4; p.hoehe1 = 1; p.staerke1 = 3; p.staerke2 = 3; }, {S, S, S, Z}},
        FaultRow{"ChannelHeadCentroidAtBase", 8, [](profil &p) { p.breite1 = -3; p.hoehe1 = 2; p.hoehe2 = 1; p.staerke1 = 0.5; }, {S, S, S, Z}},
        FaultRow{"THeadCentroidAtFlange", 12, [](profil &p) { p.breite1 = -3; p.hoehe1 = 2; p.staerke1 = 1; p.staerke2 = 1; }, {S, S, S, Z}},
        // D^2 = 1e400 overflows the stored area, D^4 the stored I, D^3 the stored W; the mass
        // works from the previous area.
        FaultRow{"RodDiameter1e200", 1, [](profil &p) { p.durchmesser1 = 1e200; }, {O, S, O, O}},
        // D^2 fits, D^4 = 1e400 does not: only I overflows.
        FaultRow{"RodDiameter1e100", 1, [](profil &p) { p.durchmesser1 = 1e100; }, {S, S, O, S}},
        FaultRow{"RodMassBeyondDoubleRange", 1, [](profil &p) { p.laenge = 1e308; p.dichte = 1e10; }, {S, O, S, S}},
        // Dividing by 6H with a denormal H leaves the double range.
        FaultRow{"RectTubeDenormalHeight", 4, [](profil &p) { p.hoehe1 = 1e-310; }, {S, S, S, O}}),
    [](const testing::TestParamInfo<FaultRow> &info) { return std::string(info.param.name); });
// clang-format on

// A fault carries nothing over: the next computation of the same record works normally.
TEST(ProfilSection, RecordIsUsableAfterAFault)
{
    profil p;
    p.durchmesser1 = 0;
    EXPECT_THROW(p.widerstandsmomentRohr(), EZeroDivide);
    p.durchmesser1 = 10;
    EXPECT_EQ(fourDecimals(p.widerstandsmomentRohr()), fourDecimals(92.0388));
}

} // namespace
} // namespace kurvex
