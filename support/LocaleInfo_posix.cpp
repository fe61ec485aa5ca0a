// The user's locale from the POSIX locale database. The locale is made anew
// from the environment (LC_ALL, LC_TIME, LC_NUMERIC, LANG) at each call, so
// the texts follow the user's locale whether or not the program has called
// setlocale, and never depend on another part of the program changing it.
#include <langinfo.h>
#include <locale.h>

#include "LocaleInfo.h"

namespace {

// Owns one locale object.
class TLocale {
 public:
  explicit TLocale(locale_t Value) : Handle(Value) {}
  TLocale(const TLocale&) = delete;
  TLocale& operator=(const TLocale&) = delete;
  ~TLocale() {
    if (Handle != locale_t{}) freelocale(Handle);
  }
  locale_t Get() const { return Handle; }

 private:
  locale_t Handle;
};

std::string Item(nl_item Which, locale_t Locale) {
  const char* Text = nl_langinfo_l(Which, Locale);
  return Text == nullptr ? std::string() : std::string(Text);
}

}  // namespace

TLocaleInfo HostLocaleInfo() {
  TLocaleInfo Info;
  // A user locale that is not installed makes newlocale fail: keep "C".
  const TLocale Locale(newlocale(LC_TIME_MASK | LC_NUMERIC_MASK, "", locale_t{}));
  if (Locale.Get() == locale_t{}) return Info;

  Info.DateSeparator = SeparatorOfFormat(Item(D_FMT, Locale.Get()), Info.DateSeparator);
  Info.TimeSeparator = SeparatorOfFormat(Item(T_FMT, Locale.Get()), Info.TimeSeparator);
  for (int Month = 0; Month < 12; ++Month) {
    const std::string Short = Item(static_cast<nl_item>(ABMON_1 + Month), Locale.Get());
    const std::string Long = Item(static_cast<nl_item>(MON_1 + Month), Locale.Get());
    const auto Index = static_cast<std::size_t>(Month);
    if (!Short.empty()) Info.ShortMonthNames[Index] = Short;
    if (!Long.empty()) Info.LongMonthNames[Index] = Long;
  }
  const std::string Decimal = Item(RADIXCHAR, Locale.Get());
  if (!Decimal.empty()) Info.DecimalSeparator = Decimal;
  return Info;
}
