// SPDX-License-Identifier: MIT
#pragma once
// The one table of the twelve cross-section shapes and the four load cases. The window,
// kurvex-calc, the benchmarks and the tests all read these rows; adding a shape means
// adding its operations to profil and one row here.
#include "calc/Profil.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace kurvex {

// The eight dimension members, in the order of the window's dimension inputs.
enum class Dimension : std::size_t { H, h, B, b, s, t, D, d };
inline constexpr std::size_t kDimensionCount = 8;

struct DimensionRow {
    Dimension dimension;
    const char *letter; // as on the drawings and the window's labels
    double profil::*member;
};
inline constexpr std::array<DimensionRow, kDimensionCount> kDimensions{{
    {Dimension::H, "H", &profil::hoehe1},
    {Dimension::h, "h", &profil::hoehe2},
    {Dimension::B, "B", &profil::breite1},
    {Dimension::b, "b", &profil::breite2},
    {Dimension::s, "s", &profil::staerke1},
    {Dimension::t, "t", &profil::staerke2},
    {Dimension::D, "D", &profil::durchmesser1},
    {Dimension::d, "d", &profil::durchmesser2},
}};

// The four section operations of a shape, called in this order: area, mass, I, W.
using SectionOperation = double (profil::*)();
enum class Quantity : std::size_t { Area, Mass, I, W };
inline constexpr std::array<double profil::*, 4> kSectionMembers{
    &profil::flaeche, &profil::masse, &profil::traegheitsmoment, &profil::widerstandsmoment};

struct ShapeRow {
    int number;                             // 1-12: radio button, picture
    const char *suffix;                     // names the four operations, as in flaecheRohr
    const char *key;                        // the command-line name
    std::array<bool, kDimensionCount> uses; // H h B b s t D d
    std::array<SectionOperation, 4> operations;
    bool symmetric; // about the horizontal axis: W is the same to both edges
};

// The dimensions named by their letters, e.g. uses("B H s t").
constexpr std::array<bool, kDimensionCount> uses(std::string_view letters)
{
    std::array<bool, kDimensionCount> used{};
    for (char c : letters)
        for (std::size_t i = 0; i < kDimensions.size(); ++i)
            if (c == kDimensions[i].letter[0])
                used[i] = true;
    return used;
}

#define KURVEX_SECTION(suffix)                                                                               \
    {                                                                                                        \
        &profil::flaeche##suffix, &profil::masse##suffix, &profil::traegheitsmoment##suffix,                 \
            &profil::widerstandsmoment##suffix                                                               \
    }
inline constexpr std::array<ShapeRow, 12> kShapes{{
    {1, "Vollstab", "rod", uses("D"), KURVEX_SECTION(Vollstab), true},
    {2, "Rohr", "tube", uses("D d"), KURVEX_SECTION(Rohr), true},
    {3, "Flachprofil", "flat", uses("B H"), KURVEX_SECTION(Flachprofil), true},
    {4, "Rechteckrohr", "rect-tube", uses("B b H h"), KURVEX_SECTION(Rechteckrohr), true},
    {5, "IProfil", "i", uses("B H s t"), KURVEX_SECTION(IProfil), true},
    {6, "HProfil", "h", uses("B H s t"), KURVEX_SECTION(HProfil), true},
    {7, "UProfil", "u", uses("B H h s"), KURVEX_SECTION(UProfil), false},
    {8, "UProfilKopf", "u-head", uses("B H h s"), KURVEX_SECTION(UProfilKopf), false},
    {9, "UProfilSeitlich", "u-side", uses("B H h s"), KURVEX_SECTION(UProfilSeitlich), true},
    {10, "Winkel", "angle", uses("B H s"), KURVEX_SECTION(Winkel), false},
    {11, "TProfil", "t", uses("B H s t"), KURVEX_SECTION(TProfil), false},
    {12, "TProfilKopf", "t-head", uses("B H s t"), KURVEX_SECTION(TProfilKopf), false},
}};
#undef KURVEX_SECTION

// The shape with this number (1-12), or nullptr.
constexpr const ShapeRow *shapeByNumber(int number)
{
    return number >= 1 && number <= static_cast<int>(kShapes.size())
               ? &kShapes[static_cast<std::size_t>(number - 1)]
               : nullptr;
}

// The shape with this command-line key, or nullptr.
constexpr const ShapeRow *shapeByKey(std::string_view key)
{
    for (const ShapeRow &row : kShapes)
        if (key == row.key)
            return &row;
    return nullptr;
}

// Runs the four section operations of a shape in order; a fault leaves the later ones
// unrun, as in the window.
template <typename Each> void computeSection(profil &p, const ShapeRow &shape, Each &&each)
{
    for (std::size_t i = 0; i < shape.operations.size(); ++i)
        each(static_cast<Quantity>(i), (p.*shape.operations[i])());
}

// The four load cases by list index (0-3): which load each reads, and its operation.
enum class Load { Punktlast, Streckenlast };
struct LoadCaseRow {
    int number; // 1-4, as in "Loading Case 1"
    Load load;
    void (profil::*operation)();
    int picture; // index in the picture list
};
inline constexpr std::array<LoadCaseRow, 4> kLoadCases{{
    {1, Load::Punktlast, &profil::lastfall1, 13},
    {2, Load::Streckenlast, &profil::lastfall2, 14},
    {3, Load::Punktlast, &profil::lastfall3, 15},
    {4, Load::Streckenlast, &profil::lastfall4, 16},
}};

// The four beam results, in the order they are computed and shown.
inline constexpr std::array<double profil::*, 4> kBeamResults{&profil::durchbiegung, &profil::biegemoment,
                                                              &profil::spannung, &profil::dehnung};

} // namespace kurvex
