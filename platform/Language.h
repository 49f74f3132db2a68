// SPDX-License-Identifier: MIT
#pragma once
// The user's language as a Windows language identifier, which is what the start-up
// rule of the window is written against.
#include <cstdint>
#include <string_view>

namespace kurvex {

using LANGID = std::uint16_t;

// Maps a POSIX locale name ("de_CH.UTF-8", "en_US", "C") to the identifier the same
// language and region has on Windows. "C", "POSIX" and empty mean US English.
LANGID langIdFromLocale(std::string_view locale);

// The locale the C library would use for messages (LC_ALL, then LC_MESSAGES, then
// LANG), mapped with langIdFromLocale.
LANGID GetUserDefaultLangID();

// Whether a user of this language starts with the German captions: only German
// (Germany) and 0x1C07 do; Swiss and Austrian German start in English.
constexpr bool startsInGerman(LANGID id)
{
    return id == 0x0407 || id == 0x1C07;
}

// The warning shown at every start, and printed on the calculation sheet.
struct Warning {
    const char *title;
    const char *text;
};
inline constexpr Warning kWarningDeutsch{"Warnung",
                                         "Die Berechnungen stellen lediglich einen ungefähren Wert da!"};
inline constexpr Warning kWarningEnglish{"Warning", "The Calculations are round about Values!"};

} // namespace kurvex
