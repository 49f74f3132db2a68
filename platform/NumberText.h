// SPDX-License-Identifier: MIT
#pragma once
// Numbers as text, both ways, with the decimal separator as a parameter (the window
// passes the user's). No locale of the C library is consulted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kurvex {

// A number's text held in place: every text of the general number format fits, and a
// batch copies millions of them without the heap or a call.
class NumberText {
public:
    static constexpr std::size_t kCapacity = 31;

    NumberText() = default;
    // Throws std::length_error beyond kCapacity characters.
    explicit NumberText(std::string_view text);

    std::string_view view() const { return {text_, size_}; }
    // All kCapacity bytes may be read from here, for a copy of fixed size.
    const char *data() const { return text_; }
    std::size_t size() const { return size_; }
    operator std::string_view() const { return view(); } // NOLINT(google-explicit-constructor)
    std::string str() const { return std::string(view()); }
    bool empty() const { return size_ == 0; }
    friend bool operator==(const NumberText &a, const NumberText &b) { return a.view() == b.view(); }
    friend bool operator==(const NumberText &a, std::string_view b) { return a.view() == b; }
    // For messages and labels that are put together from texts.
    friend std::string operator+(std::string a, const NumberText &b) { return a.append(b.view()); }
    friend std::string operator+(const char *a, const NumberText &b)
    {
        return std::string(a).append(b.view());
    }
    friend std::string operator+(const NumberText &a, std::string_view b) { return a.str().append(b); }

private:
    friend NumberText decimalNumberText(bool, std::string_view, int, char);
    friend bool wholeNumberText(bool, std::uint64_t, int, char, NumberText &);
    char text_[kCapacity];
    unsigned char size_ = 0;
};

// The general number format: at most 15 significant digits, fixed notation from
// 0.0001 to below 1e15, otherwise "E" notation; "0" for both zeros.
std::string FloatToStr(double value, char decimalSeparator);

// The general number format of the nonzero +-0.d1d2...dk x 10^exponent, k <= 15, dk not 0:
// what FloatToStr writes once it has rounded a value to those digits.
std::string decimalText(bool negative, std::string_view digits, int exponent, char decimalSeparator);
NumberText decimalNumberText(bool negative, std::string_view digits, int exponent, char decimalSeparator);

// The same for +-whole x 10^-places (0 < whole < 10^15, 0 <= places <= 8) when that text
// is in fixed notation (from 0.0001 up); false otherwise, leaving text as it was.
bool wholeNumberText(bool negative, std::uint64_t whole, int places, char decimalSeparator, NumberText &text);

// Converts input text to the nearest double. Raises EConvertError ("'<text>' is not a
// valid floating point value") for anything that is not a number of the accepted form
// or lies beyond the extended range, and EOverflow for a value beyond the double range.
double StrToFloat(std::string_view text, char decimalSeparator);

} // namespace kurvex
