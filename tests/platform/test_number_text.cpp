// SPDX-License-Identifier: MIT
#include "platform/NumberText.h"

#include "platform/FloatErrors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace kurvex {
namespace {

// Test names must be identifiers; the case tables carry a readable name each.
template <class Row> std::string rowName(const testing::TestParamInfo<Row> &info)
{
    // Works for any row type whose name member converts to std::string.
    return info.param.name;
}

// Compares doubles bit for bit, so that -0.0 and 0.0 differ.
testing::AssertionResult SameDouble(double expected, double actual)
{
    // Comparing the bit patterns also treats two NaNs with identical bits as equal.
    if (std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual))
        return testing::AssertionSuccess();
    char buf[128];
    // %a shows the exact bits as a hexadecimal float, and %.17g gives enough digits to tell any
    // two doubles apart. The 128-byte buffer holds both forms of both numbers.
    std::snprintf(buf, sizeof buf, "expected %a (%.17g), got %a (%.17g)", expected, expected, actual, actual);
    return testing::AssertionFailure() << buf;
}

// ---------------------------------------------------------------- FloatToStr

struct FormatRow {
    const char *name;
    double value;
    char separator;
    const char *text;
};

void PrintTo(const FormatRow &row, std::ostream *os)
{
    *os << row.name;
}

class FloatToStrTable : public testing::TestWithParam<FormatRow> {};

// The table rows fix both the digits and the notation. A row fails if either the number of
// significant digits or the switch to scientific notation is wrong.
TEST_P(FloatToStrTable, WritesExactText)
{
    const FormatRow &row = GetParam();
    EXPECT_EQ(FloatToStr(row.value, row.separator), row.text);
}

// Expected texts of ties and extremes were worked out with exact decimal arithmetic.
INSTANTIATE_TEST_SUITE_P(Examples, FloatToStrTable,
                         testing::Values(FormatRow{"TenThousandth", 0.0001, '.', "0.0001"},
                                         FormatRow{"FiveHundredths", 0.05, '.', "0.05"},
                                         FormatRow{"Hundred", 100.0, '.', "100"},
                                         FormatRow{"WithFraction", 1234.5, '.', "1234.5"},
                                         FormatRow{"Negative", -2.5, '.', "-2.5"},
                                         FormatRow{"TwoThirds", 2.0 / 3.0, '.', "0.666666666666667"},
                                         FormatRow{"FiveTimesTenToMinusFive", 0.00005, '.', "5E-5"},
                                         FormatRow{"SmallWithDigits", 0.00001234, '.', "1.234E-5"},
                                         FormatRow{"FifteenNines", 1e15 - 1, '.', "999999999999999"},
                                         FormatRow{"TenToFifteen", 1e15, '.', "1E15"},
                                         FormatRow{"TwoPointFiveE20", 2.5e20, '.', "2.5E20"}),
                         rowName<FormatRow>);

// The sign of a negative zero is dropped, with either separator.
INSTANTIATE_TEST_SUITE_P(Zeros, FloatToStrTable,
                         testing::Values(FormatRow{"PositiveZero", 0.0, '.', "0"},
                                         FormatRow{"NegativeZero", -0.0, '.', "0"},
                                         FormatRow{"NegativeZeroComma", -0.0, ',', "0"}),
                         rowName<FormatRow>);

// At most 15 significant digits are written, with trailing zeros left out. Fixed notation runs
// from 0.001 up to whole numbers of 15 digits, so 1e14 is written in full while
// 9.99999999999999e-5 is already scientific.
INSTANTIATE_TEST_SUITE_P(
    SignificantDigits, FloatToStrTable,
    testing::Values(FormatRow{"PointOnePlusPointTwo", 0.1 + 0.2, '.', "0.3"},
                    FormatRow{"OneThird", 1.0 / 3.0, '.', "0.333333333333333"},
                    FormatRow{"Pi", 3.141592653589793, '.', "3.14159265358979"},
                    FormatRow{"SixteenDigitsRoundDown", 1234567890123.4541, '.', "1234567890123.45"},
                    FormatRow{"SixteenDigitsRoundUp", 1234567890123.4561, '.', "1234567890123.46"},
                    FormatRow{"FifteenDigitsKept", 0.123456789012345, '.', "0.123456789012345"},
                    FormatRow{"WholeWithZeroFill", 123e10, '.', "1230000000000"},
                    FormatRow{"LongestWhole", 1e14, '.', "100000000000000"},
                    FormatRow{"OneThousandth", 0.001, '.', "0.001"},
                    FormatRow{"LowestFixedDecade", 0.00099999, '.', "0.00099999"},
                    FormatRow{"JustBelowFixed", 9.99999999999999e-5, '.', "9.99999999999999E-5"},
                    FormatRow{"NearestToOneE23", 1e23, '.', "1E23"}),
    rowName<FormatRow>);

