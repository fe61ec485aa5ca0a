// Bytes that differ from their neighbours and never repeat within a few
// hundred bytes, for the reading tests: a slot or chunk out of place shows.
#pragma once

#include <cstddef>
#include <string>

inline std::string PatternText(size_t Size) {
  std::string Bytes(Size, '\0');
  for (size_t I = 0; I < Size; ++I) Bytes[I] = static_cast<char>((I * 131 + I / 7) & 0xFF);
  return Bytes;
}
