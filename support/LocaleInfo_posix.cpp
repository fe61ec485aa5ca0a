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
  // Each category is opened on its own, so a user locale that is missing for
  // one of them (newlocale fails) keeps "C" for that one only: month names
  // and date and time separators come from LC_TIME, the decimal separator
  // from LC_NUMERIC.
  const TLocale Time(newlocale(LC_TIME_MASK, "", locale_t{}));
  if (Time.Get() != locale_t{}) {
    Info.DateSeparator = SeparatorOfFormat(Item(D_FMT, Time.Get()), Info.DateSeparator);
    Info.TimeSeparator = SeparatorOfFormat(Item(T_FMT, Time.Get()), Info.TimeSeparator);
    for (int Month = 0; Month < 12; ++Month) {
      const std::string Short = Item(static_cast<nl_item>(ABMON_1 + Month), Time.Get());
      const std::string Long = Item(static_cast<nl_item>(MON_1 + Month), Time.Get());
      const auto Index = static_cast<std::size_t>(Month);
      if (!Short.empty()) Info.ShortMonthNames[Index] = Short;
      if (!Long.empty()) Info.LongMonthNames[Index] = Long;
    }
  }
  const TLocale Numeric(newlocale(LC_NUMERIC_MASK, "", locale_t{}));
  if (Numeric.Get() != locale_t{}) {
    const std::string Decimal = Item(RADIXCHAR, Numeric.Get());
    if (!Decimal.empty()) Info.DecimalSeparator = Decimal;
  }
  return Info;
}
