// SPDX-License-Identifier: MIT
// Fuzzes FloatToStr against a reference rounding built on the C library's exact
// decimal expansion (printf prints every digit of a double at a precision of 800),
// rounded half up by hand; the text must also read back with StrToFloat.
//
// Input: eight bytes are the double; a ninth byte, if present, picks the separator
// (odd: ',', otherwise '.'). A tenth picks places (0-23) for shownText, which must give
// FloatToStr of roundToPlaces, or the same fault.
#include "platform/FloatErrors.h"
#include "platform/InputRules.h"
#include "platform/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct Decimal {
    std::string digits; // no leading or trailing zeros
    int exponent;       // value = 0.digits x 10^exponent
};

Decimal reference(double magnitude)
{
    static char buf[1000];
    std::snprintf(buf, sizeof buf, "%.800e", magnitude);
    std::string all(1, buf[0]);
    const char *p = buf + 2;
    while (isDigit(*p))
        all += *p++;
    check(*p == 'e');
    int exponent = std::atoi(p + 1) + 1;
    std::string d = all.substr(0, 15);
    if (all[15] >= '5') {
        int i = 14;
        while (i >= 0 && d[static_cast<std::size_t>(i)] == '9')
            d[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            d = "1" + d.substr(0, 14);
            ++exponent;
        } else {
            ++d[static_cast<std::size_t>(i)];
        }
    }
    while (d.back() == '0')
        d.pop_back();
    return {d, exponent};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 8)
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value))
        return 0;
    const char sep = size > 8 && (data[8] & 1) ? ',' : '.';
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);

    if (size > 9) {
        const int places = data[9] % 24;
        std::string rounded, shown;
        try {
            rounded = kurvex::FloatToStr(kurvex::roundToPlaces(value, places), sep);
        } catch (const kurvex::EOverflow &) {
            rounded = "overflow";
        }
        try {
            shown = kurvex::shownText(value, places, sep);
        } catch (const kurvex::EOverflow &) {
            shown = "overflow";
        }
        check(shown == rounded);
    }

    const std::string text = kurvex::FloatToStr(value, sep);
    if (value == 0) {
        check(text == "0");
        const double back = kurvex::StrToFloat(text, sep);
        check(back == 0 && !std::signbit(back));
        return 0;
    }

    // Shape: [-] whole [sep fraction] [E [-] exponent], nothing else.
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    check(negative == std::signbit(value));
    if (negative)
        ++i;
    std::string mantissa;
    int wholeLength = 0;
    while (i < text.size() && isDigit(text[i])) {
        mantissa += text[i++];
        ++wholeLength;
    }
    check(wholeLength > 0);
    check(wholeLength == 1 || text[negative ? 1 : 0] != '0');
    bool hasSeparator = false;
    if (i < text.size() && text[i] == sep) {
        hasSeparator = true;
        ++i;
        const std::size_t fractionStart = i;
        while (i < text.size() && isDigit(text[i]))
            mantissa += text[i++];
        check(i > fractionStart && text[i - 1] != '0');
    }
    bool scientific = false;
    int exponent10 = 0;
    if (i < text.size() && text[i] == 'E') {
        scientific = true;
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && text[i] == '-') {
            negativeExponent = true;
            ++i;
        }
        check(i < text.size() && text[i] != '0');
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            exponent10 = exponent10 * 10 + (text[i++] - '0');
        check(i > start && i - start <= 3);
        if (negativeExponent)
            exponent10 = -exponent10;
    }
    check(i == text.size());

    // Digits and exponent equal the reference rounding.
    const std::size_t first = mantissa.find_first_not_of('0');
    check(first != std::string::npos);
    std::string digits = mantissa.substr(first);
    while (digits.back() == '0')
        digits.pop_back();
    const int exponent = wholeLength - static_cast<int>(first) + exponent10;
    const Decimal expected = reference(std::fabs(value));
    check(digits.size() <= 15);
    check(digits == expected.digits);
    check(exponent == expected.exponent);

    // Fixed notation exactly for 1e-4 <= |rounded| < 1e15.
    const bool fixedRange = expected.exponent >= -3 && expected.exponent <= 15;
    check(scientific != fixedRange);
    if (scientific)
        check(wholeLength == 1 && mantissa[0] != '0' && (hasSeparator == (digits.size() > 1)));
    else if (expected.exponent <= 0)
        check(wholeLength == 1 && mantissa[0] == '0' && hasSeparator);
    else
        check(wholeLength == expected.exponent);

    // Reads back as the rounded value; 15 digits of the largest doubles exceed the range.
    const std::string rounded =
        (negative ? "-0." : "0.") + expected.digits + "e" + std::to_string(expected.exponent);
    const double target = strtod_l(rounded.c_str(), nullptr, cLocale);
    try {
        const double back = kurvex::StrToFloat(text, sep);
        check(std::isfinite(target));
        check(std::memcmp(&back, &target, sizeof back) == 0);
    } catch (const kurvex::EOverflow &) {
        check(std::isinf(target));
    } catch (...) {
        __builtin_trap();
    }
    return 0;
}
