// SPDX-License-Identifier: MIT
#include "platform/InputRules.h"

#include "platform/Extended.h"
#include "platform/NumberText.h"
#include "platform/Power.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kurvex {

bool textTaken(std::string_view text)
{
    if (text.empty())
        return false;
    const auto first = static_cast<unsigned char>(text.front());
    return first > '0' || (first == '0' && text.size() > 1);
}

namespace {

// Power10 for the usual places, taken once before main so that a batch reads them without
// a call or a guard.
const std::array<double, 23> kPowers = [] {
    std::array<double, 23> p{};
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = Power10(static_cast<std::int32_t>(i));
    return p;
}();

// floor(t) for |t| < 2^51 without a library call: the conversion truncates toward zero.
double floorSmall(double t)
{
    const auto whole = static_cast<double>(static_cast<std::int64_t>(t));
    return whole > t ? whole - 1 : whole;
}

// Out of line: the quick way below serves nearly every call and need not pay for this.
[[gnu::noinline]] double roundedWholeExtended(double p, double x)
{
    const double t = toDouble(Ext(p) * x + 0.5);
    return std::floor(t); // t is a double: the library's floor is exact and quick
}

// floor(10^n * x + 0.5), the whole number that roundToPlaces scales back.
double roundedWhole(double x, std::int32_t n)
{
    const double p = n >= 0 && n < static_cast<std::int32_t>(kPowers.size())
                         ? kPowers[static_cast<std::size_t>(n)]
                         : Power10(n);
    // In doubles first, as a batch rounds millions of values: the sum below and the
    // extended one both lie within a few units in the last place of the exact p x + 0.5,
    // so unless that is this close to a whole number both floors are the same.
    const double y = p * x;
    if (std::fabs(y) < 0x1p51) {
        const double t = y + 0.5;
        const double whole = floorSmall(t);
        const double margin = 8 * std::numeric_limits<double>::epsilon() * (std::fabs(y) + 1);
        if (t - whole > margin && whole + 1 - t > margin)
            return whole;
    }
    return roundedWholeExtended(p, x);
}

} // namespace

double roundToPlaces(double x, std::int32_t n)
{
    return toDouble(Ext(roundedWhole(x, n)) * Power10(-n));
}

std::string shownText(double x, std::int32_t n, char decimalSeparator)
{
    return shownNumberText(x, n, decimalSeparator).str();
}

namespace {

// shownNumberText where the quick way does not serve: the "E" form, and places or values
// beyond the usual.
[[gnu::noinline]] NumberText generalShownText(double x, std::int32_t n, char decimalSeparator, double w)
{
    if (n >= 0 && n <= 22 && std::fabs(w) < 1e15) {
        char digits[16];
        const char *end =
            std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(std::fabs(w))).ptr;
        const auto length = static_cast<int>(end - digits);
        int count = length;
        while (digits[count - 1] == '0')
            --count;
        return decimalNumberText(w < 0, std::string_view(digits, static_cast<std::size_t>(count)), length - n,
                                 decimalSeparator);
    }
    return NumberText(FloatToStr(roundToPlaces(x, n), decimalSeparator));
}

} // namespace

NumberText shownNumberText(double x, std::int32_t n, char decimalSeparator)
{
    // For the usual places the rounded value is w x 10^-n with a whole w of at most fifteen
    // digits, and its text is w's digits. The double that roundToPlaces makes of it is normal
    // and lies within 2^-52 (10^-n as a double, within an ulp) + 2^-64 + 2^-53 (the product's
    // two roundings) of it, relatively: below 3.4e-16. FloatToStr rounds to fifteen digits,
    // whose half step is at least 5e-16 of a value, so it gives back w's digits.
    double w = 0;
    if (n >= 0 && n <= 22) {
        w = roundedWhole(x, n);
        if (w == 0)
            return NumberText("0");
        NumberText text;
        if (std::fabs(w) < 1e15 &&
            wholeNumberText(w < 0, static_cast<std::uint64_t>(std::fabs(w)), n, decimalSeparator, text))
            return text;
    }
    return generalShownText(x, n, decimalSeparator, w);
}

} // namespace kurvex