// The rounded magnitude, not the stored one, decides the notation and the digits.
INSTANTIATE_TEST_SUITE_P(
    RoundingCarry, FloatToStrTable,
    testing::Values(FormatRow{"IntoFixedRange", 9.999999999999999e-5, '.', "0.0001"},
                    FormatRow{"OutOfFixedRange", 999999999999999.9, '.', "1E15"},
                    FormatRow{"NegativeOutOfFixedRange", -999999999999999.9, '.', "-1E15"},
                    FormatRow{"IntoNextDecade", 99999.99999999999, '.', "100000"},
                    FormatRow{"IntoNextDecadeScientific", 9.9999999999999999e-21, '.', "1E-20"},
                    FormatRow{"LargestBelowOne", 0.99999999999999994, '.', "1"}),
    rowName<FormatRow>);

// A sixteenth digit of exactly 5 (the double is that decimal) rounds away from zero,
// also where round-half-even would keep an even fifteenth digit.
INSTANTIATE_TEST_SUITE_P(
    Ties, FloatToStrTable,
    testing::Values(FormatRow{"WholeNumber", 1234567890123455.0, '.', "1.23456789012346E15"},
                    FormatRow{"HalfAboveEvenDigit", 123456789012344.5, '.', "123456789012345"},
                    FormatRow{"NegativeHalf", -123456789012344.5, '.', "-123456789012345"},
                    FormatRow{"DyadicFraction", 2049.0 / 131072.0, '.', "0.0156326293945313"},
                    FormatRow{"DyadicScientific", 13.0 / 1048576.0, '.', "1.23977661132813E-5"},
                    FormatRow{"NotATieJustBelow", 2049.0 / 131072.0 - 0x1p-58, '.', "0.0156326293945312"}),
    rowName<FormatRow>);

// The exponent has no plus sign and no leading zeros. Denormals still get up to 15 rounded digits:
// DBL_MIN is 2.2250738585072014e-308, its 15 digits are 222507385850720, and dropping the trailing
// zero leaves 2.2250738585072.
INSTANTIATE_TEST_SUITE_P(
    Scientific, FloatToStrTable,
    testing::Values(FormatRow{"NegativeExponent", 1.5e-10, '.', "1.5E-10"},
                    FormatRow{"NegativeValueNegativeExponent", -3e-200, '.', "-3E-200"},
                    FormatRow{"ThreeDigitExponent", 1e100, '.', "1E100"},
                    FormatRow{"ManyDigits", 1.2345678901234567e-5, '.', "1.23456789012346E-5"},
                    FormatRow{"Largest", DBL_MAX, '.', "1.79769313486232E308"},
                    FormatRow{"NegativeLargest", -DBL_MAX, '.', "-1.79769313486232E308"},
                    FormatRow{"SmallestNormal", DBL_MIN, '.', "2.2250738585072E-308"},
                    FormatRow{"LargestDenormal", DBL_MIN - DBL_TRUE_MIN, '.', "2.2250738585072E-308"},
                    FormatRow{"SmallestDenormal", DBL_TRUE_MIN, '.', "4.94065645841247E-324"},
                    FormatRow{"NegativeSmallestDenormal", -DBL_TRUE_MIN, '.', "-4.94065645841247E-324"},
                    FormatRow{"TwoSmallestDenormals", 2 * DBL_TRUE_MIN, '.', "9.88131291682493E-324"}),
    rowName<FormatRow>);

