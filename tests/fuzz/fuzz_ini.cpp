// Fuzzes the settings file: any bytes must read without a fault, what the
// writer produces must read back to itself, and a file loaded, saved and
// loaded again must give the same record and, saved again, the same bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "IniFile.h"
#include "myConfig.h"

namespace {

// The settings files live in a private folder for the whole run, on a
// memory file system where there is one, so the save's fsync costs nothing.
class TFuzzFolder {
 public:
  TFuzzFolder() {
    const std::filesystem::path Base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string Template = (Base / "vorbin-fuzz-XXXXXX").string();
    if (::mkdtemp(Template.data()) == nullptr) std::abort();
    Path = Template;
    InitConfig(Path);
  }
  TFuzzFolder(const TFuzzFolder&) = delete;
  TFuzzFolder& operator=(const TFuzzFolder&) = delete;
  ~TFuzzFolder() {
    std::error_code Ignored;
    std::filesystem::remove_all(Path, Ignored);
  }

 private:
  std::string Path;
};

std::string ReadBytes(const std::string& FileName) {
  std::ifstream In(FileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& FileName, std::string_view Bytes) {
  std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

void Check(bool Condition) {
  if (!Condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TFuzzFolder Folder;
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);

  const std::string Once = TIniFile::Parse(Text).Serialize();
  Check(TIniFile::Parse(Once).Serialize() == Once);

  WriteBytes(IniFileName, Text);
  Settings = TSettingsRecord{};
  LoadSettings();
  const TSettingsRecord First = Settings;
  SaveSettings();
  const std::string Saved = ReadBytes(IniFileName);
  Check(!Saved.empty());

  Settings = TSettingsRecord{};
  LoadSettings();
  Check(Settings == First);
  SaveSettings();
  Check(ReadBytes(IniFileName) == Saved);
  return 0;
}
