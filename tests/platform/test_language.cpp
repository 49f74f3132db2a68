// SPDX-License-Identifier: MIT
#include "platform/Language.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace kurvex {
namespace {

// ---------------------------------------------------------------- locale names

struct LocaleRow {
    // Shown as the test's name suffix and printed first by PrintTo, so it must be a valid
    // identifier.
    const char *name;
    // The whole locale string as the environment would hold it, including any codeset after '.' or
    // modifier after '@'.
    const char *locale;
    LANGID id;
};

// Prints the row name with the quoted locale, so a failure message shows the exact input that was
// mapped.
void PrintTo(const LocaleRow &row, std::ostream *os)
{
    *os << row.name << " (\"" << row.locale << "\")";
}

class LanguageLocale : public testing::TestWithParam<LocaleRow> {};

TEST_P(LanguageLocale, MapsToTheWindowsIdentifier)
{
    const LocaleRow &row = GetParam();
    // langIdFromLocale is called a second time only to print the wrong identifier in hex, which is
    // how the expected values in the table are written.
    EXPECT_EQ(langIdFromLocale(row.locale), row.id) << std::hex << "got 0x" << langIdFromLocale(row.locale);
}

// Only the language and region before any '.' or '@' decide the result, and the region matches in
// either case. "de" alone gives the same identifier as "de_DE". "C", "POSIX" and "" give 0x0409.
// An unknown region of a known language gives 0x1000, as an unknown language does.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageLocale,
    testing::Values(
        LocaleRow{"GermanGermany", "de_DE", 0x0407}, LocaleRow{"GermanGermanyUtf8", "de_DE.UTF-8", 0x0407},
        LocaleRow{"GermanGermanyEuro", "de_DE@euro", 0x0407},
        LocaleRow{"GermanGermanyCodesetAndEuro", "de_DE.ISO-8859-15@euro", 0x0407},
        LocaleRow{"GermanSwitzerland", "de_CH", 0x0807},
        LocaleRow{"GermanSwitzerlandUtf8", "de_CH.UTF-8", 0x0807},
        LocaleRow{"GermanAustria", "de_AT", 0x0C07}, LocaleRow{"GermanAustriaEuro", "de_AT@euro", 0x0C07},
        LocaleRow{"GermanLuxembourg", "de_LU", 0x1007},
        LocaleRow{"GermanLiechtenstein", "de_LI.UTF-8", 0x1407},
        LocaleRow{"GermanLowercaseRegion", "de_ch", 0x0807}, LocaleRow{"GermanWithoutRegion", "de", 0x0407},
        LocaleRow{"EnglishUS", "en_US", 0x0409}, LocaleRow{"EnglishUSUtf8", "en_US.UTF-8", 0x0409},
        LocaleRow{"EnglishBritain", "en_GB.UTF-8", 0x0809},
        LocaleRow{"EnglishBritainLowercaseRegion", "en_gb", 0x0809}, LocaleRow{"C", "C", 0x0409},
        LocaleRow{"CUtf8", "C.UTF-8", 0x0409}, LocaleRow{"Posix", "POSIX", 0x0409},
        LocaleRow{"Empty", "", 0x0409}, LocaleRow{"GermanUnknownRegion", "de_XX", 0x1000},
        LocaleRow{"UnknownLanguage", "xx_YY.UTF-8", 0x1000}),
    [](const testing::TestParamInfo<LocaleRow> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the environment

// Clears the locale variables for one test and puts the old values back afterwards.
class LanguageEnvironment : public testing::Test {
protected:
    // The order here must match the field order of EnvCase, because the parameterised test pairs
    // values and names by index.
    static constexpr std::array<const char *, 4> kVars{"LC_ALL", "LC_MESSAGES", "LANG", "LC_NUMERIC"};

    // Unsetting every variable first keeps the locale of the shell that runs the tests out of the
    // result. The pointer from getenv is copied into a string, because a later setenv or unsetenv
    // may invalidate it.
    void SetUp() override
    {
        for (std::size_t i = 0; i < kVars.size(); ++i) {
            const char *v = std::getenv(kVars[i]);
            saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(kVars[i]);
        }
    }
    // Puts back exactly the variables that were set before, and unsets the rest, including those a
    // test case set.
    void TearDown() override
    {
        for (std::size_t i = 0; i < kVars.size(); ++i) {
            if (saved_[i])
                setenv(kVars[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
    }
    // The last argument 1 overwrites a value already present.
    static void set(const char *var, const char *value) { setenv(var, value, 1); }

private:
    // saved_[i] belongs to kVars[i]. nullopt records an unset variable, which differs from a
    // variable set to the empty string.
    std::array<std::optional<std::string>, kVars.size()> saved_;
};

// The variables as set for one case (nullptr: unset) and the identifier they must give.
struct EnvCase {
    const char *name;
    // nullptr leaves the variable unset by SetUp, while "" sets it to an empty value.
    const char *lcAll, *lcMessages, *lang, *lcNumeric;
    LANGID expected;
};

class UserLanguage : public LanguageEnvironment, public testing::WithParamInterface<EnvCase> {};

TEST_P(UserLanguage, FollowsTheMessagesPrecedence)
{
    const EnvCase &c = GetParam();
    // Listed in the order of kVars, so values[i] is written to kVars[i].
    const std::array<const char *, 4> values{c.lcAll, c.lcMessages, c.lang, c.lcNumeric};
    for (std::size_t i = 0; i < kVars.size(); ++i)
        if (values[i])
            set(kVars[i], values[i]);
    // The rows expect LC_ALL first, then LC_MESSAGES, then LANG. Empty values are passed over,
    // LC_NUMERIC plays no part, and with nothing set the result is 0x0409.
    EXPECT_EQ(GetUserDefaultLangID(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Precedence, UserLanguage,
    testing::Values(EnvCase{"NothingSetMeansUSEnglish", nullptr, nullptr, nullptr, nullptr, 0x0409},
                    EnvCase{"LangAlone", nullptr, nullptr, "de_AT.UTF-8", nullptr, 0x0C07},
                    EnvCase{"MessagesOverridesLang", nullptr, "de_CH.UTF-8", "en_GB.UTF-8", nullptr, 0x0807},
                    EnvCase{"LcAllOverridesBoth", "de_DE.UTF-8", "de_CH.UTF-8", "en_GB.UTF-8", nullptr,
                            0x0407},
                    EnvCase{"LcAllCOverridesAGermanLang", "C", nullptr, "de_DE.UTF-8", nullptr, 0x0409},
                    // an empty variable counts as unset, as for the C library
                    EnvCase{"EmptyVariablesAreSkipped", "", "", "de_LU.UTF-8", nullptr, 0x1007},
                    // other categories do not choose the language of messages
                    EnvCase{"NumericIsIgnored", nullptr, nullptr, "en_GB.UTF-8", "de_DE.UTF-8", 0x0809}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kurvex
