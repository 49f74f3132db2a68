// SPDX-License-Identifier: MIT
#include "platform/InputRules.h"

#include "platform/FloatErrors.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/Power.h"

#include "BoxRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kurvex {
namespace {

// ---------------------------------------------------------------- which texts are taken

struct TakenRow {
    const char *name;
    std::string_view text;
    bool taken;
};

void PrintTo(const TakenRow &row, std::ostream *os)
{
    *os << row.name;
}

class TextTaken : public testing::TestWithParam<TakenRow> {};

TEST_P(TextTaken, ComparesTheTextWithZeroByteByByte)
{
    EXPECT_EQ(textTaken(GetParam().text), GetParam().taken);
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    Table, TextTaken,
    testing::Values(TakenRow{"Empty", "", false}, TakenRow{"LoneZero", "0", false},
                    TakenRow{"TwoZeros", "00", true}, TakenRow{"ZeroThenSpace", "0 ", true},
                    TakenRow{"ZeroFraction", "0.5", true}, TakenRow{"One", "1", true},
                    TakenRow{"Nine", "9", true}, TakenRow{"Letter", "abc", true},
                    TakenRow{"Colon", ":", true},   // 0x3A, just above '9'
                    TakenRow{"Slash", "/5", false}, // 0x2F, just below '0'
                    TakenRow{"Minus", "-1", false}, TakenRow{"Plus", "+1", false},
                    TakenRow{"LeadingSpace", " 1", false}, TakenRow{"LeadingSeparator", ".5", false},
                    TakenRow{"LeadingComma", ",5", false},
                    // Bytes above 0x7F are compared unsigned: a signed char would sort them below '0'.
                    TakenRow{"Utf8Umlaut", "\xC3\xA4", true}, TakenRow{"Byte80", "\x80", true},
                    TakenRow{"NulAfterZero", "0\0"sv, true}, TakenRow{"LoneNul", "\0"sv, false}),
    [](const testing::TestParamInfo<TakenRow> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- rounding to places

struct RoundRow {
    const char *name;
    double x;
    std::int32_t places;
    double expected;
};

void PrintTo(const RoundRow &row, std::ostream *os)
{
    *os << row.name;
}

class RoundToPlaces : public testing::TestWithParam<RoundRow> {};

TEST_P(RoundToPlaces, GivesExactlyTheWorkedOutDouble)
{
    test::BoxRecorder recorded;
    const double r = roundToPlaces(GetParam().x, GetParam().places);
    EXPECT_EQ(r, GetParam().expected);
    EXPECT_EQ(std::signbit(r), std::signbit(GetParam().expected));
    EXPECT_TRUE(recorded.boxes.empty());
}

// Worked out by hand from floor(10^n * x + 0.5) * 10^-n.
INSTANTIATE_TEST_SUITE_P(
    Table, RoundToPlaces,
    testing::Values(
        RoundRow{"HalfRoundsUp", 2.5, 0, 3}, RoundRow{"BelowHalfRoundsDown", 2.4999, 0, 2},
        // -2.5 + 0.5 = -2: a negative half goes toward plus infinity.
        RoundRow{"NegativeHalfTowardPlusInfinity", -2.5, 0, -2}, RoundRow{"NegativeBelowHalf", -2.6, 0, -3},
        RoundRow{"NegativePlacesRoundToHundreds", 1234.5678, -2, 1200},
        RoundRow{"NegativePlacesHalf", 1250, -2, 1300}, RoundRow{"FourPlacesDown", 0.00004999, 4, 0},
        // The double 0.245 lies below 0.245, and 100 x it + 0.5 = 24.99999999999999956 in
        // extended precision; stored as a double that is 25, so the result is 0.25, not 0.24.
        RoundRow{"SumIsStoredAsADoubleBeforeTheFloor", 0.245, 2, 0.25},
        // 3 x 10^-1 lies exactly halfway between two doubles and rounds to the even one,
        // 0.30000000000000004; dividing 3 by 10 would give 0.3.
        RoundRow{"MultipliesByTheInversePower", 0.3, 1, 0.30000000000000004},
        // floor(0.5) = 0 times 10^-3: a positive zero, also for a negative zero given.
        RoundRow{"NegativeZeroBecomesZero", -0.0, 3, 0.0}, RoundRow{"FarNegativePlacesGiveZero", 7, -308, 0}),
    [](const testing::TestParamInfo<RoundRow> &info) { return std::string(info.param.name); });

// Near a half the sum decides the whole number in its last bits: every value within a few
// units in the last place of one must round as the extended-precision sum does.
TEST(RoundToPlaces, NearHalvesAsTheExtendedSumDecides)
{
    const auto extended = [](double x, std::int32_t n) {
        const long double t = static_cast<long double>(Power10(n)) * x + 0.5L;
        const double whole = std::floor(static_cast<double>(t));
        return static_cast<double>(static_cast<long double>(whole) * Power10(-n));
    };
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<std::int64_t> wholes(-2000000000, 2000000000);
    for (std::int32_t n : {0, 1, 2, 4, 6, 9, 12}) {
        for (int i = 0; i < 3000; ++i) {
            double x = (static_cast<double>(wholes(random)) + 0.5) * Power10(-n);
            for (int step = 0; step < 4; ++step)
                x = std::nextafter(x, INFINITY);
            for (int step = 0; step < 9; ++step, x = std::nextafter(x, -INFINITY))
                ASSERT_EQ(roundToPlaces(x, n), extended(x, n)) << "x = " << x << ", n = " << n;
        }
    }
}

TEST(RoundToPlacesFaults, AnIntermediateBeyondTheDoubleRangeOverflowsWithoutABox)
{
    test::BoxRecorder recorded;
    // 10^300 x 10^10 = 10^310 fits the extended range but not the stored double.
    EXPECT_THROW(roundToPlaces(1e10, 300), EOverflow);
    EXPECT_TRUE(recorded.boxes.empty());
}

TEST(RoundToPlacesFaults, APowerBeyondTheRangeShowsItsBoxThenFaults)
{
    for (std::int32_t places : {309, -309}) {
        SCOPED_TRACE(places);
        test::BoxRecorder recorded;
        // 10^309 is infinite and 10^-309 zero: one of the two factors meets the other.
        EXPECT_THROW(roundToPlaces(1, places), EInvalidOp);
        ASSERT_EQ(recorded.boxes.size(), 1u);
        EXPECT_EQ(recorded.boxes[0].text, "pow: OVERFLOW error");
    }
}

// ---------------------------------------------------------------- shown text

// shownText writes the digits of the rounded whole number itself for the usual places; it
// must give exactly what rounding and then FloatToStr give, for every value and place.
TEST(ShownText, IsFloatToStrOfTheRoundedValue)
{
    test::BoxRecorder recorded;
    std::vector<double> values = {
        0.0,        -0.0, 0.5,  -0.5,      1,   -1,    9.99995, 99999.95, 0.0009995, 999999999999999.0,
        1e15 - 0.5, 1e15, 1e-5, 123.45e-9, 2.5, 0.245, 1e22,    -7.77e-21};
    for (int k = -25; k <= 25; ++k) // the decades, where the number of digits changes
        for (double d : {1.0, 9.9999999999999, 9.5, 1.00000000000001})
            values.push_back(d * std::pow(10.0, k));
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> exponent(-24, 24), unit(-1, 1);
    for (int i = 0; i < 50000; ++i)
        values.push_back(unit(random) * std::pow(10.0, exponent(random)));
    for (double x : values)
        for (std::int32_t n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 17, 20, 22, 23, 30}) {
            const std::string expected = FloatToStr(roundToPlaces(x, n), ',');
            ASSERT_EQ(shownText(x, n, ','), expected) << "x = " << x << ", n = " << n;
        }
    EXPECT_TRUE(recorded.boxes.empty());
}

} // namespace
} // namespace kurvex
