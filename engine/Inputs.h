// SPDX-License-Identifier: MIT
#pragma once
// The names of every input, one table for every front end, and the one validator that
// turns an input the chosen model does not use, a second source for one thing or a value
// a model needs and lacks into an error naming it. The command line spells a few of them
// as options (--support for supports, --self-weight for self_weight); CSV columns, JSON
// keys and Python keyword arguments are the names themselves.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace kurvex::engine {

struct RowInput;
struct BeamInput;

// How a message names an input: as the command line spells it, or as a key.
enum class Dialect { CommandLine, Keys };

// Which model an input belongs to.
enum Models : unsigned { kCase = 1, kBeam = 2, kBoth = kCase | kBeam };

struct InputName {
    std::string_view key;    // CSV column, JSON key, Python keyword argument
    std::string_view option; // the command line's option, or empty: NAME=VALUE
    unsigned models;
};

// Every top-level input of a load-case row or a beam.
std::span<const InputName> inputNames();
// The members of a support and of a load object.
inline constexpr std::array<std::string_view, 5> kSupportKeys = {"x", "type", "k", "kr", "settle"};
inline constexpr std::array<std::string_view, 12> kLoadKeys = {
    "type", "x", "x1", "x2", "F", "q", "q1", "q2", "M", "side", "action", "category"};

// How the input is named in a message.
std::string nameOf(std::string_view key, Dialect dialect);

// The known name closest to `name` (case and a few typing slips aside), or empty when
// none is close enough to be what was meant.
std::string_view closestName(std::string_view name, std::span<const std::string_view> known);
std::string_view closestInput(std::string_view name);

// `unknown key "typ" in support 1; did you mean "type"?`; `where` may be empty (the top).
std::string unknownKey(std::string_view key, std::string_view where, std::span<const std::string_view> known);

// The load-case model: empty, or the error naming the first input the row gives that its
// shape or load case does not use.
std::string unusedInRow(const RowInput &row);

// The beam model: throws UsageError naming the first input the beam does not use, lacks
// or has twice.
void checkBeam(const BeamInput &beam, Dialect dialect);

} // namespace kurvex::engine
