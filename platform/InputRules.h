// SPDX-License-Identifier: MIT
#pragma once
// The window's numeric rules for what the user types and what it shows, free of any
// widget so that kurvex-calc and the tests apply exactly the same ones.
#include "platform/NumberText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kurvex {

// A field's text is taken only if it compares greater than "0" byte by byte: empty
// text, a lone "0" and anything starting below '0' ('-', '+', ' ', '.') are ignored.
bool textTaken(std::string_view text);

// Rounds x to n decimal places: floor(10^n * x + 0.5) * 10^-n, in extended precision,
// multiplied by the inverse power rather than divided by 10^n. A power of 10^309 or
// more reports its range error (Power10) and the result is an arithmetic fault.
double roundToPlaces(double x, std::int32_t n);

// A result as the window shows it: rounded to n places, then in the general number format.
std::string shownText(double x, std::int32_t n, char decimalSeparator);
NumberText shownNumberText(double x, std::int32_t n, char decimalSeparator);

} // namespace kurvex
