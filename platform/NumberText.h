// SPDX-License-Identifier: MIT
#pragma once
// Numbers as text, both ways, with the decimal separator as a parameter (the window
// passes the user's). No locale of the C library is consulted.
#include <string>
#include <string_view>

namespace kurvex {

// The general number format: at most 15 significant digits, fixed notation from
// 0.0001 to below 1e15, otherwise "E" notation; "0" for both zeros.
std::string FloatToStr(double value, char decimalSeparator);

// The general number format of the nonzero +-0.d1d2...dk x 10^exponent, k <= 15, dk not 0:
// what FloatToStr writes once it has rounded a value to those digits.
std::string decimalText(bool negative, std::string_view digits, int exponent, char decimalSeparator);

// Converts input text to the nearest double. Raises EConvertError ("'<text>' is not a
// valid floating point value") for anything that is not a number of the accepted form
// or lies beyond the extended range, and EOverflow for a value beyond the double range.
double StrToFloat(std::string_view text, char decimalSeparator);

} // namespace kurvex
