// Fixture of the settings tests: both settings files in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "myConfig.h"

// Both settings files in a fresh temporary folder, the record at its
// defaults; the record is put back to its defaults at the end.
class SettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitConfig(Folder.Path());
    Settings = TSettingsRecord{};
  }
  void TearDown() override { Settings = TSettingsRecord{}; }

  // Writes Text as the settings file and loads it into a default record.
  void LoadFrom(const std::string& Text) {
    WriteFileBytes(IniFileName, Text);
    Settings = TSettingsRecord{};
    LoadSettings();
  }
  std::string IniBytes() const { return ReadFileBytes(IniFileName); }

  TTempFolder Folder;
};
