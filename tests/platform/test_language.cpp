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
    const char *name;
    const char *locale;
    LANGID id;
};

void PrintTo(const LocaleRow &row, std::ostream *os)
{
    *os << row.name << " (\"" << row.locale << "\")";
}

class LanguageLocale : public testing::TestWithParam<LocaleRow> {};

TEST_P(LanguageLocale, MapsToTheWindowsIdentifier)
{
    const LocaleRow &row = GetParam();
    EXPECT_EQ(langIdFromLocale(row.locale), row.id) << std::hex << "got 0x" << langIdFromLocale(row.locale);
}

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
    static constexpr std::array<const char *, 4> kVars{"LC_ALL", "LC_MESSAGES", "LANG", "LC_NUMERIC"};

    void SetUp() override
    {
        for (std::size_t i = 0; i < kVars.size(); ++i) {
            const char *v = std::getenv(kVars[i]);
            saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(kVars[i]);
        }
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < kVars.size(); ++i) {
            if (saved_[i])
                setenv(kVars[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
    }
    static void set(const char *var, const char *value) { setenv(var, value, 1); }

private:
    std::array<std::optional<std::string>, kVars.size()> saved_;
};

TEST_F(LanguageEnvironment, NothingSetMeansUSEnglish)
{
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
}

TEST_F(LanguageEnvironment, LangAlone)
{
    set("LANG", "de_AT.UTF-8");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0C07);
}

TEST_F(LanguageEnvironment, MessagesCategoryOverridesLang)
{
    set("LANG", "en_GB.UTF-8");
    set("LC_MESSAGES", "de_CH.UTF-8");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0807);
}

TEST_F(LanguageEnvironment, LcAllOverridesBoth)
{
    set("LANG", "en_GB.UTF-8");
    set("LC_MESSAGES", "de_CH.UTF-8");
    set("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0407);
}

TEST_F(LanguageEnvironment, LcAllCOverridesAGermanLang)
{
    set("LANG", "de_DE.UTF-8");
    set("LC_ALL", "C");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
}

// An empty variable counts as unset, as for the C library.
TEST_F(LanguageEnvironment, EmptyVariablesAreSkipped)
{
    set("LC_ALL", "");
    set("LC_MESSAGES", "");
    set("LANG", "de_LU.UTF-8");
    EXPECT_EQ(GetUserDefaultLangID(), 0x1007);
}

// Other categories do not choose the language of messages.
TEST_F(LanguageEnvironment, OtherCategoriesAreIgnored)
{
    set("LC_NUMERIC", "de_DE.UTF-8");
    set("LANG", "en_GB.UTF-8");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0809);
}

} // namespace
} // namespace kurvex
