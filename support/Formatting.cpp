// Size and date-time texts of the main window.
#include "Formatting.h"

#include <string_view>

#include "AsciiCase.h"

namespace {

constexpr int64_t Kb = 1024;
constexpr int64_t Mb = 1048576;
constexpr int64_t Gb = 1073741824;

// N in decimal, grouped when the settings ask for it; a sign stays in front
// of the groups.
std::string NumberText(int64_t N) {
  std::string Text = std::to_string(N);
  // Without grouping the plain digits are returned; with it, the sign is split off first so it
  // never counts as a digit, e.g. -1234567 with "," gives "-1,234,567".
  if (!Settings.SeperateThousands) return Text;
  if (N < 0) return "-" + GroupThousands(Text.substr(1), Settings.ThousandsSeperator);
  return GroupThousands(Text, Settings.ThousandsSeperator);
}

// Value in decimal with at least Width digits.
std::string Padded(int Value, std::size_t Width) {
  // The digits of the magnitude are padded and the sign is put back in front, so -5 at width 2
  // gives "-05", not "0-5".
  std::string Text = std::to_string(Value < 0 ? -Value : Value);
  if (Text.size() < Width) Text.insert(0, Width - Text.size(), '0');
  return Value < 0 ? "-" + Text : Text;
}

bool IsAsciiLetter(char C) {
  const char L = AsciiLower(C);
  return L >= 'a' && L <= 'z';
}

}  // namespace

std::string GroupThousands(const std::string& Digits, const std::string& Separator) {
  if (Digits.empty()) return Digits;
  // Each separator goes before a full group of three, so "1234567" has Groups 2 and Lead 1, giving
  // "1" ",234" ",567"; "123" has no groups and comes back as it is.
  const std::size_t Groups = (Digits.size() - 1) / 3;
  std::string Result;
  Result.reserve(Digits.size() + Groups * Separator.size());
  // The leftmost group holds what is left over after whole groups of three.
  const std::size_t Lead = Digits.size() - Groups * 3;
  Result.append(Digits, 0, Lead);
  for (std::size_t Pos = Lead; Pos < Digits.size(); Pos += 3) {
    Result += Separator;
    Result.append(Digits, Pos, 3);
  }
  return Result;
}

std::string FormatShortSize(int64_t Size) {
  // Sizes under 1024 bytes either way are shown exactly, in grouped bytes, with the singular for
  // exactly 1.
  if (Size < Kb && Size > -Kb) return NumberText(Size) + (Size == 1 ? " byte" : " bytes");
  const int64_t Magnitude = Size < 0 ? -Size : Size;
  const int64_t Divisor = Magnitude >= Gb ? Gb : Magnitude >= Mb ? Mb : Kb;
  const char* Unit = Divisor == Gb ? " Gb" : Divisor == Mb ? " Mb" : " Kb";
  // Tenths, rounded half up.
  const int64_t Tenths = (Magnitude * 10 + Divisor / 2) / Divisor;
  return (Size < 0 ? "-" : "") + NumberText(Tenths / 10) + "." + std::to_string(Tenths % 10) + Unit;
}

std::string FormatSize(int64_t Size) {
  std::string Unit = Settings.SizeFormat;
  if (Unit == "auto") {
    // The "auto" setting picks the largest unit the size reaches; any other text that is not "Kb",
    // "Mb" or "Gb" falls through to plain bytes.
    Unit = Size >= Gb ? "Gb" : Size >= Mb ? "Mb" : Size >= Kb ? "Kb" : "bytes";
  }
  const std::string Bytes = NumberText(Size) + " bytes";
  int64_t Divisor = 0;
  if (Unit == "Kb") Divisor = Kb;
  if (Unit == "Mb") Divisor = Mb;
  if (Unit == "Gb") Divisor = Gb;
  if (Divisor == 0) return Bytes;
  const int64_t Quotient = Size / Divisor;
  // The quotient is truncated, so 500000 bytes in "Mb" shows as "<1 Mb (500,000 bytes)" rather
  // than "0 Mb".
  const std::string Amount = Quotient == 0 ? "<1" : NumberText(Quotient);
  return Amount + " " + Unit + " (" + Bytes + ")";
}

std::string FormatDateTimePattern(const TLocalDateTime& Value, const std::string& Pattern,
                                  const TLocaleInfo& Locale) {
  const bool ValidMonth = Value.Month >= 1 && Value.Month <= 12;
  const std::size_t MonthIndex = ValidMonth ? static_cast<std::size_t>(Value.Month - 1) : 0;
  // Two digits, or no leading zero for a single letter.
  const auto Number = [](int N, std::size_t Run) { return Padded(N, Run == 1 ? 1 : 2); };

  std::string Text;
  // This is reset by every letter run but not by separators, so in "hh:mm" the "mm" is minutes
  // while in "dd/mm/yyyy" it is the month.
  bool AfterHour = false;  // the last letter run was an hour: "m" means minutes
  std::size_t Pos = 0;
  while (Pos < Pattern.size()) {
    const char C = Pattern[Pos];
    if (!IsAsciiLetter(C)) {
      if (C == '/') {
        Text += Locale.DateSeparator;
      } else if (C == ':') {
        Text += Locale.TimeSeparator;
      } else {
        Text += C;
      }
      ++Pos;
      continue;
    }
    std::size_t Run = 1;
    while (Pos + Run < Pattern.size() && AsciiLower(Pattern[Pos + Run]) == AsciiLower(C)) ++Run;
    const bool WasAfterHour = AfterHour;
    AfterHour = false;
    switch (AsciiLower(C)) {
      case 'd':
        Text += Number(Value.Day, Run);
        break;
      case 'm':
        if (WasAfterHour) {
          Text += Number(Value.Minute, Run);
        } else if (Run <= 2) {
          Text += Number(Value.Month, Run);
        } else if (ValidMonth) {
          // Three letters give the short month name and four or more the long one; an out-of-range
          // month adds nothing here.
          Text += Run == 3 ? Locale.ShortMonthNames[MonthIndex] : Locale.LongMonthNames[MonthIndex];
        }
        break;
      case 'y':
        // The two-digit form keeps the year's last two digits as 0..99 even for a negative year;
        // three or more letters give at least four digits.
        Text += Run <= 2 ? Padded(((Value.Year % 100) + 100) % 100, 2) : Padded(Value.Year, 4);
        break;
      case 'h':
        Text += Number(Value.Hour, Run);
        AfterHour = true;
        break;
      case 's':
        Text += Number(Value.Second, Run);
        break;
      default:
        // Letters with no meaning here are copied as they stand.
        Text.append(Pattern, Pos, Run);
        break;
    }
    Pos += Run;
  }
  return Text;
}

std::string FormatDateTimeText(const TLocalDateTime& Value) {
  // The date and time patterns are joined by one space and use the locale in force at the call.
  return FormatDateTimePattern(Value, Settings.DateFormat + " " + Settings.TimeFormat, CurrentLocaleInfo());
}
