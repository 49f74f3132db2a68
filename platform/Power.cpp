// SPDX-License-Identifier: MIT
#include "platform/Power.h"

#include "platform/MessageBox.h"

#include <array>
#include <cmath>
#include <limits>

namespace kurvex {

double Power10(std::int32_t n)
{
    if (n >= 309) {
        showBox({programFileName(), "pow: OVERFLOW error", BoxIcon::Error, BoxOwner::ActiveWindow});
        return std::numeric_limits<double>::infinity();
    }
    if (n <= -309)
        return 0.0;
    // Every result is the library's own; they are made once, since a batch rounds
    // millions of values to the same few places.
    static const std::array<double, 2 * 308 + 1> powers = [] {
        std::array<double, 2 * 308 + 1> p{};
        for (int i = -308; i <= 308; ++i)
            p[static_cast<std::size_t>(i + 308)] = std::pow(10.0, static_cast<double>(i));
        return p;
    }();
    return powers[static_cast<std::size_t>(n + 308)];
}

} // namespace kurvex
