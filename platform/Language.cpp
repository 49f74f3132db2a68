// SPDX-License-Identifier: MIT
#include "platform/Language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace kurvex {

namespace {

// One table entry. Keys must be written as lookups normalize them, with a lowercase language, an
// uppercase region and '_' between them; any other spelling can never match.
struct LocaleId {
    std::string_view name; // language, or language_REGION
    LANGID id;
};

// Windows identifiers: primary language in the low 10 bits, sublanguage above. A bare
// language stands for its default sublanguage.
constexpr std::array kLocales{
    LocaleId{"de", 0x0407},    LocaleId{"de_DE", 0x0407}, LocaleId{"de_CH", 0x0807},
    LocaleId{"de_AT", 0x0C07}, LocaleId{"de_LU", 0x1007}, LocaleId{"de_LI", 0x1407},
    LocaleId{"en", 0x0409},    LocaleId{"en_US", 0x0409}, LocaleId{"en_GB", 0x0809},
    LocaleId{"en_AU", 0x0C09}, LocaleId{"en_CA", 0x1009}, LocaleId{"en_NZ", 0x1409},
    LocaleId{"en_IE", 0x1809}, LocaleId{"en_ZA", 0x1C09}, LocaleId{"en_IN", 0x4009},
    LocaleId{"fr", 0x040C},    LocaleId{"fr_FR", 0x040C}, LocaleId{"fr_BE", 0x080C},
    LocaleId{"fr_CA", 0x0C0C}, LocaleId{"fr_CH", 0x100C}, LocaleId{"fr_LU", 0x140C},
    LocaleId{"it", 0x0410},    LocaleId{"it_IT", 0x0410}, LocaleId{"it_CH", 0x0810},
    LocaleId{"es", 0x0C0A},    LocaleId{"es_ES", 0x0C0A}, LocaleId{"es_MX", 0x080A},
    LocaleId{"nl", 0x0413},    LocaleId{"nl_NL", 0x0413}, LocaleId{"nl_BE", 0x0813},
    LocaleId{"pt", 0x0816},    LocaleId{"pt_PT", 0x0816}, LocaleId{"pt_BR", 0x0416},
    LocaleId{"pl", 0x0415},    LocaleId{"pl_PL", 0x0415}, LocaleId{"cs", 0x0405},
    LocaleId{"cs_CZ", 0x0405}, LocaleId{"da", 0x0406},    LocaleId{"da_DK", 0x0406},
    LocaleId{"sv", 0x041D},    LocaleId{"sv_SE", 0x041D}, LocaleId{"fi", 0x040B},
    LocaleId{"fi_FI", 0x040B}, LocaleId{"ru", 0x0419},    LocaleId{"ru_RU", 0x0419},
    LocaleId{"tr", 0x041F},    LocaleId{"tr_TR", 0x041F}, LocaleId{"ja", 0x0411},
    LocaleId{"ja_JP", 0x0411}, LocaleId{"zh_CN", 0x0804}, LocaleId{"zh_TW", 0x0404},
};

// The answer for "C", "POSIX" and empty locales.
constexpr LANGID kUsEnglish = 0x0409;
constexpr LANGID kCustomUnspecified = 0x1000; // what Windows reports for a locale without an identifier

} // namespace

// With neither '.' nor '@' present, both finds give npos and the whole name is kept;
// "de_ch.UTF-8@euro" is cut to "de_ch".
LANGID langIdFromLocale(std::string_view locale)
{
    // Drop ".codeset" and "@modifier".
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    // A name that starts with '.' or '@' also ends up empty here and counts as US English.
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return kUsEnglish;

    std::string key(locale);
    // Text before the first '_' or '-' is lowercased and text after it uppercased, so "DE-ch"
    // becomes "de_CH" and maps to 0x0807. With no separator, sep is npos and the whole name is
    // lowercased.
    const auto sep = key.find_first_of("_-");
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        key[i] = static_cast<char>(i < sep ? std::tolower(c) : std::toupper(c));
    }
    if (sep != std::string::npos)
        key[sep] = '_';

    const auto hit =
        std::find_if(kLocales.begin(), kLocales.end(), [&](const LocaleId &l) { return l.name == key; });
    // Any name not in the table, such as "de_DE_x", gets kCustomUnspecified, for which
    // startsInGerman is false.
    return hit != kLocales.end() ? hit->id : kCustomUnspecified;
}

LANGID GetUserDefaultLangID()
{
    // The first variable that is set and non-empty decides, even if its locale is unknown. An
    // empty variable is skipped like an unset one.
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(var);
        if (value && *value)
            return langIdFromLocale(value);
    }
    return langIdFromLocale("");
}

} // namespace kurvex
