// The user's locale: separators read from the locale's formats, the host's
// locale read from the environment at each call, and the test override.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempFolder.h"

#include "LocaleInfo.h"

namespace {

bool LocaleInstalled(const char* Name) {
  const locale_t Locale = newlocale(LC_ALL_MASK, Name, locale_t{});
  if (Locale == locale_t{}) return false;
  freelocale(Locale);
  return true;
}

bool SameInfo(const TLocaleInfo& A, const TLocaleInfo& B) {
  return A.DateSeparator == B.DateSeparator && A.TimeSeparator == B.TimeSeparator &&
         A.ShortMonthNames == B.ShortMonthNames && A.LongMonthNames == B.LongMonthNames &&
         A.DecimalSeparator == B.DecimalSeparator;
}

}  // namespace

// glibc's date and time formats as they stand in its locale sources (a
// selection), with what each yields: the punctuation between two numeric
// fields, or the fallback where there is none.
TEST(SeparatorOfFormat, IsThePunctuationBetweenTwoNumericFields) {
  const std::vector<std::pair<const char*, const char*>> Cases = {
      {"%d.%m.%Y", "."},
      {"%m/%d/%y", "/"},
      {"%Y-%m-%d", "-"},
      {"%D", "/"},
      {"%F", "-"},
      {"%H:%M:%S", ":"},
      {"%T", ":"},
      {"%R", ":"},
      {"%r", ":"},
      {"%Ey.%m", "."},
      {"%EC%Ey/%m", "/"},
      {"%EY.%m.%d", "."},
      {"%-d.%m", "."},
      {"%_2d/%m", "/"},
      {"%Oy/%Om/%Od", "/"},
      {"%d. %m. %Y", "."},  // sl_SI: blanks around the dot
      {"%d.%m.%Y.", "."},   // a trailing dot after the year
      {"%e-%m-%Y", "-"},
      {"%a\xD8\x8C %d-%m-%Y", "-"},  // a day name, an Arabic comma
      {"%p%I.%M.%S %Z", "."},
      {"%I:%M:%S %p %Z", ":"},
      {"kl. %H.%M %z", "."},                                  // nb_NO: not the "k" of "kl."
      {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "?"},    // ja_JP, zh_CN: 年 月 日
      {"%H\xE6\x97\xB6%M\xE5\x88\x86%S\xE7\xA7\x92", "?"},    // zh_CN: 时 分 秒
      {"%H\xEC\x8B\x9C %M\xEB\xB6\x84 %S\xEC\xB4\x88", "?"},  // ko_KR: 시 분 초
      {"%A %d %b %Y", "?"},                                   // ms_MY: blanks only, one field a name
      {"%d %m %Y", "?"},                                      // a blank alone is no punctuation
      {"%d. %b %Y", "?"},                                     // nb_NO: the dot follows the day, not a number
      {"%OC%Oy %b %Od %A", "?"},
      {"%a, %Y.eko %bren %da", "?"},
      {"%d %b %Y", "?"},
      {"%d%%%m", "%"},
      {"%%", "?"},
      {"", "?"},
      {"%x", "?"},
      {"%H", "?"},
      {"%", "?"},
      {"%E", "?"},
      {"%d.", "?"},
  };
  for (const auto& [Format, Expected] : Cases) EXPECT_EQ(SeparatorOfFormat(Format, "?"), Expected) << Format;
}

TEST(HostLocaleInfo, TheCLocaleAndAnUnknownLocaleGiveTheEnglishTexts) {
  for (const char* Name : {"C", "POSIX", "xx_YY.UTF-8"}) {
    const TScopedEnv Scope("LC_ALL", Name);
    EXPECT_TRUE(SameInfo(HostLocaleInfo(), TLocaleInfo{})) << Name;
  }
}

