// SPDX-License-Identifier: MIT
#include "platform/InputRules.h"

#include "platform/Extended.h"
#include "platform/NumberText.h"
#include "platform/Power.h"

#include <cmath>

namespace kurvex {

bool textTaken(std::string_view text)
{
    if (text.empty())
        return false;
    const auto first = static_cast<unsigned char>(text.front());
    return first > '0' || (first == '0' && text.size() > 1);
}

double roundToPlaces(double x, std::int32_t n)
{
    const double p = Power10(n);
    const double t = toDouble(Ext(p) * x + 0.5);
    const Ext r = std::floor(t); // t is a double: the library's floor is exact and quick
    return toDouble(r * Power10(-n));
}

std::string shownText(double x, std::int32_t n, char decimalSeparator)
{
    return FloatToStr(roundToPlaces(x, n), decimalSeparator);
}

} // namespace kurvex
