// Date-time texts: the eight patterns of the option lists, locales with other
// separators and month names, and the settings read at each call.
#include <gtest/gtest.h>

#include "Formatting.h"

namespace {

// Day, hour, minute and second are each a single digit, so every pattern shows whether it pads.
// Under "hh" the hour 9 becomes "09", and under "h" it stays "9".
const TLocalDateTime March5 = {2024, 3, 5, 9, 7, 5, 123};

// Only the date separator changes here. The time separator and the month names keep TLocaleInfo's
// defaults, which the English cases show as ":" and "Mar"/"March".
TLocaleInfo DotLocale() {
  TLocaleInfo Locale;
  Locale.DateSeparator = ".";
  return Locale;
}

// The month names are UTF-8 byte strings. The expected texts below carry the same escapes, so each
// compare is byte for byte.
TLocaleInfo GermanLocale() {
  TLocaleInfo Locale;
  Locale.DateSeparator = ".";
  Locale.ShortMonthNames = {"Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun",
                            "Jul", "Aug", "Sep",        "Okt", "Nov", "Dez"};
  Locale.LongMonthNames = {"Januar", "Februar", "M\xC3\xA4rz", "April",   "Mai",      "Juni",
                           "Juli",   "August",  "September",   "Oktober", "November", "Dezember"};
  Locale.DecimalSeparator = ",";
  return Locale;
}

// Settings is a shared global, so it is reset both before and after each test. SetUp installs a
// default-built locale override so that results do not depend on the host's locale. TearDown
// clears the override with nullopt so that later tests read the host again.
class FormatDateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings = TSettingsRecord{};
    SetLocaleOverride(TLocaleInfo{});
  }
  void TearDown() override {
    Settings = TSettingsRecord{};
    SetLocaleOverride(std::nullopt);
  }
  // FormatDateTimeText takes no formats of its own. Writing both formats into Settings just before
  // the call checks that it reads them at each call.
  std::string Text(const char* DateFormat, const char* TimeFormat, const TLocalDateTime& Value = March5) {
    Settings.DateFormat = DateFormat;
    Settings.TimeFormat = TimeFormat;
    return FormatDateTimeText(Value);
  }
};

}  // namespace

TEST_F(FormatDateTimeTest, TheEightPatternsInAnEnglishLocale) {
  struct TCase {
    const char* DateFormat;
    const char* TimeFormat;
    const char* Text;
  };
  const std::vector<TCase> Cases = {
      {"dd/mm/yyyy", "hh:mm:ss", "05/03/2024 09:07:05"},      {"dd/mm/yyyy", "h:mm", "05/03/2024 9:07"},
      {"dd-mm-yyyy", "hh:mm:ss", "05-03-2024 09:07:05"},      {"dd-mm-yyyy", "h:mm", "05-03-2024 9:07"},
      {"dd-mmm-yyyy", "hh:mm:ss", "05-Mar-2024 09:07:05"},    {"dd-mmm-yyyy", "h:mm", "05-Mar-2024 9:07"},
      {"dd mmmm yyyy", "hh:mm:ss", "05 March 2024 09:07:05"}, {"dd mmmm yyyy", "h:mm", "05 March 2024 9:07"},
  };
  for (const TCase& Case : Cases) {
    EXPECT_EQ(Text(Case.DateFormat, Case.TimeFormat), Case.Text) << Case.DateFormat << " " << Case.TimeFormat;
  }
}

