// The locale override for tests and the reading of a separator from a
// strftime-style format; the host query is in LocaleInfo_posix.cpp.
#include "LocaleInfo.h"

#include <cstring>

namespace {

std::optional<TLocaleInfo>& Override() {
  static std::optional<TLocaleInfo> Value;
  return Value;
}

// Length of the UTF-8 sequence led by Lead; a stray byte counts as one.
std::size_t SequenceLength(unsigned char Lead) {
  if (Lead >= 0xF0 && Lead < 0xF8) return 4;
  if (Lead >= 0xE0) return Lead < 0xF0 ? 3 : 1;
  if (Lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

TLocaleInfo CurrentLocaleInfo() { return Override() ? *Override() : HostLocaleInfo(); }

void SetLocaleOverride(std::optional<TLocaleInfo> Locale) { Override() = std::move(Locale); }

std::string LocaleDecimalSeparator() { return CurrentLocaleInfo().DecimalSeparator; }

std::string SeparatorOfFormat(std::string_view Format, std::string_view Fallback) {
  std::size_t Pos = 0;
  while (Pos < Format.size()) {
    if (Format[Pos] != '%') {
      const std::size_t Length = SequenceLength(static_cast<unsigned char>(Format[Pos]));
      return std::string(Format.substr(Pos, Length));
    }
    ++Pos;
    // glibc's flags, field width and the E and O modifiers come before the
    // conversion letter.
    while (Pos < Format.size() && (std::strchr("_-0^#EO", Format[Pos]) != nullptr ||
                                   (Format[Pos] >= '0' && Format[Pos] <= '9'))) {
      ++Pos;
    }
    if (Pos >= Format.size()) break;
    switch (Format[Pos]) {
      case 'D': return "/";
      case 'F': return "-";
      case 'T':
      case 'R': return ":";
      case '%': return "%";
      default: ++Pos;
    }
  }
  return std::string(Fallback);
}
