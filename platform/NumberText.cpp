// SPDX-License-Identifier: MIT
#include "platform/NumberText.h"

#include "platform/FloatErrors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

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

// The shortest text that reads back as the same double lies within half a unit in
// the last place of it, and a double's unit is finer than a fifteen-digit step, so
// when that text has at most fifteen digits it is already the rounding wanted (no tie
// can be that close). Not so for denormals, whose unit is coarse. Most shown values
// are rounded to a few places and take this way.
bool shortestFits(double magnitude, Rounded &r)
{
    if (magnitude < std::numeric_limits<double>::min())
        return false;
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    // buf: d ['.' digits] 'e' sign exponent
    const char *mark =
        static_cast<const char *>(std::memchr(buf, 'e', static_cast<std::size_t>(res.ptr - buf)));
    const int count = mark - buf == 1 ? 1 : static_cast<int>(mark - buf) - 1;
    if (count > kDigits)
        return false;
    r.digits[0] = buf[0];
    if (count > 1)
        std::memcpy(r.digits + 1, buf + 2, static_cast<std::size_t>(count - 1));
    r.count = count;
    r.exponent = parseExponent(mark + 1, res.ptr) + 1;
    while (r.count > 1 && r.digits[r.count - 1] == '0')
        --r.count;
    return true;
}

// From 1e-13 to below 1e15 the magnitude times 10^s (s at most 27, so the power is
// exact in extended precision) is a fifteen-digit integer plus a fraction, with an
// error far below 1e-4 from the one rounding of the product. Only a fraction too near
// one half to tell the side of the tie is left to the slower ways.
bool scaledFits(double magnitude, Rounded &r)
{
    // The nearest whole number below needs a unit of 1 in the last place of 2^63.
    if constexpr (std::numeric_limits<long double>::digits != 64) {
        return false;
    } else {
        static constexpr long double kPowers[] = {
            1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
            1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
        // Decimal exponents by comparison; the doubles of the negative powers are not
        // exact, so the guess may be one off, which the scaling below corrects.
        static constexpr double kBounds[] = {1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4,
                                             1e-3,  1e-2,  1e-1,  1e0,   1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                             1e7,   1e8,   1e9,   1e10,  1e11, 1e12, 1e13, 1e14, 1e15};
        if (!(magnitude >= kBounds[0] && magnitude < kBounds[28]))
            return false;
        const int e10 = static_cast<int>(std::upper_bound(std::begin(kBounds), std::end(kBounds), magnitude) -
                                         std::begin(kBounds)) -
                        14;
        int s = 14 - e10;
        long double scaled = 0;
        for (int tries = 0; tries < 3; ++tries) {
            if (s < 0 || s > 27)
                return false;
            scaled = static_cast<long double>(magnitude) * kPowers[s];
            if (scaled >= 1e15L)
                --s;
            else if (scaled < 1e14L)
                ++s;
            else
                break;
        }
        if (!(scaled >= 1e14L && scaled < 1e15L))
            return false;
        // The nearest whole number by adding and taking away 2^63 (whose unit in the
        // last place is 1), and through a double, which holds it exactly: the x87
        // floor and integer store would each switch the rounding mode and back.
        constexpr long double kWhole = 9223372036854775808.0L;
        const long double nearest = (scaled + kWhole) - kWhole;
        const long double off = scaled - nearest; // exact, within one half
        if (std::fabs(off) > 0.499L)
            return false;
        auto m = static_cast<std::uint64_t>(static_cast<double>(nearest));
        if (m == 1'000'000'000'000'000) { // rounded up into a sixteenth digit
            m /= 10;
            --s;
        }
        // Two digits at a time, in 32-bit arithmetic: eight digits, then seven.
        static constexpr auto kPairs = [] {
            std::array<char, 200> pairs{};
            for (int i = 0; i < 100; ++i) {
                pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
                pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
            }
            return pairs;
        }();
        auto high = static_cast<std::uint32_t>(m / 100'000'000),
             low = static_cast<std::uint32_t>(m % 100'000'000);
        for (int i = kDigits - 2; i >= 7; i -= 2, low /= 100)
            std::memcpy(r.digits + i, &kPairs[2 * (low % 100)], 2);
        for (int i = 5; i >= 1; i -= 2, high /= 100)
            std::memcpy(r.digits + i, &kPairs[2 * (high % 100)], 2);
        r.digits[0] = static_cast<char>('0' + high);
        r.exponent = kDigits - s;
        r.count = kDigits;
        while (r.count > 1 && r.digits[r.count - 1] == '0')
            --r.count;
        return true;
    }
}

Rounded roundTo15(double magnitude)
{
    Rounded r;
    if (scaledFits(magnitude, r) || shortestFits(magnitude, r))
        return r;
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
    return decimalText(value < 0, std::string_view(r.digits, static_cast<std::size_t>(r.count)), r.exponent,
                       decimalSeparator);
}

NumberText::NumberText(std::string_view text)
{
    if (text.size() > kCapacity)
        throw std::length_error("a number's text of " + std::to_string(text.size()) + " characters");
    std::memcpy(text_, text.data(), text.size());
    size_ = static_cast<unsigned char>(text.size());
}

std::string decimalText(bool negative, std::string_view digits, int exponent, char decimalSeparator)
{
    return decimalNumberText(negative, digits, exponent, decimalSeparator).str();
}

NumberText decimalNumberText(bool negative, std::string_view digits, int exponent, char decimalSeparator)
{
    const int e = exponent;
    const int count = static_cast<int>(digits.size());
    // At most 22 characters: sign, "0.", three zeros and fifteen digits, or the "E" form.
    NumberText text;
    char *const out = text.text_;
    char *p = out;
    auto put = [&p](const char *from, int n) {
        std::memcpy(p, from, static_cast<std::size_t>(n));
        p += n;
    };
    auto zeros = [&p](int n) {
        std::memset(p, '0', static_cast<std::size_t>(n));
        p += n;
    };
    if (negative)
        *p++ = '-';
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            *p++ = '0';
            *p++ = decimalSeparator;
            zeros(-e);
            put(digits.data(), count);
        } else if (count <= e) {
            put(digits.data(), count);
            zeros(e - count);
        } else {
            put(digits.data(), e);
            *p++ = decimalSeparator;
            put(digits.data() + e, count - e);
        }
    } else {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = decimalSeparator;
            put(digits.data() + 1, count - 1);
        }
        *p++ = 'E';
        p = std::to_chars(p, out + NumberText::kCapacity, e - 1).ptr;
    }
    text.size_ = static_cast<unsigned char>(p - out);
    return text;
}

