// The user's decimal separator, read from the LC_NUMERIC setting of the environment without
// touching the process's own C locale, and read again after the setting changes.
#include "calc/errors.h"
#include "calc/locale_separator.h"
#include "calc/parse.h"
#include "common/bits.h"
#include "common/row_name.h"

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRELO_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TAVRELO_LEAK_CHECKER)
#include <sanitizer/lsan_interface.h>
#define TAVRELO_LEAK_CHECKER 1
#endif

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <map>
#include <optional>
#include <string>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name

// The C library's newlocale keeps the search path it builds from LOCPATH and never frees it: a
// few bytes per call, not ours to free. The leak checker is told to look away for those calls.
class IgnoreLocalePathLeak {
#if defined(TAVRELO_LEAK_CHECKER)
    __lsan::ScopedDisabler m_disabler;
#endif
};

// The locale variables as the desktop session sets them. Each test starts from none of them set and
// gets the original environment and separator back at its end.
class LocaleSettingTest : public testing::Test {
protected:
    static constexpr const char* kVariables[] = { "LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH" };

    void SetUp() override
    {
        m_separator = LocaleDecimalSeparator();
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
        m_processLocale = std::setlocale(LC_NUMERIC, nullptr);
    }

    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        SetLocaleDecimalSeparator(m_separator);
    }

    static void Set(const char* name, const char* value) { setenv(name, value, 1); }

    // The process's C locale stays whatever it was: reading the setting never switches it.
    void ExpectProcessLocaleUntouched() const
    {
        EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), m_processLocale);
    }

private:
    char m_separator = '.';
    std::map<std::string, std::optional<std::string>> m_saved;
    std::string m_processLocale;
};

struct SettingCase {
    const char* name;
    const char* variable;
    const char* value;
    char expected;
};

const SettingCase kSettingCases[] = {
    { "GermanGivesComma", "LC_ALL", "de_DE.UTF-8", ',' },
    { "CGivesPoint", "LC_ALL", "C", '.' },
    { "PosixGivesPoint", "LC_ALL", "POSIX", '.' },
    { "NumericCategoryAlone", "LC_NUMERIC", "de_DE.UTF-8", ',' },
    { "LanguageAlone", "LANG", "de_DE.UTF-8", ',' },
    { "UnknownLocaleGivesPoint", "LC_ALL", "xx_NOWHERE.UTF-8", '.' },
};

class LocaleSettingTableTest : public LocaleSettingTest, public testing::WithParamInterface<SettingCase> { };

TEST_P(LocaleSettingTableTest, Separator)
{
    const SettingCase& c = GetParam();
    SetLocaleDecimalSeparator('#');
    Set(c.variable, c.value);
    ReadLocaleDecimalSeparator();
    EXPECT_EQ(LocaleDecimalSeparator(), c.expected);
    ExpectProcessLocaleUntouched();
}

INSTANTIATE_TEST_SUITE_P(Table, LocaleSettingTableTest, testing::ValuesIn(kSettingCases), RowName());

TEST_F(LocaleSettingTest, NothingSetGivesPoint)
{
    SetLocaleDecimalSeparator('#');
    ReadLocaleDecimalSeparator();
    EXPECT_EQ(LocaleDecimalSeparator(), '.');
}

// LC_ALL wins over LC_NUMERIC, which wins over LANG, as in the C library.
TEST_F(LocaleSettingTest, PrecedenceOfTheVariables)
{
    Set("LANG", "de_DE.UTF-8");
    Set("LC_NUMERIC", "C");
    ReadLocaleDecimalSeparator();
    EXPECT_EQ(LocaleDecimalSeparator(), '.');
    Set("LC_ALL", "de_DE.UTF-8");
    ReadLocaleDecimalSeparator();
    EXPECT_EQ(LocaleDecimalSeparator(), ',');
}

// A separator of more than one byte (the Arabic decimal separator, two bytes in UTF-8) does not fit
// one character: the point stands in. The locale is built next to the test.
TEST_F(LocaleSettingTest, MultiByteSeparatorGivesPoint)
{
    Set("LOCPATH", TAVRELO_TEST_LOCALE_DIR);
    Set("LC_ALL", "ps_AF.UTF-8");
    [[maybe_unused]] const IgnoreLocalePathLeak ignoreLeak;
    // The locale must really be there and have the long separator, or this proves nothing.
    locale_t wide = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    ASSERT_NE(wide, static_cast<locale_t>(nullptr)) << "ps_AF.UTF-8 not built in " TAVRELO_TEST_LOCALE_DIR;
    EXPECT_GT(std::strlen(nl_langinfo_l(RADIXCHAR, wide)), 1u);
    freelocale(wide);

    SetLocaleDecimalSeparator(',');
    ReadLocaleDecimalSeparator();
    EXPECT_EQ(LocaleDecimalSeparator(), '.');
    ExpectProcessLocaleUntouched();
}

// A direct setting holds until the next read, which replaces it.
TEST_F(LocaleSettingTest, SetHoldsUntilTheNextRead)
{
    Set("LC_ALL", "de_DE.UTF-8");
    SetLocaleDecimalSeparator('.');
    EXPECT_EQ(LocaleDecimalSeparator(), '.');
    ReadLocaleDecimalSeparator();
    EXPECT_EQ(LocaleDecimalSeparator(), ',');
    SetLocaleDecimalSeparator('.');
    EXPECT_EQ(LocaleDecimalSeparator(), '.');
}

// The user switches the regional setting while the program runs: after the re-read the frieze
// field takes the new separator and refuses the old one, and back again.
TEST_F(LocaleSettingTest, ChangedSettingAppliesFromTheNextParse)
{
    Set("LC_ALL", "de_DE.UTF-8");
    ReadLocaleDecimalSeparator();
    EXPECT_EQ(BitsOf(ParseLocaleReal("40,5")), BitsOf(40.5L));
    EXPECT_THROW(ParseLocaleReal("40.5"), EConvertError);

    Set("LC_ALL", "C");
    // Until the settings are read again, the old separator stays in force.
    EXPECT_EQ(BitsOf(ParseLocaleReal("40,5")), BitsOf(40.5L));
    ReadLocaleDecimalSeparator();
    EXPECT_EQ(BitsOf(ParseLocaleReal("40.5")), BitsOf(40.5L));
    EXPECT_THROW(ParseLocaleReal("40,5"), EConvertError);

    Set("LC_ALL", "de_DE.UTF-8");
    ReadLocaleDecimalSeparator();
    EXPECT_EQ(BitsOf(ParseLocaleReal("40,5")), BitsOf(40.5L));
    EXPECT_THROW(ParseLocaleReal("40.5"), EConvertError);
}

} // namespace
