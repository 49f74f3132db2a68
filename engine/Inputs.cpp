// SPDX-License-Identifier: MIT
#include "engine/Inputs.h"

#include "engine/Beams.h"
#include "engine/Values.h"
#include "platform/NumberText.h"
#include "sections/Sections.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

namespace kurvex::engine {

namespace {

// Each entry pairs an input's key with its command-line option and a flag. An empty option means
// the key is written the same way in both dialects (see nameOf). The table's order is the order in
// which kInputKeys is searched for suggestions.
constexpr std::array<InputName, 37> kInputs{{
    {"id", "", kBoth},
    {"shape", "--shape", kBoth},
    {"profile", "--profile", kBoth},
    {"case", "--case", kCase},
    {"precision", "--precision", kBoth},
    {"material", "--material", kBoth},
    {"H", "", kBoth},
    {"h", "", kBoth},
    {"B", "", kBoth},
    {"b", "", kBoth},
    {"s", "", kBoth},
    {"t", "", kBoth},
    {"D", "", kBoth},
    {"d", "", kBoth},
    {"L", "", kBoth},
    {"rho", "", kBoth},
    {"E", "", kBoth},
    {"q", "", kCase},
    {"F", "", kCase},
    {"fy", "", kBoth},
    {"limit", "", kBoth},
    {"supports", "--support", kBeam},
    {"hinges", "--hinge", kBeam},
    {"loads", "--load", kBeam},
    {"at", "--at", kBeam},
    {"self_weight", "--self-weight", kBeam},
    {"shear_deformation", "--shear-deformation", kBeam},
    {"G", "", kBeam},
    {"nu", "", kBeam},
    {"design", "--design", kBeam},
    {"combination", "--combination", kBeam},
    {"annex", "--annex", kBeam},
    {"restraints", "--restraint", kBeam},
    {"load_level", "--load-level", kBeam},
    {"select", "--select", kBeam},
    {"format", "--format", 0}, // the command line's own; here so that a typo finds it
    {"lang", "--lang", 0},
}};

// Built at compile time, so closestName and closestInput get a span of the keys in the table's
// order without copying any strings at run time.
constexpr std::array<std::string_view, kInputs.size()> inputKeys()
{
    std::array<std::string_view, kInputs.size()> keys{};
    for (std::size_t i = 0; i < kInputs.size(); ++i)
        keys[i] = kInputs[i].key;
    return keys;
}
constexpr auto kInputKeys = inputKeys();

// Each char is cast to unsigned char before std::tolower, because passing a negative char value to
// tolower is undefined.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string quoted(std::string_view s)
{
    return "\"" + std::string(s) + "\"";
}

// Joins the names with ", " and gives an empty string for an empty span; unknownKey uses it to
// list the known keys.
std::string listed(std::span<const std::string_view> names)
{
    std::string out;
    for (std::string_view n : names)
        out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// The dimensions a shape uses, for a message: "H, B, s, t".
std::string dimensionsOf(const ShapeRow &shape)
{
    std::string out;
    for (std::size_t i = 0; i < kDimensionCount; ++i)
        if (shape.uses[i])
            out += (out.empty() ? "" : ", ") + std::string(kDimensions[i].letter);
    return out;
}

// The section as the user named it: "UPN 200" or "the shape rod".
std::string sectionName(const RowInput &row)
{
    return row.profile ? row.profile->name : "the shape " + std::string(row.shape->key);
}

// Returns the first dimension, in kDimensions order, that was given but that the shape does not
// use, written as a whole message. It returns an empty string when there is no shape or no such
// dimension. Both checkBeam and unusedInRow start from it.
std::string unusedDimension(const RowInput &row)
{
    if (!row.shape)
        return {};
    for (std::size_t i = 0; i < kDimensionCount; ++i)
        if (row.given(i) && !row.shape->uses[i])
            return std::string(kDimensions[i].letter) + " is not a dimension of " + sectionName(row) +
                   " (its dimensions: " + dimensionsOf(*row.shape) + ")";
    return {};
}

// These are indices into the value slots after the dimensions (L first, q at +3, F at +4).
// row.given and kValues are indexed with them, so they depend on that layout.
constexpr std::size_t kQ = kDimensionCount + 3;
constexpr std::size_t kF = kDimensionCount + 4;
constexpr std::size_t kL = kDimensionCount + 0;

} // namespace

std::span<const InputName> inputNames()
{
    return kInputs;
}
// In the CommandLine dialect "case" becomes "--case". A key with no option, such as "L", stays
// "L", and any other dialect gets the key itself. This lets error messages name inputs the way the
// user wrote them.
std::string nameOf(std::string_view key, Dialect dialect)
{
    if (dialect == Dialect::CommandLine)
        for (const InputName &n : kInputs)
            if (n.key == key && !n.option.empty())
                return std::string(n.option);
    return std::string(key);
}

// A candidate is scored by two distances: the case-insensitive edit distance, then the
// case-sensitive one. The pairs are compared lexicographically. The first distance may be at most
// 1, or at most 2 for names of 5 or more characters. The strict < keeps the earlier name in
// `known` when two candidates tie on both distances. An exact match is skipped so that a name is
// never suggested for itself, but a name that differs only in case (e.g. "l" for "L") scores 0 and
// is suggested.
std::string_view closestName(std::string_view name, std::span<const std::string_view> known)
{
    const std::string wanted = lower(name);
    std::string_view best;
    // Farther is a guess, not a slip; of two as near, the one nearer in case too ("Dd": D).
    std::pair<std::size_t, std::size_t> bestDistance{wanted.size() >= 5 ? 2 : 1, SIZE_MAX};
    for (std::string_view k : known) {
        if (k == name)
            continue;
        const std::pair d{editDistance(wanted, lower(k)), editDistance(std::string(name), std::string(k))};
        if (d.first <= bestDistance.first && d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

// A word wins only if it is strictly nearer than the key that closestName found, and within the
// same length-based limit. For "Length", no key lies within 2 edits, so best stays SIZE_MAX, and
// "length" at distance 0 gives "L".
std::string_view closestInput(std::string_view name)
{
    // Words people write for the one-letter inputs: a slip in "Length" means L, not --lang.
    static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
        {"length", "L"}, {"density", "rho"}, {"modulus", "E"}, {"span", "L"}};
    const std::string wanted = lower(name);
    const std::string_view key = closestName(name, kInputKeys);
    std::size_t best = key.empty() ? SIZE_MAX : editDistance(wanted, lower(key));
    std::string_view found = key;
    for (const auto &[word, input] : kWords)
        if (const std::size_t d = editDistance(wanted, std::string(word));
            d < best && d <= (wanted.size() >= 5 ? 2u : 1u)) {
            best = d;
            found = input;
        }
    return found;
}

// With a near key the message suggests it ("did you mean"). Otherwise it lists every known key.
// `where`, when given, names the place the key was found.
std::string unknownKey(std::string_view key, std::string_view where, std::span<const std::string_view> known)
{
    std::string message = "unknown key " + quoted(key);
    if (!where.empty())
        message += " in " + std::string(where);
    if (const std::string_view close = closestName(key, known); !close.empty())
        return message + "; did you mean " + quoted(close) + "?";
    return message + " (known: " + listed(known) + ")";
}

// Returns the first reason a given value goes unused, or an empty string when none does. The
// checks run in this order: dimensions, then q, then F, then fy and limit. A loadCase of 0 means
// no load case. Even cases take q and odd ones take F. For example, F given with case 2: 2 % 2 ==
// 0 is true while `even` is false for F, so the message reads "F is not used by load case 2, which
// takes q".
std::string unusedInRow(const RowInput &row)
{
    if (std::string why = unusedDimension(row); !why.empty())
        return why;
    for (const auto &[value, key, cases] :
         {std::tuple{kQ, "q", "2 and 4 (an even load q)"}, std::tuple{kF, "F", "1 and 3 (a point load F)"}}) {
        if (!row.given(value))
            continue;
        const bool even = value == kQ;
        if (!row.loadCase)
            return std::string(key) + " applies to load cases " + cases +
                   "; without a load case only the section is calculated";
        if ((row.loadCase % 2 == 0) != even)
            return std::string(key) + " is not used by load case " + std::to_string(row.loadCase) +
                   ", which takes " + (even ? "F" : "q") + "; " + key + " applies to load cases " + cases;
    }
    if (!row.loadCase)
        for (const std::size_t value : {kFy, kLimit})
            if (row.given(value))
                return std::string(kValues[value].name) + " applies to the check of a load case or a beam; "
                                                          "without a load case only the section is "
                                                          "calculated";
    return {};
}

// Throws a UsageError at the first problem, so the order matters. Because of the check at 254, the
// later row.shape->uses reads happen only when a shape is present. Messages name inputs in the
// caller's dialect.
void checkBeam(const BeamInput &b, Dialect dialect)
{
    const RowInput &row = b.row;
    const bool cli = dialect == Dialect::CommandLine;
    if (row.loadCase)
        throw UsageError(nameOf("case", dialect) + " applies to the load cases; a beam on supports has none");
    for (const std::size_t value : {kQ, kF})
        if (row.given(value))
            throw UsageError(std::string(kValues[value].name) +
                             " applies to the load cases; a beam on supports takes its loads from " +
                             (cli ? "--load" : "loads"));
    checkDesignOptions(b, dialect);
    // --select picks the section itself.
    const bool select = b.designOptions.on && b.designOptions.select;
    if (select && row.shape)
        throw UsageError(nameOf("select", dialect) + " picks the section; give no " +
                         nameOf("profile", dialect) + " or " + nameOf("shape", dialect) + " with it");
    if (select)
        for (std::size_t i = 0; i < kDimensionCount; ++i)
            if (row.given(i))
                throw UsageError(std::string(kDimensions[i].letter) + " is a dimension; " +
                                 nameOf("select", dialect) + " picks the section with its own");
    if (!row.shape && !select)
        throw UsageError(
            std::string("a beam on supports needs its section: ") +
            (cli ? "--shape with its dimensions or --profile" : "a shape with its dimensions or a profile"));
    if (std::string why = unusedDimension(row); !why.empty())
        throw UsageError(why);
    // For a shape that uses H, B, s and t but was given only H and B, the message ends "(missing:
    // s, t)".
    if (!row.profile && !select) { // the window's default dimensions are the window's, not a beam's
        std::string missing;
        for (std::size_t i = 0; i < kDimensionCount; ++i)
            if (row.shape->uses[i] && !row.given(i))
                missing += (missing.empty() ? "" : ", ") + std::string(kDimensions[i].letter);
        if (!missing.empty())
            throw UsageError("the shape " + std::string(row.shape->key) + " needs its dimensions " +
                             dimensionsOf(*row.shape) + " (missing: " + missing + ")");
    }
    if (!row.given(kL))
        throw UsageError("a beam on supports needs its length L (mm)");
    // A standard section without a material is steel (its default), as for a load case.
    const bool material = row.material || row.profile || select;
    if (!material && !row.given(kE))
        throw UsageError(std::string("a beam on supports needs its modulus E (MPa) or a material (") +
                         nameOf("material", dialect) + ")");
    // Only the density is needed for self-weight. E was already demanded above whenever there is
    // no material.
    if (b.selfWeight && !material && !row.given(kRho))
        throw UsageError(nameOf("self_weight", dialect) + " needs the density rho (g/cm³) or a material (" +
                         nameOf("material", dialect) + ")");
    // Without shear deformation, G and nu are errors, and the return skips the shear-modulus
    // checks. With it, exactly one of the two must be given.
    if (!b.shearDeformation) {
        for (const auto &[v, key] : {std::pair{b.G, "G"}, std::pair{b.nu, "nu"}})
            if (v)
                throw UsageError(std::string(key) + " applies only with " +
                                 nameOf("shear_deformation", dialect));
        return;
    }
    if (b.G && b.nu)
        throw UsageError("G and nu both give the shear modulus; give one of them");
    if (!b.G && !b.nu)
        throw UsageError(nameOf("shear_deformation", dialect) +
                         " needs the shear modulus G (MPa) or Poisson's ratio nu");
    // The negated form also rejects NaN, because every comparison with NaN is false.
    if (b.G && !(*b.G > 0 && std::isfinite(*b.G)))
        throw UsageError("G (" + shortestText(*b.G) + " MPa) must be greater than zero");
    // The accepted range is -1 < nu <= 0.5. NaN fails both comparisons and is rejected as well.
    if (b.nu && !(*b.nu > -1 && *b.nu <= 0.5))
        throw UsageError("nu (" + shortestText(*b.nu) + ") is outside -1 < nu <= 0.5");
}

} // namespace kurvex::engine
