// The 14 settings described once: where each lives in the INI file, what
// kind of value it holds and which field of the record it fills. Loading and
// saving both walk this table, in its order, which is the order written.
//
// The defaults are the record's member initialisers (myConfig.h), so the
// record is right before any file has been read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "myConfig.h"

enum class TSettingKind {
  Flag,       // a whole number read as non-zero; written "1" or "0"
  Separator,  // written enclosed in backslashes, read with them stripped
  ListText,   // taken only when it equals an entry of Options exactly
  AnyText,    // taken whatever it is, empty included
};

struct TSettingEntry {
  std::string_view Section;
  std::string_view Key;  // spelled as the program writes it
  TSettingKind Kind;
  bool TSettingsRecord::*FlagField;         // Flag only
  std::string TSettingsRecord::*TextField;  // every other kind
  const TStringsArray* Options;             // ListText only
};

extern const std::array<TSettingEntry, 14> SettingsTable;

// A whole number as the flags accept it: decimal digits with an optional
// sign, or hexadecimal digits after "0x", "0X" or "$" (no sign). The text
// must hold nothing else (the reader has trimmed it already). Numbers are
// 32-bit, as integers were in the program's first home: decimal from
// -2147483648 to 2147483647, hexadecimal up to FFFFFFFF, leading zeros
// allowed. A number out of that range is not a whole number, so a flag
// written as 40 digits stays as it was rather than guessing.
std::optional<int64_t> ParseWholeNumber(std::string_view Text);

// Applies a value read from the file to Entry's field of Record by the rules
// of its kind; a value the kind refuses leaves the field.
void ReadSettingValue(const TSettingEntry& Entry, const std::string& Value, TSettingsRecord& Record);

// The text written for Entry's field of Record.
std::string WriteSettingValue(const TSettingEntry& Entry, const TSettingsRecord& Record);
