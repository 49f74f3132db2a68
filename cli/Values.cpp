// SPDX-License-Identifier: MIT
#include "cli/Values.h"

#include <charconv>

namespace kurvex::cli {

namespace {

constexpr std::array<ValueRow, kValueCount> makeValues()
{
    std::array<ValueRow, kValueCount> rows{};
    for (std::size_t i = 0; i < kDimensionCount; ++i)
        rows[i] = {kDimensions[i].letter, "mm", kDimensions[i].member, Check::None};
    rows[kDimensionCount + 0] = {"L", "mm", &profil::laenge, Check::None};
    rows[kRho] = {"rho", "g/cm³", &profil::dichte, Check::None};
    rows[kE] = {"E", "MPa", &profil::emodul, Check::None};
    rows[kDimensionCount + 3] = {"q", "N/m", &profil::streckenlast, Check::None};
    rows[kDimensionCount + 4] = {"F", "N", &profil::punktlast, Check::None};
    rows[kFy] = {"fy", "MPa", nullptr, Check::Fy};
    rows[kLimit] = {"limit", "", nullptr, Check::Limit};
    return rows;
}

// A whole number in [low, high] written as plain digits, or nothing.
std::optional<int> wholeNumber(std::string_view text, int low, int high)
{
    int n = 0;
    const char *end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || text.front() == '-' || ec != std::errc() || p != end || n < low || n > high)
        return std::nullopt;
    return n;
}

std::string quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

} // namespace

const std::array<ValueRow, kValueCount> kValues = makeValues();

std::optional<std::size_t> valueIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kValues.size(); ++i)
        if (kValues[i].name == name)
            return i;
    return std::nullopt;
}

const ShapeRow &parseShape(std::string_view text)
{
    if (auto n = wholeNumber(text, 1, static_cast<int>(kShapes.size())))
        return *shapeByNumber(*n);
    if (const ShapeRow *row = shapeByKey(text))
        return *row;
    throw UsageError("unknown shape " + quoted(text) + " (1-12 or a name, see --help)");
}

int parseLoadCase(std::string_view text)
{
    if (auto n = wholeNumber(text, 1, static_cast<int>(kLoadCases.size())))
        return *n;
    throw UsageError("unknown load case " + quoted(text) + " (1-4)");
}

int parsePrecision(std::string_view text)
{
    if (auto n = wholeNumber(text, 0, 308))
        return *n;
    throw UsageError("precision " + quoted(text) + " is not a whole number from 0 to 308");
}

} // namespace kurvex::cli
