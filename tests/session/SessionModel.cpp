// SPDX-License-Identifier: MIT
#include "SessionModel.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace kurvex::session {

namespace {

// Accepts only the ASCII digits 0 to 9, so the parse does not depend on any locale's idea of a
// digit.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// QApplication adopts the environment's locale; the reference conversions must not.
locale_t cLocale()
{
    // Created once on first use and reused by every conversion, so later calls do not build a new
    // locale each time.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t{});
    return loc;
}

// The pieces of a text of the accepted input form, or nothing.
struct NumberPieces {
    bool negative = false;
    std::string whole, fraction;
    bool negativeExponent = false;
    std::string exponent;
};

// Accepts optional spaces, an optional sign, digits, one separator with digits, and an exponent
// letter whose sign and digits may both be missing; anything left over rejects the text. With '.',
// "5." gives whole "5" and an empty fraction, "1e-" gives whole "1" and a negative exponent
// without digits, and "e5" fails because neither digits nor the separator come before the letter.
std::optional<NumberPieces> parseInputForm(std::string_view s, char separator)
{
    NumberPieces p;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        p.negative = s[i++] == '-';
    while (i < n && isDigit(s[i]))
        p.whole += s[i++];
    bool sep = false;
    if (i < n && s[i] == separator) {
        sep = true;
        ++i;
        while (i < n && isDigit(s[i]))
            p.fraction += s[i++];
    }
    // A lone separator passes this check, so its empty pieces normalize to zero.
    if (p.whole.empty() && p.fraction.empty() && !sep)
        return std::nullopt;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            p.negativeExponent = s[i++] == '-';
        while (i < n && isDigit(s[i]))
            p.exponent += s[i++];
    }
    while (i < n && s[i] == ' ')
        ++i;
    // A second exponent letter or a second separator stops the scan early and ends here, e.g.
    // "1ee2" or "1.5.".
    if (i != n)
        return std::nullopt;
    return p;
}

// A copy that the C library reads in its own grammar.
std::string normalized(const NumberPieces &p)
{
    std::string t;
    if (p.negative)
        t += '-';
    // Empty parts become "0", so every set of pieces gives a complete C literal: "5." becomes
    // "5.0e+0" and "1e-" becomes "1.0e-0".
    t += p.whole.empty() ? "0" : p.whole;
    t += '.';
    t += p.fraction.empty() ? "0" : p.fraction;
    t += 'e';
    t += p.negativeExponent ? '-' : '+';
    t += p.exponent.empty() ? "0" : p.exponent;
    return t;
}

bool allDigits(std::string_view s)
{
    for (char c : s)
        if (!isDigit(c))
            return false;
    return true;
}

// Significant digits d1..dk: the first non-zero, at most fifteen, the last non-zero.
bool significantOk(std::string_view digits)
{
    return !digits.empty() && digits.size() <= 15 && digits.front() != '0' && digits.back() != '0' &&
           allDigits(digits);
}

