#include "platform/NumberText.h"

#include "platform/FloatErrors.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace kurvex {

namespace {

constexpr int kDigits = 15;

// The magnitude rounded to kDigits significant digits: digits[0..count) without
// trailing zeros, and the exponent e for which the value is 0.d1d2... x 10^e.
struct Rounded {
    char digits[kDigits];
    int count;
    int exponent;
};

int parseExponent(const char *p, const char *end)
{
    const bool negative = *p == '-';
    ++p;
    int e = 0;
    for (; p != end; ++p)
        e = e * 10 + (*p - '0');
    return negative ? -e : e;
}

// True when the positive finite double m is exactly d x 10^p, d odd. A tie at the
// sixteenth digit is such a value (its last digit is 5), and only then does the
// library's round-half-even differ from the round-half-up that is wanted here.
bool equalsOddTimesPowerOf10(double m, std::uint64_t d, int p)
{
    const auto bits = std::bit_cast<std::uint64_t>(m);
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t mant = bits & ((std::uint64_t{1} << 52) - 1);
    int q = -1074;
    if (biased != 0) {
        mant |= std::uint64_t{1} << 52;
        q = biased - 1075;
    }
    const int zeros = std::countr_zero(mant);
    mant >>= zeros;
    q += zeros;
    // d x 10^p = (d x 5^p) x 2^p with an odd first factor, so both the odd parts and
    // the powers of two must agree.
    if (q != p)
        return false;
    if (p >= 0) {
        std::uint64_t odd = d;
        for (int i = 0; i < p; ++i) {
            if (odd > mant / 5)
                return false;
            odd *= 5;
        }
        return odd == mant;
    }
    std::uint64_t odd = d;
    for (int i = 0; i < -p; ++i) {
        if (odd % 5 != 0)
            return false;
        odd /= 5;
    }
    return odd == mant;
}

void incrementDigits(Rounded &r)
{
    int i = kDigits - 1;
    while (i >= 0 && r.digits[i] == '9')
        r.digits[i--] = '0';
    if (i >= 0) {
        ++r.digits[i];
    } else {
        r.digits[0] = '1';
        ++r.exponent;
    }
}

Rounded roundTo15(double magnitude)
{
    Rounded r;
    // Sixteen correctly rounded digits decide the fifteen-digit rounding unless the
    // sixteenth is a 5, which may be exact (a tie) or itself rounded.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, kDigits);
    // buf: d '.' 15 digits 'e' sign exponent
    r.digits[0] = buf[0];
    std::memcpy(r.digits + 1, buf + 2, kDigits - 1);
    const char sixteenth = buf[kDigits + 1];
    r.exponent = parseExponent(buf + kDigits + 3, res.ptr) + 1;

    bool up = sixteenth > '5';
    if (sixteenth == '5') {
        std::uint64_t d = 0;
        for (int i = 0; i < kDigits; ++i)
            d = d * 10 + static_cast<std::uint64_t>(r.digits[i] - '0');
        d = d * 10 + 5;
        if (equalsOddTimesPowerOf10(magnitude, d, r.exponent - 1 - kDigits)) {
            up = true;
        } else {
            // Not a tie, so the library's own fifteen-digit rounding is the answer.
            const auto res15 =
                std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, kDigits - 1);
            r.digits[0] = buf[0];
            std::memcpy(r.digits + 1, buf + 2, kDigits - 1);
            r.exponent = parseExponent(buf + kDigits + 2, res15.ptr) + 1;
        }
    }
    if (up)
        incrementDigits(r);

    r.count = kDigits;
    while (r.count > 1 && r.digits[r.count - 1] == '0')
        --r.count;
    return r;
}

[[noreturn]] void notANumber(std::string_view text)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string FloatToStr(double value, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    const Rounded r = roundTo15(std::fabs(value));
    const int e = r.exponent;
    std::string out;
    out.reserve(24);
    if (value < 0)
        out += '-';
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<std::size_t>(-e), '0');
            out.append(r.digits, static_cast<std::size_t>(r.count));
        } else if (r.count <= e) {
            out.append(r.digits, static_cast<std::size_t>(r.count));
            out.append(static_cast<std::size_t>(e - r.count), '0');
        } else {
            out.append(r.digits, static_cast<std::size_t>(e));
            out += decimalSeparator;
            out.append(r.digits + e, static_cast<std::size_t>(r.count - e));
        }
    } else {
        out += r.digits[0];
        if (r.count > 1) {
            out += decimalSeparator;
            out.append(r.digits + 1, static_cast<std::size_t>(r.count - 1));
        }
        out += 'E';
        char buf[8];
        const auto res = std::to_chars(buf, buf + sizeof buf, e - 1);
        out.append(buf, res.ptr);
    }
    return out;
}

double StrToFloat(std::string_view text, char decimalSeparator)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t intBegin = i;
    while (i < n && isDigit(text[i]))
        ++i;
    const std::size_t intEnd = i;
    std::size_t fracBegin = i;
    std::size_t fracEnd = i;
    bool separator = false;
    if (i < n && text[i] == decimalSeparator) {
        separator = true;
        fracBegin = ++i;
        while (i < n && isDigit(text[i]))
            ++i;
        fracEnd = i;
    }
    if (intEnd == intBegin && !separator)
        notANumber(text);

    // The exponent saturates far beyond any range that matters, so that a long run
    // of exponent digits cannot overflow the arithmetic below.
    constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;
    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        for (; i < n && isDigit(text[i]); ++i)
            if (exponent < kExponentCap)
                exponent = exponent * 10 + (text[i] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        notANumber(text);

    // Significant digits without leading and trailing zeros, the value being
    // 0.digits x 10^decimalExponent.
    std::string digits;
    std::int64_t leadingZeros = 0;
    bool seenNonZero = false;
    auto take = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            if (!seenNonZero) {
                if (text[k] == '0') {
                    ++leadingZeros;
                    continue;
                }
                seenNonZero = true;
            }
            digits += text[k];
        }
    };
    take(intBegin, intEnd);
    take(fracBegin, fracEnd);
    const double zero = negative ? -0.0 : 0.0;
    if (!seenNonZero)
        return zero;
    while (digits.back() == '0')
        digits.pop_back();
    const std::int64_t decimalExponent =
        static_cast<std::int64_t>(intEnd - intBegin) - leadingZeros + exponent;

    // From 10^(max_exponent10 + 2) up a value is beyond the extended range, and 10^-5000
    // is far below the smallest double denormal; between them the library converts with
    // correct rounding.
    if (decimalExponent > std::numeric_limits<long double>::max_exponent10 + 2)
        notANumber(text);
    if (decimalExponent < -5000)
        return zero;

    std::string normal;
    normal.reserve(digits.size() + 24);
    if (negative)
        normal += '-';
    normal += digits;
    normal += 'e';
    normal += std::to_string(decimalExponent - static_cast<std::int64_t>(digits.size()));
    const char *first = normal.data();
    const char *last = first + normal.size();

    double value = 0;
    const auto res = std::from_chars(first, last, value);
    if (res.ec == std::errc{})
        return value;
    // Out of range: below the denormals it becomes zero; above, the extended range
    // decides between an overflow on the store and a text that is no number at all.
    if (decimalExponent <= 0)
        return zero;
    long double wide = 0;
    if (std::from_chars(first, last, wide).ec != std::errc{})
        notANumber(text);
    throw EOverflow();
}

} // namespace kurvex