namespace {

// The eight decimal digits of n < 10^8, leading zeros included, as the bytes 0-9 in the
// order they are written (the first in the lowest byte): all eight at once, without a
// division or a branch (each step splits every lane by a multiplication and a shift).
std::uint64_t eightDigits(std::uint32_t n)
{
    std::uint64_t x = (n / 10000) | (std::uint64_t{n % 10000} << 32);
    const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007FULL;
    x = hundreds | ((x - hundreds * 100) << 16);
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000FULL;
    return tens | ((x - tens * 10) << 8);
}

constexpr std::uint64_t kZeros = 0x3030303030303030ULL; // '0' in every byte

} // namespace

bool wholeNumberText(bool negative, std::uint64_t whole, int places, char decimalSeparator, NumberText &text)
{
    static constexpr auto kTens = [] {
        std::array<std::uint64_t, 16> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    // Up to eight places, which hold one word of digits; more take the general way.
    if (whole == 0 || whole >= kTens[15] || places < 0 || places > 8)
        return false;
    // Below 0.0001 the general format turns to "E" notation.
    if (places >= 4 && whole < kTens[static_cast<std::size_t>(places - 4)])
        return false;
    std::uint64_t integer = 0, fraction = 0;
    // By a constant power of ten, which the compiler turns into a multiplication: a
    // division by a variable takes ten times as long.
    [&]<std::size_t... P>(std::index_sequence<P...>)
    {
        static_cast<void>(((places == static_cast<int>(P) &&
                            (integer = whole / kTens[P], fraction = whole % kTens[P], true)) ||
                           ...));
    }
    (std::make_index_sequence<9>{});

    // Whole words of digits moved into place: a batch writes millions of these texts. The
    // words may write past the text's end, within its storage: at most 1 + 15 + 1 + 8.
    char *p = text.text_;
    *p = '-';
    p += negative ? 1 : 0;
    const auto put = [&p](std::uint64_t digits, int count) {
        digits += kZeros;
        std::memcpy(p, &digits, sizeof digits);
        p += count;
    };
    const auto putWhole = [&](std::uint32_t n) { // without its leading zeros, "0" for 0
        const std::uint64_t digits = eightDigits(n);
        const int zeros = n == 0 ? 7 : std::countr_zero(digits) / 8;
        put(digits >> (8 * zeros), 8 - zeros);
    };
    if (integer >= kTens[8]) {
        putWhole(static_cast<std::uint32_t>(integer / kTens[8]));
        put(eightDigits(static_cast<std::uint32_t>(integer % kTens[8])), 8);
    } else {
        putWhole(static_cast<std::uint32_t>(integer));
    }
    if (fraction != 0) {
        *p++ = decimalSeparator;
        // The fraction's places are the last of the eight digits; its trailing zeros are
        // the word's top bytes that are zero.
        const std::uint64_t digits = eightDigits(static_cast<std::uint32_t>(fraction)) >> (8 * (8 - places));
        put(digits, 8 - std::countl_zero(digits) / 8);
    }
    text.size_ = static_cast<unsigned char>(p - text.text_);
    return true;
}

namespace {

// Plain digits with at most one separator and at most fifteen digits in all: the
// digits form an exact integer and the power of ten is exact, so one division gives
// the correctly rounded value. Returns false for anything else.
bool plainShortNumber(std::string_view text, char decimalSeparator, double &value)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (text.empty() || text.size() > 16)
        return false;
    std::int64_t mantissa = 0;
    int digits = 0, fraction = -1;
    for (char c : text) {
        if (isDigit(c)) {
            mantissa = mantissa * 10 + (c - '0');
            ++digits;
            if (fraction >= 0)
                ++fraction;
        } else if (c == decimalSeparator && fraction < 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 15)
        return false;
    value = static_cast<double>(mantissa) / kPowers[fraction < 0 ? 0 : fraction];
    return true;
}

} // namespace

double StrToFloat(std::string_view text, char decimalSeparator)
{
    if (double quick; plainShortNumber(text, decimalSeparator, quick))
        return quick;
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
