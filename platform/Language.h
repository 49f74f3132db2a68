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

} // namespace kurvex
