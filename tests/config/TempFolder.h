// A temporary folder for one test, removed with everything in it at the end,
// and small file helpers for the settings tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "myConfig.h"

class TTempFolder {
 public:
  TTempFolder() {
    std::string Template = (std::filesystem::temp_directory_path() / "vorbin-test-XXXXXX").string();
    if (::mkdtemp(Template.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    Path = Template;
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  ~TTempFolder() {
    std::error_code Ignored;
    std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, Ignored);
    std::filesystem::remove_all(Path, Ignored);
  }
  const std::filesystem::path& Get() const { return Path; }
  std::string operator/(const std::string& Name) const { return (Path / Name).string(); }

 private:
  std::filesystem::path Path;
};

inline std::string ReadBytes(const std::string& FileName) {
  std::ifstream In(FileName, std::ios::binary);
  std::string Bytes;
  char Chunk[65536];
  while (In.read(Chunk, sizeof Chunk) || In.gcount() > 0) Bytes.append(Chunk, static_cast<std::size_t>(In.gcount()));
  return Bytes;
}

inline void WriteBytes(const std::string& FileName, const std::string& Bytes) {
  std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

// Both settings files in a fresh temporary folder, the record at its
// defaults; the record is put back to its defaults at the end.
class SettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitConfig(Folder.Get().string());
    Settings = TSettingsRecord{};
  }
  void TearDown() override { Settings = TSettingsRecord{}; }

  // Writes Text as the settings file and loads it into a default record.
  void LoadFrom(const std::string& Text) {
    WriteBytes(IniFileName, Text);
    Settings = TSettingsRecord{};
    LoadSettings();
  }
  std::string IniBytes() const { return ReadBytes(IniFileName); }

  TTempFolder Folder;
};
