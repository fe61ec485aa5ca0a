// The user's locale as the display formats need it: month names and the date,
// time and decimal separators. Read from the host at each call, so a change
// of the user's locale shows at the next text; tests put a fixed locale in
// its place with SetLocaleOverride. UI thread only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// One locale's texts, in the locale's 8-bit encoding (UTF-8 on current
// systems). The member defaults are the English "C" locale.
struct TLocaleInfo {
  std::string DateSeparator = "/";
  std::string TimeSeparator = ":";
  std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
  std::string DecimalSeparator = ".";
};

// The override when one is set, else the host's current user locale.
TLocaleInfo CurrentLocaleInfo();

// Puts Locale in place of the host's locale for every later call; an empty
// optional returns to the host's.
void SetLocaleOverride(std::optional<TLocaleInfo> Locale);

// CurrentLocaleInfo().DecimalSeparator, for texts such as "12.345 s".
std::string LocaleDecimalSeparator();

// The user's locale as the host reports it now (LocaleInfo_posix.cpp); the
// "C" locale's texts when the host has none.
TLocaleInfo HostLocaleInfo();

// The separator a strftime-style format uses: the punctuation between its
// first two numeric fields (day, month, year, hour, minute, second) that have
// nothing but punctuation and blanks between them, the blanks trimmed off:
// "." for "%d.%m.%Y", "kl. %H.%M" and "%d. %m. %Y". The POSIX shorthands
// count as written out (%D "%m/%d/%y", %F "%Y-%m-%d", %T "%H:%M:%S", %R
// "%H:%M", %r "%I:%M:%S %p"). Fallback where no two numeric fields have such
// a separator: letters or words between them ("%Y年%m月%d日"), a blank alone
// ("%d %m %Y"), a name between them ("%d. %b %Y"). Only ASCII punctuation
// counts.
std::string SeparatorOfFormat(std::string_view Format, std::string_view Fallback);
