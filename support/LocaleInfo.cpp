// The locale override for tests and the reading of a separator from a
// strftime-style format (such as nb_NO's "kl. %H.%M" or ja_JP's
// "%Y年%m月%d日"); the host query is in LocaleInfo_posix.cpp.
#include "LocaleInfo.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

std::optional<TLocaleInfo>& Override() {
  static std::optional<TLocaleInfo> Value;
  return Value;
}

// Walks a strftime-style format and finds the first two numeric fields with
// only punctuation (and blanks) between them.
class TSeparatorScan {
 public:
  // Feeds Format; true once a separator has been found.
  bool Scan(std::string_view Format) {
    std::size_t Pos = 0;
    while (Pos < Format.size()) {
      if (Format[Pos] != '%') {
        Literal(Format.substr(Pos, 1));
        ++Pos;
        continue;
      }
      ++Pos;
      // glibc's flags and field width come before the conversion letter, then
      // at most one of the modifiers E (the era's form) and O (the locale's
      // own digits).
      while (Pos < Format.size() &&
             (std::strchr("_-0^#+", Format[Pos]) != nullptr || (Format[Pos] >= '0' && Format[Pos] <= '9'))) {
        ++Pos;
      }
      char Modifier = 0;
      if (Pos < Format.size() && (Format[Pos] == 'E' || Format[Pos] == 'O')) Modifier = Format[Pos++];
      if (Pos >= Format.size()) break;
      const char Conversion = Format[Pos++];
      if (Conversion == '%') {
        Literal("%");
      } else if (const char* Expansion = Shorthand(Conversion)) {
        if (Scan(Expansion)) return true;
      } else if (IsNumeric(Conversion, Modifier)) {
        if (Number()) return true;
      } else {
        Text();
      }
    }
    return false;
  }

  const std::string& Separator() const { return Found; }

 private:
  // The shorthands of POSIX, written out as the "C" locale has them.
  static const char* Shorthand(char Conversion) {
    switch (Conversion) {
      case 'D':
        return "%m/%d/%y";
      case 'F':
        return "%Y-%m-%d";
      case 'T':
        return "%H:%M:%S";
      case 'R':
        return "%H:%M";
      case 'r':
        return "%I:%M:%S %p";
      default:
        return nullptr;
    }
  }

  // Conversions that write a number. With E only the year within the era is
  // one: %EC is the era's name and %EY the year together with it.
  static bool IsNumeric(char Conversion, char Modifier) {
    if (Modifier == 'E') return Conversion == 'y';
    return Conversion != 0 && std::strchr("deHIjklmMSyYCgGuUVwW", Conversion) != nullptr;
  }

  void Literal(std::string_view Text) {
    if (AfterNumber) Gap += Text;
  }

  // A numeric field: the gap since the one before, when there was one right
  // before, is the separator if it holds punctuation and nothing but
  // punctuation and blanks.
  bool Number() {
    if (AfterNumber) {
      const std::size_t First = Gap.find_first_not_of(" \t");
      if (First != std::string::npos) {
        const std::string Trimmed = Gap.substr(First, Gap.find_last_not_of(" \t") - First + 1);
        const bool Punctuation = std::all_of(Trimmed.begin(), Trimmed.end(), [](char C) {
          const auto Byte = static_cast<unsigned char>(C);
          return Byte < 0x80 && std::ispunct(Byte) != 0;
        });
        if (Punctuation) {
          Found = Trimmed;
          return true;
        }
      }
    }
    AfterNumber = true;
    Gap.clear();
    return false;
  }

  // A field that writes words (a name, an AM/PM marker, a zone): what
  // follows it does not stand between two numbers.
  void Text() {
    AfterNumber = false;
    Gap.clear();
  }

  bool AfterNumber = false;
  std::string Gap;
  std::string Found;
};

}  // namespace

TLocaleInfo CurrentLocaleInfo() { return Override() ? *Override() : HostLocaleInfo(); }

void SetLocaleOverride(std::optional<TLocaleInfo> Locale) { Override() = std::move(Locale); }

std::string LocaleDecimalSeparator() { return CurrentLocaleInfo().DecimalSeparator; }

std::string SeparatorOfFormat(std::string_view Format, std::string_view Fallback) {
  TSeparatorScan Scan;
  return Scan.Scan(Format) ? Scan.Separator() : std::string(Fallback);
}