// A "/" in a date pattern stands for the locale's DateSeparator, while "-" and blanks stay
// literal. DotLocale turns "dd/mm/yyyy" into "05.03.2024" but leaves "05-03-2024". Likewise ":"
// becomes TimeSeparator, which gives "09.07.05" under DotTime.
TEST_F(FormatDateTimeTest, TheLocalesSeparatorsAndMonthNamesAreUsed) {
  struct TCase {
    TLocaleInfo Locale;
    const char* DateFormat;
    const char* TimeFormat;
    const char* Text;
  };
  TLocaleInfo DotTime;
  DotTime.TimeSeparator = ".";
  const std::vector<TCase> Cases = {
      {DotLocale(), "dd/mm/yyyy", "hh:mm:ss", "05.03.2024 09:07:05"},
      {DotLocale(), "dd-mm-yyyy", "hh:mm:ss", "05-03-2024 09:07:05"},
      {GermanLocale(), "dd/mm/yyyy", "h:mm", "05.03.2024 9:07"},
      {GermanLocale(), "dd-mmm-yyyy", "hh:mm:ss", "05-M\xC3\xA4r-2024 09:07:05"},
      {GermanLocale(), "dd mmmm yyyy", "hh:mm:ss", "05 M\xC3\xA4rz 2024 09:07:05"},
      {DotTime, "dd/mm/yyyy", "hh:mm:ss", "05/03/2024 09.07.05"},
  };
  for (const TCase& Case : Cases) {
    // Each case replaces the fixture's override with its own locale, and TearDown clears whichever
    // one is left.
    SetLocaleOverride(Case.Locale);
    EXPECT_EQ(Text(Case.DateFormat, Case.TimeFormat), Case.Text) << Case.DateFormat << " " << Case.TimeFormat;
  }
}

// Hours are on a 24-hour clock: 14 stays "14", and 0 gives "0:07" with no leading zero.
TEST_F(FormatDateTimeTest, ShortTimeDropsTheSecondsAndTheHoursLeadingZero) {
  TLocalDateTime Value = March5;
  const std::vector<std::pair<int, const char*>> Cases = {
      {9, "05-03-2024 9:07"}, {14, "05-03-2024 14:07"}, {0, "05-03-2024 0:07"}, {23, "05-03-2024 23:07"}};
  for (const auto& [Hour, Expected] : Cases) {
    Value.Hour = Hour;
    EXPECT_EQ(Text("dd-mm-yyyy", "h:mm", Value), Expected) << Hour;
  }
  Value.Hour = 14;
  EXPECT_EQ(Text("dd-mm-yyyy", "hh:mm:ss", Value), "05-03-2024 14:07:05");
}

// Months 1 and 12 test both ends of the twelve-name lists. Months 0, 13 and -1 fall outside them
// and give an empty name, so the two dashes of "dd-mmm-yyyy" end up side by side.
TEST_F(FormatDateTimeTest, EveryMonthHasItsNamesAndABadMonthWritesNone) {
  TLocalDateTime Value = March5;
  Value.Month = 12;
  EXPECT_EQ(Text("dd mmmm yyyy", "hh:mm:ss", Value), "05 December 2024 09:07:05");
  Value.Month = 1;
  EXPECT_EQ(Text("dd-mmm-yyyy", "hh:mm:ss", Value), "05-Jan-2024 09:07:05");
  for (const int Month : {0, 13, -1}) {
    Value.Month = Month;
    EXPECT_EQ(Text("dd-mmm-yyyy", "h:mm", Value), "05--2024 9:07") << Month;
  }
}

// FormatDateTimePattern takes its locale as an argument, so this test needs neither the fixture
// nor Settings. The year 987 shows that "yyyy" pads to "0987" and "yy" keeps the last two digits,
// "87". Single letters write numbers without padding, and upper-case letters work like lower-case
// ones.
TEST(FormatDateTimePattern, LettersAreReadInRunsWithoutRegardToCase) {
  const TLocaleInfo English;
  const TLocalDateTime Value = {987, 11, 1, 13, 4, 9, 0};
  const std::vector<std::pair<const char*, const char*>> Cases = {
      {"DD/MM/YYYY HH:MM:SS", "01/11/0987 13:04:09"},
      {"d/m/yy h:m:s", "1/11/87 13:4:9"},
      {"dd MMM yyyy", "01 Nov 0987"},
      {"hh mm", "13 04"},      // minutes: only non-letters after the hour
      {"hh x mm", "13 x 11"},  // another letter ends the hour's reach
      {"mm hh", "11 13"},      // month before any hour
      {"[q] \xC3\xA9%", "[q] \xC3\xA9%"},
      {"", ""},
  };
  for (const auto& [Pattern, Expected] : Cases) {
    EXPECT_EQ(FormatDateTimePattern(Value, Pattern, English), Expected) << Pattern;
  }
}