TEST(HostLocaleInfo, AGermanLocaleGivesGermanNamesAndDots) {
  if (!LocaleInstalled("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed here";
  const TScopedEnv Scope("LC_ALL", "de_DE.UTF-8");
  const TLocaleInfo Info = HostLocaleInfo();
  EXPECT_EQ(Info.DateSeparator, ".");
  EXPECT_EQ(Info.TimeSeparator, ":");
  EXPECT_EQ(Info.LongMonthNames[2], "M\xC3\xA4rz");
  EXPECT_EQ(Info.DecimalSeparator, ",");
}

TEST(LocaleOverride, ReplacesTheHostsLocaleUntilCleared) {
  TLocaleInfo Fixed;
  Fixed.DecimalSeparator = ",";
  Fixed.DateSeparator = "-";
  SetLocaleOverride(Fixed);
  EXPECT_EQ(LocaleDecimalSeparator(), ",");
  EXPECT_EQ(CurrentLocaleInfo().DateSeparator, "-");
  SetLocaleOverride(std::nullopt);
  const TScopedEnv Scope("LC_ALL", "C");
  EXPECT_EQ(LocaleDecimalSeparator(), ".");
  EXPECT_TRUE(SameInfo(CurrentLocaleInfo(), TLocaleInfo{}));
}

namespace {

// Locales compiled at test time with localedef into a temporary folder that
// LOCPATH points at, so the tests see glibc's own locale data whatever the
// machine has installed. Skips the test (with the reason) where localedef or
// the locale sources are missing.
class BuiltLocaleTest : public ::testing::Test {
 protected:
  // Compiles Name (such as "de_DE") with the UTF-8 character map as
  // "Name.UTF-8"; false, with the reason in SkipReason, when it cannot.
  bool Build(const std::string& Name) {
    const std::string Sources = "/usr/share/i18n/locales/" + Name;
    if (!std::filesystem::exists(Sources)) {
      SkipReason = "the locale source " + Sources + " is missing (Debian package locales)";
      return false;
    }
    const std::string Output = Folder / (Name + ".UTF-8");
    std::vector<std::string> Args = {"localedef", "-i", Name, "-f", "UTF-8", Output};
    std::vector<char*> Argv;
    for (std::string& Arg : Args) Argv.push_back(Arg.data());
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // localedef warns about many glibc locales; only its result counts.
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t Child = 0;
    const int Error = posix_spawnp(&Child, "localedef", &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Error != 0) {
      SkipReason = "localedef cannot be run here (Debian package libc-bin)";
      return false;
    }
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    // localedef exits with 1 after mere warnings; the compiled time category
    // is what the tests need.
    if (!std::filesystem::exists(Output + "/LC_TIME")) {
      SkipReason = "localedef could not compile " + Name;
      return false;
    }
    return true;
  }

  // Builds every locale of Names or skips the test.
  bool BuildAll(std::initializer_list<const char*> Names) {
    for (const char* Name : Names) {
      if (!Build(Name)) return false;
    }
    return true;
  }

  TTempFolder Folder;
  std::string SkipReason;
  const TScopedEnv Path{"LOCPATH", Folder.Path().c_str()};
  const TScopedEnv All{"LC_ALL", nullptr};
  const TScopedEnv Time{"LC_TIME", nullptr};
  const TScopedEnv Numeric{"LC_NUMERIC", nullptr};
  const TScopedEnv Lang{"LANG", nullptr};
};

}  // namespace

TEST_F(BuiltLocaleTest, SeparatorsAreThePunctuationBetweenNumbersOrTheDefaults) {
  if (!BuildAll({"de_DE", "nb_NO", "ja_JP", "ms_MY"})) GTEST_SKIP() << SkipReason;
  struct TCase {
    const char* Locale;
    const char* DateSeparator;
    const char* TimeSeparator;
    const char* March;
  };
  // d_fmt and t_fmt of each: de_DE "%d.%m.%Y" "%T"; nb_NO "%d. %b %Y"
  // "kl. %H.%M %z"; ja_JP "%Y年%m月%d日" "%H時%M分%S秒"; ms_MY "%A %d %b %Y"
  // "%I:%M:%S %p %Z".
  const std::vector<TCase> Cases = {
      {"de_DE.UTF-8", ".", ":", "M\xC3\xA4rz"},
      {"nb_NO.UTF-8", "/", ".", "mars"},
      {"ja_JP.UTF-8", "/", ":", "3\xE6\x9C\x88"},
      {"ms_MY.UTF-8", "/", ":", "Mac"},
  };
  for (const TCase& Case : Cases) {
    const TScopedEnv Scope("LANG", Case.Locale);
    const TLocaleInfo Info = HostLocaleInfo();
    EXPECT_EQ(Info.DateSeparator, Case.DateSeparator) << Case.Locale;
    EXPECT_EQ(Info.TimeSeparator, Case.TimeSeparator) << Case.Locale;
    EXPECT_EQ(Info.LongMonthNames[2], Case.March) << Case.Locale;
  }
}

// Month names and separators come from the time category alone, the decimal
// separator from the numeric one: a category that cannot be had falls back
// to "C" on its own.
TEST_F(BuiltLocaleTest, EachCategoryFallsBackOnItsOwn) {
  if (!BuildAll({"de_DE"})) GTEST_SKIP() << SkipReason;
  const TScopedEnv German("LANG", "de_DE.UTF-8");
  {
    const TScopedEnv Missing("LC_NUMERIC", "xx_YY.UTF-8");
    const TLocaleInfo Info = HostLocaleInfo();
    EXPECT_EQ(Info.LongMonthNames[2], "M\xC3\xA4rz");
    EXPECT_EQ(Info.ShortMonthNames[9], "Okt");
    EXPECT_EQ(Info.DateSeparator, ".");
    EXPECT_EQ(Info.DecimalSeparator, ".");
  }
  {
    const TScopedEnv Missing("LC_TIME", "xx_YY.UTF-8");
    const TLocaleInfo Info = HostLocaleInfo();
    EXPECT_EQ(Info.LongMonthNames[2], "March");
    EXPECT_EQ(Info.DateSeparator, "/");
    EXPECT_EQ(Info.TimeSeparator, ":");
    EXPECT_EQ(Info.DecimalSeparator, ",");
  }
}
