// SPDX-License-Identifier: MIT
#pragma once
// What the C++20 library of Debian's Emscripten (libc++ 13) lacks and the engine uses:
// std::bit_cast, std::make_unique_for_overwrite and the floating-point std::to_chars and std::from_chars.
// Given to the WebAssembly build only (-include), with the standard's meaning, over musl's printf and strtod,
// which round correctly; the browser tests compare every number the page shows with kurvex-calc's.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

template <class To, class From> constexpr To bit_cast(const From &from) noexcept
{
    return __builtin_bit_cast(To, from);
}

template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t n)
{
    return unique_ptr<T>(new remove_extent_t<T>[n]);
}

namespace kurvex_compat {

inline to_chars_result put(char *first, char *last, const char *text, size_t n)
{
    if (n > static_cast<size_t>(last - first))
        return {last, errc::value_too_large};
    memcpy(first, text, n);
    return {first + n, errc{}};
}

inline to_chars_result printed(char *first, char *last, const char *format, int precision, double value)
{
    char buf[400]; // a double's fixed text with 17 places is under 330 characters
    const int n = snprintf(buf, sizeof buf, format, precision, value);
    return put(first, last, buf, static_cast<size_t>(n));
}

// The fewest significant digits that read back as the value, as d.ddde[+-]xx.
inline int shortestScientific(double value, char (&buf)[40])
{
    for (int digits = 1;; ++digits) {
        const int n = snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
        if (digits == 17 || strtod(buf, nullptr) == value)
            return n;
    }
}

} // namespace kurvex_compat

inline to_chars_result to_chars(char *first, char *last, double value, chars_format format, int precision)
{
    const char *printfFormat = format == chars_format::fixed        ? "%.*f"
                               : format == chars_format::scientific ? "%.*e"
                                                                    : "%.*g";
    return kurvex_compat::printed(first, last, printfFormat, precision, value);
}

inline to_chars_result to_chars(char *first, char *last, double value, chars_format format)
{
    char sci[40];
    if (value != value || value - value != 0) // nan, inf
        return kurvex_compat::printed(first, last, "%.*g", 0, value);
    const int n = kurvex_compat::shortestScientific(value, sci);
    // The digits and the decimal exponent of the shortest text.
    const char *e = strchr(sci, 'e');
    const int exponent = atoi(e + 1);
    string digits;
    for (const char *p = sci; p < e; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const bool negative = sci[0] == '-';
    string fixed = negative ? "-" : "";
    if (exponent >= 0) {
        const size_t whole = static_cast<size_t>(exponent) + 1;
        fixed += digits.substr(0, whole);
        if (digits.size() < whole)
            fixed.append(whole - digits.size(), '0');
        else if (digits.size() > whole)
            fixed += "." + digits.substr(whole);
    } else {
        fixed += "0.";
        fixed.append(static_cast<size_t>(-exponent - 1), '0');
        fixed += digits;
    }
    if (format == chars_format::fixed ||
        (format == chars_format::general && fixed.size() <= static_cast<size_t>(n)))
        return kurvex_compat::put(first, last, fixed.data(), fixed.size());
    return kurvex_compat::put(first, last, sci, static_cast<size_t>(n));
}

inline to_chars_result to_chars(char *first, char *last, double value)
{
    return to_chars(first, last, value, chars_format::general);
}

namespace kurvex_compat {

// The length of the longest text from_chars takes: [-] digits [. digits] [e [+-] digits],
// or inf, infinity, nan, nan(chars), in any case; 0 if none.
inline size_t numberLength(const char *first, const char *last)
{
    const char *p = first;
    if (p < last && *p == '-')
        ++p;
    auto word = [&](const char *w) {
        const size_t n = strlen(w);
        if (static_cast<size_t>(last - p) < n)
            return false;
        for (size_t i = 0; i < n; ++i)
            if ((p[i] | 0x20) != w[i])
                return false;
        p += n;
        return true;
    };
    if (word("infinity") || word("inf"))
        return static_cast<size_t>(p - first);
    if (word("nan")) {
        if (p < last && *p == '(') {
            const char *q = p + 1;
            while (q < last && (isalnum(static_cast<unsigned char>(*q)) || *q == '_'))
                ++q;
            if (q < last && *q == ')')
                p = q + 1;
        }
        return static_cast<size_t>(p - first);
    }
    const char *digitsStart = p;
    while (p < last && *p >= '0' && *p <= '9')
        ++p;
    size_t count = static_cast<size_t>(p - digitsStart);
    if (p < last && *p == '.') {
        const char *f = ++p;
        while (p < last && *p >= '0' && *p <= '9')
            ++p;
        count += static_cast<size_t>(p - f);
        if (count == 0)
            return 0;
    }
    if (count == 0)
        return 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char *q = p + 1;
        if (q < last && (*q == '+' || *q == '-'))
            ++q;
        const char *d = q;
        while (q < last && *q >= '0' && *q <= '9')
            ++q;
        if (q > d)
            p = q;
    }
    return static_cast<size_t>(p - first);
}

template <class T, class Read>
from_chars_result readNumber(const char *first, const char *last, T &value, Read read)
{
    const size_t n = numberLength(first, last);
    if (n == 0)
        return {first, errc::invalid_argument};
    const string text(first, n);
    errno = 0;
    const T v = read(text.c_str());
    // Out of range: beyond the largest value, or a non-zero text that became zero.
    if (errno == ERANGE && (v - v != 0 || v == 0))
        return {first + n, errc::result_out_of_range};
    value = v;
    return {first + n, errc{}};
}

} // namespace kurvex_compat

inline from_chars_result from_chars(const char *first, const char *last, double &value,
                                    chars_format = chars_format::general)
{
    return kurvex_compat::readNumber(first, last, value, [](const char *s) { return strtod(s, nullptr); });
}

inline from_chars_result from_chars(const char *first, const char *last, long double &value,
                                    chars_format = chars_format::general)
{
    return kurvex_compat::readNumber(first, last, value, [](const char *s) { return strtold(s, nullptr); });
}

} // namespace std
#endif
