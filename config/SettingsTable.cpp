// The settings table and the value rules of each kind of setting.
#include "SettingsTable.h"

#include <algorithm>

#include "AsciiCase.h"

namespace {

using R = TSettingsRecord;

// Every flag lives in the General section; only FlagField is set, so the text field and Options
// stay null.
constexpr TSettingEntry Flag(std::string_view Key, bool R::*Field) {
  return {"General", Key, TSettingKind::Flag, Field, nullptr, nullptr};
}
// Text-valued entries leave FlagField null; Options is needed only for ListText, whose reader
// dereferences it.
constexpr TSettingEntry Text(std::string_view Section, std::string_view Key, TSettingKind Kind,
                             std::string R::*Field, const TStringsArray* Options) {
  return {Section, Key, Kind, nullptr, Field, Options};
}

// Digits in Base up to Limit; nothing when a non-digit appears, when there
// are no digits, or when the value passes Limit.
std::optional<int64_t> ParseDigits(std::string_view Digits, int Base, int64_t Limit) {
  if (Digits.empty()) return std::nullopt;
  int64_t Value = 0;
  for (const char C : Digits) {
    const int Digit = HexDigitValue(C);
    // A digit value not below Base refuses the whole text, so base 10 accepts only values 0 to 9.
    if (Digit < 0 || Digit >= Base) return std::nullopt;
    Value = Value * Base + Digit;
    // This is checked after every digit, so Value stays below Limit * 16 + 16 and never overflows
    // int64_t; leading zeros never trip it.
    if (Value > Limit) return std::nullopt;
  }
  return Value;
}

}  // namespace

// The array order is the order LoadSettings applies and SaveSettings writes; the 14 in the type
// counts the entries listed.
const std::array<TSettingEntry, 14> SettingsTable = {{
    Flag("SeperateThousands", &R::SeperateThousands),
    Flag("BeepOnFinish", &R::BeepOnFinish),
    Flag("FollowShortcutTarget", &R::FollowShortcutTarget),
    Flag("CompareEveryTwoFiles", &R::CompareEveryTwoFiles),
    Flag("WriteResultsToLogFile", &R::WriteResultsToLogFile),
    Flag("RecalculateHashOnHashTypeChange", &R::RecalculateHashOnHashTypeChange),
    Flag("UpperCaseHash", &R::UpperCaseHash),
    Flag("CloseOnEscape", &R::CloseOnEscape),
    Text("General", "ThousandsSeperator", TSettingKind::Separator, &R::ThousandsSeperator, nullptr),
    Text("Formats", "CodeType", TSettingKind::ListText, &R::CodeType, &CodeTypeList),
    Text("Formats", "DateFormat", TSettingKind::ListText, &R::DateFormat, &DateFormatList),
    Text("Formats", "TimeFormat", TSettingKind::ListText, &R::TimeFormat, &TimeFormatList),
    Text("Formats", "SizeFormat", TSettingKind::ListText, &R::SizeFormat, &SizeFormatList),
    Text("Threads", "ThreadPriority", TSettingKind::AnyText, &R::ThreadPriority, nullptr),
}};

std::optional<int64_t> ParseWholeNumber(std::string_view Text) {
  constexpr int64_t MaxPositive = 2147483647;
  constexpr int64_t MaxHex = 0xFFFFFFFF;
  // Hex prefixes are tested before the sign, so "-0x1" falls to the decimal path and is refused at
  // "x", and "$" alone gives empty digits and is refused.
  if (Text.substr(0, 1) == "$") return ParseDigits(Text.substr(1), 16, MaxHex);
  if (Text.size() >= 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X')) {
    return ParseDigits(Text.substr(2), 16, MaxHex);
  }
  bool Negative = false;
  if (!Text.empty() && (Text[0] == '+' || Text[0] == '-')) {
    Negative = Text[0] == '-';
    Text.remove_prefix(1);
  }
  // The negative limit is one larger, so "-2147483648" is accepted while "2147483648" is refused.
  const std::optional<int64_t> Magnitude = ParseDigits(Text, 10, Negative ? MaxPositive + 1 : MaxPositive);
  if (!Magnitude) return std::nullopt;
  return Negative ? -*Magnitude : *Magnitude;
}

void ReadSettingValue(const TSettingEntry& Entry, const std::string& Value, TSettingsRecord& Record) {
  switch (Entry.Kind) {
    case TSettingKind::Flag:
      // Any non-zero number sets true, e.g. "-1" or "0x10"; text that is no whole number, such as
      // "yes", leaves the flag.
      if (const std::optional<int64_t> Number = ParseWholeNumber(Value))
        Record.*Entry.FlagField = *Number != 0;
      break;
    case TSettingKind::Separator:
      // One backslash is stripped at each end, so "\,\" gives "," and a plain "," is taken as it
      // is.
      Record.*Entry.TextField = StripBackslashes(Value);
      break;
    case TSettingKind::ListText:
      // The match is byte-exact and case-sensitive, unlike keys, so "DD-MM-YYYY" leaves DateFormat
      // unchanged.
      if (std::find(Entry.Options->begin(), Entry.Options->end(), Value) != Entry.Options->end()) {
        Record.*Entry.TextField = Value;
      }
      break;
    case TSettingKind::AnyText:
      Record.*Entry.TextField = Value;
      break;
  }
}

std::string WriteSettingValue(const TSettingEntry& Entry, const TSettingsRecord& Record) {
  switch (Entry.Kind) {
    case TSettingKind::Flag:
      return Record.*Entry.FlagField ? "1" : "0";
    case TSettingKind::Separator:
      return EncloseInBackslashes(Record.*Entry.TextField);
    case TSettingKind::ListText:
    case TSettingKind::AnyText:
      break;
  }
  // List and free text are written as the field holds them, whether or not the value is a list
  // entry.
  return Record.*Entry.TextField;
}
