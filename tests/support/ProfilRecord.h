// SPDX-License-Identifier: MIT
#pragma once
// The calculation record member by member, for tests: every member with its name, and
// one comparison that names each member that differs.
#include "calc/Profil.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

namespace kurvex::test {

struct ProfilMember {
    const char *name;
    double profil::*member;
};

// Every double member, in declaration order; the precision is the only other member.
inline constexpr std::array<ProfilMember, 21> kProfilDoubles{{
    {"emodul", &profil::emodul},
    {"traegheitsmoment", &profil::traegheitsmoment},
    {"widerstandsmoment", &profil::widerstandsmoment},
    {"masse", &profil::masse},
    {"breite1", &profil::breite1},
    {"breite2", &profil::breite2},
    {"hoehe1", &profil::hoehe1},
    {"hoehe2", &profil::hoehe2},
    {"staerke1", &profil::staerke1},
    {"staerke2", &profil::staerke2},
    {"laenge", &profil::laenge},
    {"dichte", &profil::dichte},
    {"punktlast", &profil::punktlast},
    {"streckenlast", &profil::streckenlast},
    {"durchmesser1", &profil::durchmesser1},
    {"durchmesser2", &profil::durchmesser2},
    {"flaeche", &profil::flaeche},
    {"durchbiegung", &profil::durchbiegung},
    {"biegemoment", &profil::biegemoment},
    {"spannung", &profil::spannung},
    {"dehnung", &profil::dehnung},
}};
// A member added to the record and not to the table above fails the build here.
static_assert(sizeof(profil) == kProfilDoubles.size() * sizeof(double) + alignof(double),
              "kProfilDoubles must list every double member of profil");

// Succeeds when `actual` equals `expected` in every member except those in `except`
// (two NaNs count as equal); otherwise names each member that differs and both values.
testing::AssertionResult sameRecord(const profil &expected, const profil &actual,
                                    std::span<double profil::*const> except);
inline testing::AssertionResult sameRecord(const profil &expected, const profil &actual,
                                           std::initializer_list<double profil::*> except = {})
{
    return sameRecord(expected, actual, std::span(except.begin(), except.size()));
}

// Succeeds when no double member is infinite or NaN; otherwise names those that are.
testing::AssertionResult allFinite(const profil &p);

} // namespace kurvex::test
