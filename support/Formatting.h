// Display texts of sizes and local date-times for the main window. Each call
// reads SizeFormat, SeperateThousands, ThousandsSeperator, DateFormat and
// TimeFormat from Settings and the month names and separators from the
// user's locale as they are at that moment. UI thread only; no state kept.
#pragma once

#include <cstdint>
#include <string>

#include "LocaleInfo.h"
#include "myConfig.h"

// Size in bytes as "1,205 Kb (1,234,567 bytes)" and the like. The unit comes
// from SizeFormat ("auto" picks by size; any unknown value gives bytes only).
// A negative size (never a file's) is written with its sign.
std::string FormatSize(int64_t Size);

// Size in bytes short, for a summary line: whole bytes below 1 Kb ("999
// bytes", "1 byte"), else one decimal in the largest unit it reaches ("1.5
// Kb", "3.2 Gb"), the units FormatSize names.
std::string FormatShortSize(int64_t Size);

// Digits with Separator inserted after every third digit from the right, the
// leftmost group holding 1 to 3 digits: "1234567" with "," is "1,234,567".
// Separator may be empty or longer than one character. Expects decimal
// digits only; other characters are counted as digits. "" gives "".
std::string GroupThousands(const std::string& Digits, const std::string& Separator);

// Value written by the pattern DateFormat " " TimeFormat in the current
// locale. A month outside 1..12 writes an empty month name.
std::string FormatDateTimeText(const TLocalDateTime& Value);

// Value written by Pattern in Locale. Letters are read in runs of the same
// letter, case-blind: d/dd day, m/mm month (minutes right after an hour run,
// with only non-letters between), mmm short and mmmm long month name,
// yy/yyyy year, h/hh hour (24-hour clock), s/ss seconds; a single letter
// writes no leading zero. "/" writes the date separator, ":" the time
// separator; other letters and characters are written as they are.
std::string FormatDateTimePattern(const TLocalDateTime& Value, const std::string& Pattern,
                                  const TLocaleInfo& Locale);