// Only the decimal point is replaced by the given separator, and only where the text has a
// fraction. Exponent text stays the same.
INSTANTIATE_TEST_SUITE_P(CommaSeparator, FloatToStrTable,
                         testing::Values(FormatRow{"Fraction", 1234.5, ',', "1234,5"},
                                         FormatRow{"Small", 0.05, ',', "0,05"},
                                         FormatRow{"Whole", 100.0, ',', "100"},
                                         FormatRow{"Scientific", 0.00001234, ',', "1,234E-5"},
                                         FormatRow{"ScientificLarge", 2.5e20, ',', "2,5E20"},
                                         FormatRow{"SingleDigitScientific", 1e15, ',', "1E15"}),
                         rowName<FormatRow>);

// Non-finite values come out as upper-case words, with a minus sign for negative infinity only.
INSTANTIATE_TEST_SUITE_P(NonFinite, FloatToStrTable,
                         testing::Values(FormatRow{"Infinity", HUGE_VAL, '.', "INF"},
                                         FormatRow{"NegativeInfinity", -HUGE_VAL, '.', "-INF"},
                                         FormatRow{"NotANumber", std::nan(""), '.', "NAN"}),
                         rowName<FormatRow>);

// Reference for the digits: the exact decimal expansion of the double (the C library
// prints it exactly at this precision), rounded half up by hand.
struct Digits {
    // Trailing zeros are removed, but at least one digit always stays.
    std::string digits; // without trailing zeros
    // Example: 1234.5 gives digits "12345" and exponent 4, since 1234.5 = 0.12345 x 10^4.
    int exponent;       // value = 0.digits x 10^exponent
};

