// SPDX-License-Identifier: MIT
// Fuzzes StrToFloat against a second reading of the same grammar: a regular
// expression decides acceptance, the C library's strtod (in the "C" locale) the
// value, and a big-number limit the edge of the extended range.
//
// Input: the first byte picks the separator (',' for a comma, anything else '.'), the
// rest is the text.
#include "platform/FloatErrors.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <regex>
#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

std::regex grammar(char separator)
{
    const std::string sep =
        std::strchr("\\^$.|?*+()[]{}", separator) ? std::string("\\") + separator : std::string(1, separator);
    // 1 sign, 2 whole digits, 3 fraction after whole digits, 4 fraction alone,
    // 5 exponent sign, 6 exponent digits
    return std::regex(" *([+-]?)(?:([0-9]+)(?:" + sep + "([0-9]*))?|" + sep +
                          "([0-9]*))(?:[eE]([+-]?)([0-9]*))? *",
                      std::regex::ECMAScript);
}

// Decimal digits of 2^16384 - 2^16319: a value at or above it rounds to infinity in
// the 80-bit format (the largest finite value has 64 one bits; the tie goes to even).
std::string extendedLimit()
{
    using Big = std::vector<std::uint32_t>; // base 1e9, least significant first
    auto power2 = [](int n) {
        Big b{1};
        for (; n > 0; n -= 29) {
            const std::uint64_t f = std::uint64_t{1} << (n < 29 ? n : 29);
            std::uint64_t carry = 0;
            for (auto &limb : b) {
                const std::uint64_t x = limb * f + carry;
                limb = static_cast<std::uint32_t>(x % 1000000000);
                carry = x / 1000000000;
            }
            while (carry) {
                b.push_back(static_cast<std::uint32_t>(carry % 1000000000));
                carry /= 1000000000;
            }
        }
        return b;
    };
    Big a = power2(16384);
    const Big b = power2(16319);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t x = std::int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
        borrow = x < 0;
        if (x < 0)
            x += 1000000000;
        a[i] = static_cast<std::uint32_t>(x);
    }
    while (a.back() == 0)
        a.pop_back();
    std::string s = std::to_string(a.back());
    for (std::size_t i = a.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(a[i]);
        s += std::string(9 - part.size(), '0') + part;
    }
    return s;
}

enum class Outcome { Value, ConvertError, Overflow };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The regular expression engine recurses per character.
    if (size < 1 || size > 2000)
        return 0;
    static const std::regex dotGrammar = grammar('.');
    static const std::regex commaGrammar = grammar(',');
    static const std::string limit = extendedLimit();
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    check(limit.size() == 4933 && limit.compare(0, 20, "11897314953572317650") == 0);

    const char separator = data[0] == ',' ? ',' : '.';
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);

    Outcome outcome = Outcome::Value;
    double value = 0;
    try {
        value = kurvex::StrToFloat(text, separator);
    } catch (const kurvex::EConvertError &e) {
        outcome = Outcome::ConvertError;
        check(e.message() == "'" + text + "' is not a valid floating point value");
    } catch (const kurvex::EOverflow &) {
        outcome = Outcome::Overflow;
    } catch (...) {
        __builtin_trap();
    }

    std::smatch m;
    if (!std::regex_match(text, m, separator == ',' ? commaGrammar : dotGrammar)) {
        check(outcome == Outcome::ConvertError);
        return 0;
    }

    const std::string whole = m[2].str();
    const std::string fraction = m[2].matched ? m[3].str() : m[4].str();
    const std::string expDigits = m[6].str();
    const std::string normal = m[1].str() + (whole.empty() ? "0" : whole) + "." + fraction + "e" +
                               m[5].str() + (expDigits.empty() ? "0" : expDigits);
    char *end = nullptr;
    const double expected = strtod_l(normal.c_str(), &end, cLocale);
    check(end == normal.c_str() + normal.size());

    if (std::isfinite(expected)) {
        check(outcome == Outcome::Value);
        check(std::memcmp(&value, &expected, sizeof value) == 0);
        return 0;
    }

    // Beyond the double range: the extended range decides which error.
    const std::string digits = whole + fraction;
    const std::size_t first = digits.find_first_not_of('0');
    check(first != std::string::npos);
    const std::size_t expFirst = expDigits.find_first_not_of('0');
    const std::string expSignificant = expFirst == std::string::npos ? "" : expDigits.substr(expFirst);
    long long exponent = 0;
    if (expSignificant.size() > 15)
        exponent = 1'000'000'000'000'000'000;
    else if (!expSignificant.empty())
        exponent = std::stoll(expSignificant);
    if (m[5].str() == "-")
        exponent = -exponent;
    // value = 0.d... x 10^decimal
    const long long decimal = static_cast<long long>(whole.size()) - static_cast<long long>(first) + exponent;
    bool beyondExtended = decimal > 4933;
    if (decimal == 4933) {
        std::string d = digits.substr(first);
        const std::size_t n = std::max(d.size(), limit.size());
        d.resize(n, '0');
        std::string l = limit;
        l.resize(n, '0');
        beyondExtended = d >= l;
    }
    check(outcome == (beyondExtended ? Outcome::ConvertError : Outcome::Overflow));
    return 0;
}
