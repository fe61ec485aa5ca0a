// ASCII letter case and hexadecimal digits, the same in every locale: only
// the letters A to Z and a to z change case; every other byte (UTF-8
// sequences included) stays as it is. For the texts whose rules are ASCII
// ones: INI sections, keys and numbers, hash type names, digest texts, the
// ".lnk" extension, date-time pattern letters and the short DOS name. Any
// thread.
#pragma once

#include <string>

constexpr char AsciiLower(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

constexpr char AsciiUpper(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }

// The value of the hexadecimal digit C (either case), or -1.
constexpr int HexDigitValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

constexpr bool IsHexDigit(char C) { return HexDigitValue(C) >= 0; }

inline std::string AsciiLowerText(std::string Text) {
  for (char& C : Text) C = AsciiLower(C);
  return Text;
}

inline std::string AsciiUpperText(std::string Text) {
  for (char& C : Text) C = AsciiUpper(C);
  return Text;
}