// Expects a finite, nonzero magnitude, which is what the sweep passes in.
Digits referenceDigits(double magnitude)
{
    // The buffer holds one leading digit, the point, 800 fraction digits and the exponent, with
    // room to spare.
    std::vector<char> buf(1200);
    std::snprintf(buf.data(), buf.size(), "%.800e", magnitude);
    const std::string s(buf.data());
    // Drops the decimal point after the first digit, so "1.2345...e+03" becomes "12345...".
    std::string all = s.substr(0, 1) + s.substr(2, s.find('e') - 2);
    // Turns d.ddd x 10^e into 0.dddd x 10^(e+1). stoi accepts the "+03" form.
    int exponent = std::stoi(s.substr(s.find('e') + 1)) + 1;
    std::string digits = all.substr(0, 15);
    // Round half up needs only the sixteenth digit: 5 or more means the discarded tail is at least
    // half a unit in the fifteenth place.
    if (all[15] >= '5') {
        // The carry walks left over nines, turning each into zero, until it meets a digit it can
        // raise.
        int i = 14;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
            digits[static_cast<std::size_t>(i--)] = '0';
        // All fifteen digits were nines. They become 1 followed by zeros, the extra digit is
        // dropped to keep fifteen, and the exponent grows by one. For example, 0.99999999999999994
        // becomes digits "1" with exponent 1.
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return {digits, exponent};
}

// Reads digits and exponent back from the format, independently of its writer.
Digits parseFormatted(const std::string &text)
{
    std::string mantissa = text;
    int scientific = 0;
    // Splits off the scientific exponent when there is one. Fixed notation leaves scientific at 0.
    if (auto pos = text.find('E'); pos != std::string::npos) {
        mantissa = text.substr(0, pos);
        scientific = std::stoi(text.substr(pos + 1));
    }
    if (!mantissa.empty() && mantissa[0] == '-')
        mantissa.erase(0, 1);
    const auto point = mantissa.find('.');
    // The count of digits before the point fixes where the point sits in the value 0.digits x
    // 10^exponent.
    const int wholeLength = static_cast<int>(point == std::string::npos ? mantissa.size() : point);
    std::string all = mantissa;
    if (point != std::string::npos)
        all.erase(point, 1);
    // Leading zeros shift the exponent down. For "0.0001", all is "00001", wholeLength is 1 and
    // first is 4, so the exponent is -3 and the value is 0.1 x 10^-3.
    std::size_t first = all.find_first_not_of('0');
    // For "1.234E-5", wholeLength is 1, first is 0 and scientific is -5, giving 0.1234 x 10^-4.
    int exponent = wholeLength - static_cast<int>(first) + scientific;
    std::string digits = all.substr(first);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return {digits, exponent};
}

TEST(FloatToStrSweep, AgreesWithExactDecimalExpansion)
{
    std::mt19937_64 rng(20240611);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach every exponent, including denormals. NaNs, infinities and
        // zeros are dropped because the references assume a finite, nonzero value.
        const double v = std::bit_cast<double>(rng());
        if (std::isfinite(v) && v != 0)
            values.push_back(v);
    }
    // Short decimals as computations give them, where the sixteenth digit is often 0 or 9.
    std::uniform_int_distribution<int> exp(-30, 30);
    // Mantissas of up to 15 digits, scaled by a power of ten, give values whose exact expansion
    // often lies just above or below a short decimal.
    std::uniform_int_distribution<std::int64_t> mant(1, 999999999999999);
    for (int i = 0; i < 20000; ++i)
        values.push_back(static_cast<double>(mant(rng)) * std::pow(10.0, exp(rng)));
    // Exact ties at the sixteenth digit, m / 2^s with m odd and m x 5^s sixteen digits
    // long (ending in 5), and odd sixteen-digit whole numbers ending in 5: where
    // round-half-even and the wanted round-half-up part.
    for (int s = 1; s <= 22; ++s) {
        // five is 5^s. m / 2^s equals m x 5^s / 10^s, a decimal with exactly s fraction digits
        // whose digit string is m x 5^s.
        std::uint64_t five = 1;
        for (int i = 0; i < s; ++i)
            five *= 5;
        // lo and hi bound m so that m x 5^s lies in [10^15, 10^16), which makes it sixteen digits
        // long. For s = 1, that means 2 x 10^14 <= m < 2 x 10^15.
        const std::uint64_t lo = (1'000'000'000'000'000 + five - 1) / five;
        const std::uint64_t hi = 10'000'000'000'000'000 / five;
        // Picking k and using 2k + 1 gives only odd m. An odd m times a power of five ends in 5,
        // which makes the sixteenth digit an exact tie.
        std::uniform_int_distribution<std::uint64_t> pick(lo / 2, (hi - 1) / 2);
        for (int i = 0; i < 500; ++i) {
            const std::uint64_t m = 2 * pick(rng) + 1;
            // The odd values at the ends of the pick range can fall just outside [lo, hi), so they
            // are skipped.
            if (m >= lo && m < hi)
                values.push_back(std::ldexp(static_cast<double>(m), -s) * (i % 2 ? -1 : 1));
        }
    }
    // Multiplied by 10 and raised by 5, these give sixteen-digit whole numbers ending in 5,
    // starting at 10^15.
    std::uniform_int_distribution<std::uint64_t> whole(100'000'000'000'000, 900'719'925'474'099);
    for (int i = 0; i < 2000; ++i)
        values.push_back(static_cast<double>(whole(rng) * 10 + 5));
    for (double v : values) {
        const std::string text = FloatToStr(v, '.');
        const Digits expected = referenceDigits(std::fabs(v));
        const Digits actual = parseFormatted(text);
        // Digits and exponent are compared apart from the notation, so a wrong choice of fixed or
        // scientific form cannot hide a wrong digit.
        ASSERT_EQ(actual.digits, expected.digits) << text << " for " << v;
        ASSERT_EQ(actual.exponent, expected.exponent) << text << " for " << v;
        // Exponent -3 means 0.d x 10^-3, at least 0.0001. Exponent 15 means below 10^15. Both ends
        // are decided on the rounded digits, not on the stored value.
        const bool fixed = expected.exponent >= -3 && expected.exponent <= 15;
        ASSERT_EQ(text.find('E') == std::string::npos, fixed) << text;
        ASSERT_EQ(text[0] == '-', v < 0) << text;
    }
}

// ---------------------------------------------------------------- StrToFloat

// 2^1024 - 2^970, halfway between the largest double and the next power of two: it
// rounds to even, which is infinity.
const std::string kHalfwayAboveLargest =
    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017"
    "977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273"
    "854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704"
    "342711559699508093042880177904174497792";

struct ParseRow {
    const char *name;
    // A std::string, so rows can hold embedded NULs and texts built from repeated characters.
    std::string text;
    char separator;
    double value;
};

void PrintTo(const ParseRow &row, std::ostream *os)
{
    *os << row.name;
}

class StrToFloatValid : public testing::TestWithParam<ParseRow> {};

TEST_P(StrToFloatValid, ConvertsToNearestDouble)
{
    const ParseRow &row = GetParam();
    // The bit-for-bit comparison makes "-0" and "0" distinct results.
    EXPECT_TRUE(SameDouble(row.value, StrToFloat(row.text, row.separator)));
}

// Texts typed into an input field; the field's own filter ignores some of them before
// they reach the conversion, which accepts them.
INSTANTIATE_TEST_SUITE_P(
    TypedTexts, StrToFloatValid,
    testing::Values(
        ParseRow{"DoubleZero", "00", '.', 0.0}, ParseRow{"ZeroPointZero", "0.0", '.', 0.0},
        ParseRow{"ZeroPoint", "0.", '.', 0.0}, ParseRow{"Half", "0.5", '.', 0.5},
        ParseRow{"NoWholePart", ".5", '.', 0.5}, ParseRow{"LeadingBlank", " 5", '.', 5.0},
        ParseRow{"MinusSign", "-5", '.', -5.0}, ParseRow{"PlusSign", "+5", '.', 5.0},
        ParseRow{"TrailingBlank", "5 ", '.', 5.0}, ParseRow{"TrailingSeparator", "5.", '.', 5.0},
        ParseRow{"Exponent", "1e3", '.', 1000.0}, ParseRow{"FractionExponent", "1.5e2", '.', 150.0},
        ParseRow{"NegativeExponent", "2.5e-1", '.', 0.25}, ParseRow{"EmptyExponent", "1e", '.', 1.0},
        ParseRow{"EmptySignedExponent", "1e-", '.', 1.0}, ParseRow{"EmptyPlusExponent", "1E+", '.', 1.0}),
    rowName<ParseRow>);

// A mantissa may be only a separator, and an exponent may have any length. A zero mantissa stays
// zero, and keeps its sign, even under an exponent far beyond the range. DigitsShiftedByExponent
// and LongWholePart need all digits of a long text to be used. 2^53 + 1 is an exact tie and goes
// to the even 2^53, while any nonzero tail beyond it rounds up.
INSTANTIATE_TEST_SUITE_P(
    Grammar, StrToFloatValid,
    testing::Values(
        ParseRow{"SeparatorAlone", ".", '.', 0.0}, ParseRow{"SignedSeparatorAlone", "-.", '.', -0.0},
        ParseRow{"SeparatorWithExponent", ".e5", '.', 0.0}, ParseRow{"NegativeZero", "-0", '.', -0.0},
        ParseRow{"PaddedNegativeZero", "   -0.0e5   ", '.', -0.0}, ParseRow{"PlusZero", "+0", '.', 0.0},
        ParseRow{"UpperCaseE", "25E-1", '.', 2.5}, ParseRow{"BlanksBothSides", "   12.75   ", '.', 12.75},
        ParseRow{"LeadingZeros", "000123.4500", '.', 123.45},
        ParseRow{"ZeroPaddedExponent", "1e0000000000000000000003", '.', 1000.0},
        ParseRow{"ZeroWithHugeExponent", "0e99999999999999999999", '.', 0.0},
        ParseRow{"NegativeZeroWithHugeExponent", "-0.000e99999999999999999999", '.', -0.0},
        ParseRow{"HugeNegativeExponent", "1e-99999999999999999999", '.', 0.0},
        ParseRow{"DigitsShiftedByExponent", "0." + std::string(400, '0') + "1e401", '.', 1.0},
        ParseRow{"LongWholePart", "1" + std::string(400, '0') + "e-400", '.', 1.0},
        ParseRow{"TieRoundsToEven", "9007199254740993", '.', 9007199254740992.0},
        ParseRow{"AboveTieRoundsUp", "9007199254740993.00000000000000000001", '.', 9007199254740994.0},
        ParseRow{"PointOne", "0.1", '.', 0.1}),
    rowName<ParseRow>);

// With ',' as separator, the comma takes the place of the point everywhere, including before an
// exponent.
INSTANTIATE_TEST_SUITE_P(CommaSeparator, StrToFloatValid,
                         testing::Values(ParseRow{"Fraction", "1,5", ',', 1.5},
                                         ParseRow{"NoWholePart", ",5", ',', 0.5},
                                         ParseRow{"WithExponent", "0,5e1", ',', 5.0},
                                         ParseRow{"Whole", "7", ',', 7.0},
                                         ParseRow{"SeparatorAlone", ",", ',', 0.0}),
                         rowName<ParseRow>);

// Beyond the double range at the small end a value silently becomes a denormal or zero.
INSTANTIATE_TEST_SUITE_P(
    Range, StrToFloatValid,
    testing::Values(ParseRow{"BelowDenormals", "1e-400", '.', 0.0},
                    ParseRow{"NegativeBelowDenormals", "-1e-400", '.', -0.0},
                    ParseRow{"BelowExtendedRange", "1e-99999", '.', 0.0},
                    ParseRow{"SmallestDenormal", "5e-324", '.', DBL_TRUE_MIN},
                    ParseRow{"JustAboveHalfSmallestDenormal", "2.48e-324", '.', DBL_TRUE_MIN},
                    ParseRow{"JustBelowHalfSmallestDenormal", "2.47e-324", '.', 0.0},
                    ParseRow{"Denormal", "1e-310", '.', 1e-310},
                    ParseRow{"SmallestNormal", "2.2250738585072014e-308", '.', DBL_MIN},
                    ParseRow{"Largest", "1.7976931348623157e308", '.', DBL_MAX},
                    ParseRow{"RoundsDownToLargest", "1.7976931348623158e308", '.', DBL_MAX},
                    ParseRow{"NegativeRoundsDownToLargest", "-1.79769313486231580793e308", '.', -DBL_MAX},
                    ParseRow{"JustBelowHalfwayAboveLargest",
                             kHalfwayAboveLargest.substr(0, kHalfwayAboveLargest.size() - 1) + "1", '.',
                             DBL_MAX}),
    rowName<ParseRow>);

struct BadRow {
    const char *name;
    std::string text;
    char separator;
};

void PrintTo(const BadRow &row, std::ostream *os)
{
    *os << row.name;
}

class StrToFloatInvalid : public testing::TestWithParam<BadRow> {};

// Any exception other than EConvertError leaves this handler, and gtest then reports the test as
// failed.
TEST_P(StrToFloatInvalid, RaisesConvertErrorNamingTheText)
{
    const BadRow &row = GetParam();
    try {
        StrToFloat(row.text, row.separator);
        // ADD_FAILURE rather than FAIL, so the message names the text that was accepted.
        ADD_FAILURE() << "no error for '" << row.text << "'";
    } catch (const EConvertError &e) {
        // The message quotes the text exactly as given, without trimming it.
        EXPECT_EQ(e.message(), "'" + row.text + "' is not a valid floating point value");
    }
}

// Only the space counts as a blank, and only outside the number. Tabs, newlines, NULs and blanks
// after a sign or before an exponent are errors. So are hexadecimal, "inf", "nan", a missing
// mantissa and a second sign, separator or exponent. A point is rejected when the separator is
// ','.
INSTANTIATE_TEST_SUITE_P(
    NotANumber, StrToFloatInvalid,
    testing::Values(BadRow{"WrongSeparator", "1,5", '.'}, BadRow{"TrailingLetters", "12abc", '.'},
                    BadRow{"Hexadecimal", "0x10", '.'}, BadRow{"ExponentOnly", "e5", '.'},
                    BadRow{"Infinity", "inf", '.'}, BadRow{"NotANumberWord", "nan", '.'},
                    BadRow{"Letters", "abc", '.'}, BadRow{"TwoSeparators", "1.2.3", '.'},
                    BadRow{"Empty", "", '.'}, BadRow{"BlankOnly", " ", '.'}, BadRow{"SignOnly", "+", '.'},
                    BadRow{"MinusOnly", "-", '.'}, BadRow{"SignAndBlanks", " - ", '.'},
                    BadRow{"TwoExponentSigns", "1e+-3", '.'}, BadRow{"TwoSigns", "+-1", '.'},
                    BadRow{"BlankAfterSign", "- 1", '.'}, BadRow{"BlankInside", "1 5", '.'},
                    BadRow{"BlankBeforeExponent", "1 e5", '.'}, BadRow{"SeparatorInExponent", "1e5.", '.'},
                    BadRow{"SecondExponent", "1e5e", '.'},
                    BadRow{"NulInside",
                           std::string("5\0"
                                       "2",
                                       3),
                           '.'},
                    BadRow{"NulAtEnd", std::string("5\0", 2), '.'}, BadRow{"LeadingTab", "\t5", '.'},
                    BadRow{"TrailingTab", "5\t", '.'}, BadRow{"TrailingNewline", "5\n", '.'},
                    BadRow{"Utf8Minus",
                           "\xE2\x88\x92"
                           "5",
                           '.'},
                    BadRow{"ArabicDigit", "\xD9\xA1", '.'}, BadRow{"PointWithCommaSeparator", "1.5", ','},
                    BadRow{"PointAloneWithCommaSeparator", ".", ','}),
    rowName<BadRow>);

// Beyond the extended range (about 1.19e4932) the text is no number at all.
INSTANTIATE_TEST_SUITE_P(BeyondExtendedRange, StrToFloatInvalid,
                         testing::Values(BadRow{"TenToFiveThousand", "1e5000", '.'},
                                         BadRow{"Negative", "-1e5000", '.'},
                                         BadRow{"JustAbove", "1.19e4932", '.'},
                                         BadRow{"AboveRoundingLimit", "1.18973149535723176506e4932", '.'},
                                         BadRow{"HugeExponent", "1e99999999999999999999", '.'},
                                         BadRow{"ManyDigits", "1" + std::string(5000, '0'), '.'}),
                         rowName<BadRow>);

class StrToFloatOverflow : public testing::TestWithParam<BadRow> {};

TEST_P(StrToFloatOverflow, RaisesOverflow)
{
    const BadRow &row = GetParam();
    // Texts in this table are numbers too large for a double, and they raise EOverflow rather than
    // EConvertError.
    EXPECT_THROW(StrToFloat(row.text, row.separator), EOverflow);
}

// Within the extended range but beyond the double range: the store overflows.
INSTANTIATE_TEST_SUITE_P(
    BeyondDoubleRange, StrToFloatOverflow,
    testing::Values(BadRow{"TenToFourHundred", "1e400", '.'}, BadRow{"NegativeJustAbove", "-1e309", '.'},
                    BadRow{"RoundsUpToInfinity", "1.7976931348623159e308", '.'},
                    BadRow{"HalfwayAboveLargest", kHalfwayAboveLargest, '.'},
                    BadRow{"NearExtendedLimit", "1.1897e4932", '.'},
                    BadRow{"BelowExtendedRoundingLimit", "1.18973149535723176505e4932", '.'},
                    BadRow{"TenTo4932", "1e4932", '.'}, BadRow{"WithComma", "2,5e400", ','}),
    rowName<BadRow>);

// The message must carry non-ASCII bytes and embedded NULs through unchanged.
TEST(StrToFloatMessage, KeepsTheTextByteForByte)
{
    const std::string text = "  1,5 \xC3\xA4\0x";
    const std::string withNul(text.data(), text.size() + 2);
    try {
        StrToFloat(withNul, '.');
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        // Built from withNul itself, so every byte of the input, NUL included, must appear between
        // the quotes.
        const std::string expected = "'" + withNul + "' is not a valid floating point value";
        EXPECT_EQ(e.message(), expected);
    }
    try {
        StrToFloat("12abc", '.');
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        // what() gives the same message as message(), as a C string.
        EXPECT_STREQ(e.what(), "'12abc' is not a valid floating point value");
    }
}

// The window runs with the user's C locale; a German one must not change what "."
// means to the conversion or the format.
TEST(StrToFloatLocale, IgnoresTheProcessLocale)
{
    // The returned name is copied at once, because a later setlocale call may overwrite the buffer
    // it points into.
    const char *old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    // Both common spellings of the German UTF-8 locale are tried. If neither is installed, the
    // locale is left unchanged and the test is skipped.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no German locale installed";
    const double dot = StrToFloat("1.5", '.');
    const std::string text = FloatToStr(1.5, '.');
    bool commaRejected = false;
    try {
        StrToFloat("1,5", '.');
    } catch (const EConvertError &) {
        commaRejected = true;
    }
    // The process locale is restored before any check, so the following tests run with the locale
    // they started with.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(dot, 1.5);
    EXPECT_EQ(text, "1.5");
    EXPECT_TRUE(commaRejected);
}

// ---------------------------------------------------------------- both ways

struct RoundTripRow {
    const char *name;
    double value;
    // The value whose bits StrToFloat must return when it reads the formatted text back.
    double rounded; // the value rounded to 15 significant digits
};

void PrintTo(const RoundTripRow &row, std::ostream *os)
{
    *os << row.name;
}

class NumberTextRoundTrip : public testing::TestWithParam<RoundTripRow> {};

TEST_P(NumberTextRoundTrip, ReadsBackTheRoundedValue)
{
    const RoundTripRow &row = GetParam();
    // Both separators must read back the same double, because the separator changes only one
    // character of the text.
    for (char separator : {'.', ','}) {
        const std::string text = FloatToStr(row.value, separator);
        EXPECT_TRUE(SameDouble(row.rounded, StrToFloat(text, separator))) << text;
    }
}

// Each expected value is the 15-digit text read back as a double. Carries and ties land on the
// rounded-up value, and a 16-digit whole number comes back as 9.00719925474099e15.
INSTANTIATE_TEST_SUITE_P(
    AwkwardValues, NumberTextRoundTrip,
    testing::Values(RoundTripRow{"Pi", 3.141592653589793, 3.14159265358979},
                    RoundTripRow{"PointOnePlusPointTwo", 0.1 + 0.2, 0.3},
                    RoundTripRow{"TwoThirds", 2.0 / 3.0, 0.666666666666667},
                    RoundTripRow{"NegativeThird", -1.0 / 3.0, -0.333333333333333},
                    RoundTripRow{"CarryIntoFixed", 9.999999999999999e-5, 0.0001},
                    RoundTripRow{"CarryOutOfFixed", 999999999999999.9, 1e15},
                    RoundTripRow{"Tie", 123456789012344.5, 123456789012345.0},
                    RoundTripRow{"DyadicTie", 13.0 / 1048576.0, 1.23977661132813e-5},
                    RoundTripRow{"SmallestNormal", DBL_MIN, 2.2250738585072e-308},
                    RoundTripRow{"SmallestDenormal", DBL_TRUE_MIN, 4.94065645841247e-324},
                    RoundTripRow{"Denormal", 1.23456789012345678e-315, 1.23456789012346e-315},
                    RoundTripRow{"LargeWhole", 9007199254740993.0, 9.00719925474099e15},
                    RoundTripRow{"Exact", 0.113, 0.113}),
    rowName<RoundTripRow>);

// The largest doubles round up past the double range at 15 digits, so their text no
// longer fits into a double.
TEST(NumberTextRoundTripEdge, LargestDoubleTextOverflows)
{
    // DBL_MAX formats as 1.79769313486232E308, which is above DBL_MAX, so reading it back
    // overflows.
    EXPECT_THROW(StrToFloat(FloatToStr(DBL_MAX, '.'), '.'), EOverflow);
    // A 15-digit value just below DBL_MAX formats and reads back to the same double.
    EXPECT_TRUE(SameDouble(1.79769313486231e308, StrToFloat(FloatToStr(1.79769313486231e308, '.'), '.')));
}

} // namespace
} // namespace kurvex
