// The user's locale: separators read from the locale's formats, the host's
// locale read from the environment at each call, and the test override.
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>

#include "LocaleInfo.h"

namespace {

// Sets LC_ALL for one test and puts it back.
class TLcAll {
 public:
  // LC_ALL's previous value is saved only if it was set, so the destructor can restore it or unset
  // it.
  explicit TLcAll(const char* Value) {
    if (const char* Old = std::getenv("LC_ALL")) Saved = Old;
    ::setenv("LC_ALL", Value, 1);
  }
  // Copying is deleted so that exactly one destructor restores the variable.
  TLcAll(const TLcAll&) = delete;
  TLcAll& operator=(const TLcAll&) = delete;
  ~TLcAll() {
    if (Saved) {
      ::setenv("LC_ALL", Saved->c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
  }

 private:
  // An empty optional means LC_ALL was unset, which differs from being set to an empty string.
  std::optional<std::string> Saved;
};

// newlocale returns a null handle when the locale's data is absent, which lets a test skip instead
// of failing.
bool LocaleInstalled(const char* Name) {
  const locale_t Locale = newlocale(LC_ALL_MASK, Name, locale_t{});
  if (Locale == locale_t{}) return false;
  freelocale(Locale);
  return true;
}

// Only these five fields are compared.
bool SameInfo(const TLocaleInfo& A, const TLocaleInfo& B) {
  return A.DateSeparator == B.DateSeparator && A.TimeSeparator == B.TimeSeparator &&
         A.ShortMonthNames == B.ShortMonthNames && A.LongMonthNames == B.LongMonthNames &&
         A.DecimalSeparator == B.DecimalSeparator;
}

}  // namespace

// Conversions are skipped together with their flags, widths and E modifiers. "%D", "%F", "%T" and
// "%R" yield the separator they stand for. A multi-byte literal is returned whole, and "%%" gives
// "%". A format with no literal returns the fallback, "?".
TEST(SeparatorOfFormat, TakesTheFirstLiteralCharacter) {
  const std::vector<std::pair<const char*, const char*>> Cases = {
      {"%d.%m.%Y", "."}, {"%m/%d/%y", "/"}, {"%Y-%m-%d", "-"}, {"%D", "/"}, {"%F", "-"},
      {"%H:%M:%S", ":"}, {"%T", ":"},       {"%R", ":"},       {"%Ed.%m", "."}, {"%-d.%m", "."},
      {"%_2d/%m", "/"},  {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88", "\xE5\xB9\xB4"},  // 年
      {"%d %b %Y", " "}, {"%%", "%"},       {"", "?"},         {"%x", "?"},   {"%H", "?"},
      {"%", "?"},        {"%E", "?"},
  };
  for (const auto& [Format, Expected] : Cases) EXPECT_EQ(SeparatorOfFormat(Format, "?"), Expected) << Format;
}

// HostLocaleInfo reads LC_ALL at each call. "C", "POSIX" and an unknown name all give the
// default-built texts.
TEST(HostLocaleInfo, TheCLocaleAndAnUnknownLocaleGiveTheEnglishTexts) {
  for (const char* Name : {"C", "POSIX", "xx_YY.UTF-8"}) {
    const TLcAll Scope(Name);
    EXPECT_TRUE(SameInfo(HostLocaleInfo(), TLocaleInfo{})) << Name;
  }
}

TEST(HostLocaleInfo, AGermanLocaleGivesGermanNamesAndDots) {
  if (!LocaleInstalled("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed here";
  const TLcAll Scope("de_DE.UTF-8");
  const TLocaleInfo Info = HostLocaleInfo();
  EXPECT_EQ(Info.DateSeparator, ".");
  EXPECT_EQ(Info.TimeSeparator, ":");
  EXPECT_EQ(Info.LongMonthNames[2], "M\xC3\xA4rz");
  EXPECT_EQ(Info.DecimalSeparator, ",");
}

// The override wins over the host's locale. After it is cleared with nullopt, setting LC_ALL to
// "C" gives the defaults, which shows that the host is read again.
TEST(LocaleOverride, ReplacesTheHostsLocaleUntilCleared) {
  TLocaleInfo Fixed;
  Fixed.DecimalSeparator = ",";
  Fixed.DateSeparator = "-";
  SetLocaleOverride(Fixed);
  EXPECT_EQ(LocaleDecimalSeparator(), ",");
  EXPECT_EQ(CurrentLocaleInfo().DateSeparator, "-");
  SetLocaleOverride(std::nullopt);
  const TLcAll Scope("C");
  EXPECT_EQ(LocaleDecimalSeparator(), ".");
  EXPECT_TRUE(SameInfo(CurrentLocaleInfo(), TLocaleInfo{}));
}
