// LoadSettings and SaveSettings: the settings table walked over the INI text.
#include <string>

#include "ConfigHost.h"
#include "IniFile.h"
#include "SettingsTable.h"
#include "myConfig.h"

void LoadSettings() {
  // A file that is missing, unreadable or over MaxSettingsFileSize leaves
  // every field as it was. The file is read whole before any field changes,
  // so a read failure never leaves a half-loaded record.
  std::string Text;
  if (ReadSettingsText(IniFileName, Text) != TReadResult::Read) return;
  const TIniFile Ini = TIniFile::Parse(Text);
  for (const TSettingEntry& Entry : SettingsTable) {
    if (const std::string* Value = Ini.FindValue(Entry.Section, Entry.Key)) {
      ReadSettingValue(Entry, *Value, Settings);
    }
  }
}

void SaveSettings() {
  // Other programs' keys and sections are kept, so an existing file that
  // cannot be read drops the save rather than replacing it with ours alone.
  std::string Text;
  const TReadResult Read = ReadSettingsText(IniFileName, Text);
  if (Read == TReadResult::Failed) return;
  TIniFile Ini = TIniFile::Parse(Text);
  Text.clear();
  Text.shrink_to_fit();
  for (const TSettingEntry& Entry : SettingsTable) {
    Ini.SetValue(Entry.Section, Entry.Key, WriteSettingValue(Entry, Settings));
  }
  // The per-user folder is made at the first save; failures stay silent.
  if (!MakeProgramFolder()) return;
  (void)ReplaceFileContent(IniFileName, Ini.Serialize());
}