bool matchesUnsigned(std::string_view s, char sep)
{
    // The exponent form is d1, then optionally the separator and more digits, then E, an optional
    // minus and one to four digits without a leading zero. A '+' after E is not stripped, so it
    // fails the digit test, e.g. "1E+15".
    const std::size_t e = s.find('E');
    if (e != std::string_view::npos) {
        const std::string_view mantissa = s.substr(0, e);
        std::string_view exponent = s.substr(e + 1);
        if (mantissa.empty() || !isDigit(mantissa[0]) || mantissa[0] == '0')
            return false;
        if (mantissa.size() > 1) {
            // d1, the separator, then at least one more digit, the last not zero
            if (mantissa[1] != sep || mantissa.size() < 3)
                return false;
            const std::string_view rest = mantissa.substr(2);
            if (!allDigits(rest) || rest.back() == '0' || rest.size() + 1 > 15)
                return false;
        }
        const bool negative = !exponent.empty() && exponent[0] == '-';
        if (negative)
            exponent.remove_prefix(1);
        if (exponent.empty() || !allDigits(exponent) || exponent[0] == '0' || exponent.size() > 4)
            return false;
        // At most four digits, so atoi stays in range; "5E-5" gives 5 and passes, while "5E-4"
        // gives 4 and fails.
        const int value = std::atoi(std::string(exponent).c_str());
        // E notation only outside the fixed range: below 1e-4 or from 1e15 up
        return negative ? value >= 5 : value >= 15;
    }
    const std::size_t dot = s.find(sep);
    const std::string_view whole = s.substr(0, dot);
    if (whole.empty() || !allDigits(whole))
        return false;
    if (dot == std::string_view::npos) // a whole number: no leading zero, below 1e15
        return whole[0] != '0' && whole.size() <= 15;
    const std::string_view fraction = s.substr(dot + 1);
    if (fraction.empty() || !allDigits(fraction) || fraction.back() == '0')
        return false;
    // Below one, the fraction may start with at most three zeros, which keeps the value at 1e-4 or
    // above. "0.0001" has three and passes, and "0.00005" has four and fails. The digits after
    // them must be 1 to 15 significant digits ending non-zero.
    if (whole == "0") {
        const std::size_t zeros = fraction.find_first_not_of('0');
        return zeros <= 3 && significantOk(fraction.substr(zeros));
    }
    // From one up, every digit counts as significant: "1234.5" counts 4 + 1 = 5.
    return whole[0] != '0' && whole.size() + fraction.size() <= 15;
}

} // namespace

bool textTaken(std::string_view bytes)
{
    if (bytes.empty())
        return false;
    const auto first = static_cast<unsigned char>(bytes[0]);
    // Compares with "0" as unsigned bytes. "0" alone is not taken, and neither is any text whose
    // first byte is a space, sign or '.', since those sort below '0'. "00" is taken, and so is any
    // text starting with a byte of 0x80 or more.
    return first > static_cast<unsigned char>('0') || (first == '0' && bytes.size() > 1);
}

Conversion convertInput(std::string_view bytes, char separator)
{
    if (!textTaken(bytes))
        return {Conversion::Kind::Ignored, 0};
    const std::optional<NumberPieces> parts = parseInputForm(bytes, separator);
    if (!parts)
        return {Conversion::Kind::NotANumber, 0};
    const std::string text = normalized(*parts);
    // Read first as long double: a text beyond even that range, like "1e5000", counts as no
    // number. "1e400" stays finite here and goes on to the double read.
    const long double wide = strtold_l(text.c_str(), nullptr, cLocale());
    if (std::isinf(wide))
        return {Conversion::Kind::NotANumber, 0};
    const double value = strtod_l(text.c_str(), nullptr, cLocale());
    // Finite as long double but infinite as double, such as "1e309", is the overflow case.
    // Underflowing texts like "1e-400" store 0 or a subnormal.
    if (std::isinf(value))
        return {Conversion::Kind::Overflow, 0};
    return {Conversion::Kind::Stored, value};
}

bool matchesGeneralFormat(std::string_view text, char separator)
{
    // A bare "0" is the only whole number accepted with a leading zero; "-0" still fails, because
    // matchesUnsigned rejects the leading zero.
    if (text == "0")
        return true;
    if (!text.empty() && text[0] == '-')
        text.remove_prefix(1);
    return matchesUnsigned(text, separator);
}

std::optional<double> shownValue(std::string_view text, char separator)
{
    if (!matchesGeneralFormat(text, separator))
        return std::nullopt;
    // The separator becomes '.' so the C-locale read sees its own grammar: "1,5E-7" with ',' reads
    // as 1.5e-7.
    std::string t(text);
    for (char &c : t)
        if (c == separator)
            c = '.';
    return strtod_l(t.c_str(), nullptr, cLocale());
}

std::string notANumberMessage(std::string_view bytes)
{
    // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "'" + std::string.
    std::string message = "'";
    message.append(bytes);
    message += "' is not a valid floating point value.";
    return message;
}

} // namespace kurvex::session
