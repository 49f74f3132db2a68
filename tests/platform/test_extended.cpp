// SPDX-License-Identifier: MIT
#include "platform/Extended.h"

#include "platform/FloatErrors.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace kurvex {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const Ext kExtMax = Ext::raw(LDBL_MAX);

enum class Fault { ZeroDivide, InvalidOp, Overflow };

const char *faultName(Fault f)
{
    switch (f) {
    case Fault::ZeroDivide:
        return "EZeroDivide";
    case Fault::InvalidOp:
        return "EInvalidOp";
    case Fault::Overflow:
        return "EOverflow";
    }
    return "?";
}

// 1e300 raised to n by repeated products, the way a formula would build it.
Ext power1e300(int n)
{
    Ext x = 1.0;
    for (int i = 0; i < n; ++i)
        x = x * Ext(1e300);
    return x;
}

// ---------------------------------------------------------------- faulting operations

struct FaultRow {
    const char *name;
    std::function<void()> run;
    Fault fault;
};

void PrintTo(const FaultRow &row, std::ostream *os)
{
    *os << row.name;
}

class ExtFault : public testing::TestWithParam<FaultRow> {};

TEST_P(ExtFault, RaisesTheMatchingException)
{
    const FaultRow &row = GetParam();
    std::string got = "no exception";
    try {
        row.run();
    } catch (const EZeroDivide &) {
        got = "EZeroDivide";
    } catch (const EInvalidOp &) {
        got = "EInvalidOp";
    } catch (const EOverflow &) {
        got = "EOverflow";
    }
    EXPECT_EQ(got, faultName(row.fault));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ExtFault,
    testing::Values(
        FaultRow{"OneOverZero", [] { Ext(1.0) / Ext(0.0); }, Fault::ZeroDivide},
        FaultRow{"NegativeOverZero", [] { Ext(-5.0) / Ext(0.0); }, Fault::ZeroDivide},
        FaultRow{"OneOverNegativeZero", [] { Ext(1.0) / Ext(-0.0); }, Fault::ZeroDivide},
        FaultRow{"DenormalOverZero", [] { Ext(DBL_TRUE_MIN) / Ext(0.0); }, Fault::ZeroDivide},
        FaultRow{"ZeroOverZero", [] { Ext(0.0) / Ext(0.0); }, Fault::InvalidOp},
        FaultRow{"InfinityTimesZero", [] { Ext(kInf) * Ext(0.0); }, Fault::InvalidOp},
        FaultRow{"ZeroTimesNegativeInfinity", [] { Ext(0.0) * Ext(-kInf); }, Fault::InvalidOp},
        FaultRow{"InfinityMinusInfinity", [] { Ext(kInf) - Ext(kInf); }, Fault::InvalidOp},
        FaultRow{"InfinityPlusNegativeInfinity", [] { Ext(kInf) + Ext(-kInf); }, Fault::InvalidOp},
        FaultRow{"InfinityOverInfinity", [] { Ext(kInf) / Ext(kInf); }, Fault::InvalidOp},
        // 1e300^16 = 1e4800 is inside the extended range, 1e300^17 is not.
        FaultRow{"ProductBeyondExtendedRange", [] { power1e300(17); }, Fault::Overflow},
        FaultRow{"SumBeyondExtendedRange", [] { kExtMax + kExtMax; }, Fault::Overflow},
        FaultRow{"DifferenceBeyondExtendedRange", [] { -kExtMax - kExtMax; }, Fault::Overflow},
        // A quotient too large is an overflow, not a division by zero.
        FaultRow{"QuotientByOneHalfBeyondExtendedRange", [] { kExtMax / Ext(0.5); }, Fault::Overflow},
        FaultRow{"QuotientByTinyBeyondExtendedRange", [] { Ext(1e300) / Ext::raw(LDBL_TRUE_MIN); }, Fault::Overflow},
        FaultRow{"StoreAboveDoubleRange", [] { toDouble(Ext(1e308) * Ext(10.0)); }, Fault::Overflow},
        FaultRow{"StoreBelowNegativeDoubleRange", [] { toDouble(Ext(-1e308) * Ext(10.0)); }, Fault::Overflow},
        FaultRow{"StoreOfAnExtendedOnlyValue", [] { toDouble(power1e300(16)); }, Fault::Overflow},
        // Halfway between DBL_MAX and 2^1024 rounds to even, which is 2^1024.
        FaultRow{"StoreOfTieAboveDoubleMax", [] { toDouble(Ext::raw(static_cast<long double>(DBL_MAX) + 0x1p970L)); }, Fault::Overflow}),
    [](const testing::TestParamInfo<FaultRow> &info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------- operations without a fault

struct ValueRow {
    const char *name;
    std::function<long double()> run;
    long double expected;
};

void PrintTo(const ValueRow &row, std::ostream *os)
{
    *os << row.name;
}

class ExtValue : public testing::TestWithParam<ValueRow> {};

TEST_P(ExtValue, GivesTheExactResultSilently)
{
    const ValueRow &row = GetParam();
    long double got = -1;
    ASSERT_NO_THROW(got = row.run());
    EXPECT_EQ(got, row.expected);
    EXPECT_EQ(std::signbit(got), std::signbit(row.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ExtValue,
    testing::Values(
        // An infinite operand is no new fault (the x87 raises nothing for it).
        ValueRow{"InfinityTimesTwo", [] { return (Ext(kInf) * Ext(2.0)).value(); }, HUGE_VALL},
        ValueRow{"NegativeInfinityTimesTwo", [] { return (Ext(-kInf) * Ext(2.0)).value(); }, -HUGE_VALL},
        ValueRow{"InfinityPlusOne", [] { return (Ext(kInf) + Ext(1.0)).value(); }, HUGE_VALL},
        ValueRow{"OneMinusInfinity", [] { return (Ext(1.0) - Ext(kInf)).value(); }, -HUGE_VALL},
        ValueRow{"InfinityOverZero", [] { return (Ext(kInf) / Ext(0.0)).value(); }, HUGE_VALL},
        ValueRow{"OneOverInfinity", [] { return (Ext(1.0) / Ext(kInf)).value(); }, 0.0L},
        ValueRow{"StoreOfInfinity", [] { return static_cast<long double>(toDouble(Ext(kInf))); }, HUGE_VALL},
        ValueRow{"StoreOfNegativeInfinity", [] { return static_cast<long double>(toDouble(Ext(-kInf))); }, -HUGE_VALL},
        // Underflow is silent, in the extended range and on the store.
        ValueRow{"ExtendedUnderflowToZero", [] { return (Ext::raw(LDBL_MIN) * Ext::raw(LDBL_MIN)).value(); }, 0.0L},
        ValueRow{"ExtendedUnderflowToDenormal", [] { return (Ext::raw(LDBL_MIN) / Ext(4.0)).value(); }, LDBL_MIN / 4},
        ValueRow{"SmallestExtendedHalved", [] { return (Ext::raw(LDBL_TRUE_MIN) / Ext(2.0)).value(); }, 0.0L},
        ValueRow{"StoreBelowDenormalRange", [] { return static_cast<long double>(toDouble(Ext(1e-300) * Ext(1e-30))); }, 0.0L},
        ValueRow{"StoreOfNegativeTinyKeepsTheSign", [] { return static_cast<long double>(toDouble(Ext(-1e-300) * Ext(1e-30))); }, -0.0L},
        // Rounding down to DBL_MAX is no overflow.
        ValueRow{"StoreJustAboveDoubleMax", [] { return static_cast<long double>(toDouble(Ext::raw(static_cast<long double>(DBL_MAX) + 0x1p960L))); }, DBL_MAX},
        ValueRow{"StoreJustBelowTheTie", [] { return static_cast<long double>(toDouble(Ext::raw(static_cast<long double>(DBL_MAX) + 0x1p970L - 0x1p960L))); }, DBL_MAX},
        // Intermediate values keep the extended range and precision.
        ValueRow{"BackFromBeyondDoubleRange", [] { return static_cast<long double>(toDouble(Ext(1e308) * Ext(10.0) / Ext(10.0))); }, 1e308},
        ValueRow{"SixtyFourBitSignificand", [] { return (Ext(1.0) + Ext(0x1p-60) - Ext(1.0)).value(); }, 0x1p-60L},
        ValueRow{"StoreRoundsToDouble", [] { return static_cast<long double>(toDouble(Ext(1.0) + Ext(0x1p-60))); }, 1.0L}),
    [](const testing::TestParamInfo<ValueRow> &info) { return std::string(info.param.name); });
// clang-format on

TEST(ExtRange, HoldsPowersFarBeyondTheDoubleRange)
{
    Ext x;
    ASSERT_NO_THROW(x = power1e300(16));
    EXPECT_LE(std::fabs(x.value() - 1e4800L), 1e-14L * 1e4800L);
}

TEST(ExtRange, StoreOfADenormalIsSilentAndNearest)
{
    double d = 0;
    ASSERT_NO_THROW(d = toDouble(Ext(1e-300) * Ext(1e-10)));
    EXPECT_GT(d, 0.0);
    EXPECT_LT(d, DBL_MIN);
    EXPECT_LE(std::fabs(d - 1e-310), DBL_TRUE_MIN);
}

// ---------------------------------------------------------------- messages

TEST(ExtMessages, ArithmeticFaultsCarryTheEnglishTexts)
{
    struct Row {
        const char *name;
        std::function<void()> run;
        const char *message;
    };
    const Row rows[] = {
        {"division by zero", [] { Ext(1.0) / Ext(0.0); }, "Floating point division by zero"},
        {"invalid", [] { Ext(0.0) / Ext(0.0); }, "Invalid floating point operation"},
        {"overflow", [] { toDouble(Ext(1e308) * Ext(10.0)); }, "Floating point overflow"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::string what = "no exception";
        try {
            row.run();
        } catch (const std::exception &e) {
            what = e.what();
        }
        EXPECT_EQ(what, row.message);
    }
}

} // namespace
} // namespace kurvex
