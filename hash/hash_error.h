// The hash engine's errors.
//
// EHashError reports misuse of the feeding protocol; an unknown hash type
// number is reported by CreateHashByType as a plain std::runtime_error. Both
// are std::runtime_error, so a caller catches every engine failure as one.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Default message of each code 0..13; code 0 has none.
inline constexpr std::array<std::string_view, 14> DefaultErrorTexts{
    "",
    "Internal error",
    "Invalid hash type",
    "Invalid buffer",
    "Invalid buffer size",
    "Invalid digest",
    "Invalid key",
    "Invalid file name",
    "File open error",
    "File seek error",
    "File read error",
    "Not a keyed hash type",
    "Too many open handles",
    "Invalid handle",
};

class EHashError : public std::runtime_error {
 public:
  // The message is Message when it is not empty; otherwise the default text
  // of Code when Code is 0..13; otherwise empty.
  EHashError(int32_t Code, const std::string& Message);

  int32_t Code() const noexcept { return Code_; }

 private:
  int32_t Code_;
};
