// Setting the time zone for one scope, for tests of local date-time texts.
#pragma once

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <string>

// Sets the TZ environment setting for one scope and restores it afterwards.
class TScopedTimeZone {
 public:
  explicit TScopedTimeZone(const std::string& Zone) {
    if (const char* Old = getenv("TZ")) {
      Had_ = true;
      Old_ = Old;
    }
    setenv("TZ", Zone.c_str(), 1);
    tzset();
  }
  ~TScopedTimeZone() {
    if (Had_)
      setenv("TZ", Old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  TScopedTimeZone(const TScopedTimeZone&) = delete;
  TScopedTimeZone& operator=(const TScopedTimeZone&) = delete;

 private:
  bool Had_ = false;
  std::string Old_;
};

// Central European time by name where the time zone database is installed,
// else by its POSIX rule (the same offsets for the years the tests use).
inline std::string BerlinTimeZone() {
  return access("/usr/share/zoneinfo/Europe/Berlin", R_OK) == 0 ? "Europe/Berlin"
                                                                : "CET-1CEST,M3.5.0,M10.5.0/3";
}
