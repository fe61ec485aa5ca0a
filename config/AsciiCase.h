// ASCII letter case, the same in every locale: only the letters A to Z and a
// to z change; every other byte (UTF-8 sequences included) stays as it is.
// For the texts whose case rules are ASCII ones: INI sections and keys, hash
// type names, digest texts, the ".lnk" extension, date-time pattern letters
// and the short DOS name. Any thread.
#pragma once

#include <string>

constexpr char AsciiLower(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

constexpr char AsciiUpper(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }

inline std::string AsciiLowerText(std::string Text) {
  for (char& C : Text) C = AsciiLower(C);
  return Text;
}

inline std::string AsciiUpperText(std::string Text) {
  for (char& C : Text) C = AsciiUpper(C);
  return Text;
}
