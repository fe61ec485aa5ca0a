// A temporary folder for one test, removed with everything in it at the end,
// and small helpers that make files, folders and links inside it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TTempFolder {
 public:
  TTempFolder() {
    std::string Pattern = (std::filesystem::temp_directory_path() / "vorbin-support-XXXXXX").string();
    std::vector<char> Name(Pattern.begin(), Pattern.end());
    Name.push_back('\0');
    if (mkdtemp(Name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    Path_ = Name.data();
  }
  ~TTempFolder() {
    std::error_code Ignored;
    std::filesystem::remove_all(Path_, Ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  // The folder's path, without a trailing "/".
  const std::string& Path() const { return Path_; }
  // Path of Name inside the folder.
  std::string operator/(const std::string& Name) const { return Path_ + "/" + Name; }

  std::string MakeFile(const std::string& Name, const std::string& Content = {}) const {
    std::string File = *this / Name;
    std::ofstream Out(File, std::ios::binary);
    Out << Content;
    return File;
  }
  std::string MakeFile(const std::string& Name, const std::vector<uint8_t>& Content) const {
    return MakeFile(Name, std::string(Content.begin(), Content.end()));
  }
  std::string MakeFolder(const std::string& Name) const {
    std::string Folder = *this / Name;
    std::filesystem::create_directories(Folder);
    return Folder;
  }
  std::string MakeLink(const std::string& Name, const std::string& Target) const {
    std::string Link = *this / Name;
    if (symlink(Target.c_str(), Link.c_str()) != 0) throw std::runtime_error("symlink failed");
    return Link;
  }

 private:
  std::string Path_;
};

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
