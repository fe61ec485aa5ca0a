// One environment setting changed for a scope, for tests of what the program
// reads from its environment.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

// Sets (or, with no value, removes) one environment setting for a scope and
// puts the old state back.
class TScopedEnv {
 public:
  TScopedEnv(const char* Name, const std::optional<std::string>& Value) : Name_(Name) {
    if (const char* Old = getenv(Name_)) Saved_ = Old;
    if (Value) {
      setenv(Name_, Value->c_str(), 1);
    } else {
      unsetenv(Name_);
    }
  }
  // nullptr removes the setting.
  TScopedEnv(const char* Name, const char* Value)
      : TScopedEnv(Name, Value != nullptr ? std::optional<std::string>(Value) : std::nullopt) {}
  ~TScopedEnv() {
    if (Saved_) {
      setenv(Name_, Saved_->c_str(), 1);
    } else {
      unsetenv(Name_);
    }
  }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  const char* Name_;
  std::optional<std::string> Saved_;
};
