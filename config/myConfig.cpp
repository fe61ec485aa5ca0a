// The settings unit's program-wide values, start-up and small text helpers.
#include "myConfig.h"

#include "AsciiCase.h"
#include "ConfigHost.h"
#include "catalogue.h"

namespace {

// The hash types in the catalogue's order, "none" last.
TStringsArray HashTypeNames() {
  TStringsArray Names;
  for (const TCodeTypeEntry& Entry : CodeTypeEntries()) Names.emplace_back(Entry.Name);
  Names.emplace_back("none");
  return Names;
}

}  // namespace

TSettingsRecord Settings;
std::string IniFileName;
std::string LogFileName;
// The option lists hold their entries from the start, so the settings can be
// loaded (and the lists read) whatever the order of the start-up steps.
TStringsArray DateFormatList = {"dd/mm/yyyy", "dd-mm-yyyy", "dd-mmm-yyyy", "dd mmmm yyyy"};
TStringsArray TimeFormatList = {"hh:mm:ss", "h:mm"};
TStringsArray CodeTypeList = HashTypeNames();
TStringsArray SizeFormatList = {"bytes", "Kb", "Mb", "Gb", "auto"};
TStringsArray ThreadPriorityList = {"Idle", "Lowest", "Lower", "Normal", "Higher", "Highest", "TimeCritical"};

void InitConfig() { InitConfig(FindProgramFolder()); }

void InitConfig(const std::string& ProgramFolder) {
  std::string Folder = ProgramFolder;
  if (!Folder.empty() && Folder.back() != '/') Folder += '/';
  IniFileName = Folder + "Vorbin.ini";
  LogFileName = Folder + "Vorbin.log";
}

bool MakeProgramFolder() {
  const std::size_t Slash = IniFileName.rfind('/');
  return MakeFolders(Slash == std::string::npos ? std::string() : IniFileName.substr(0, Slash + 1));
}

std::string EncloseInBackslashes(const std::string& Text) {
  if (Text.empty()) return Text;
  return "\\" + Text + "\\";
}

std::string StripBackslashes(const std::string& Text) {
  std::string Result = Text;
  if (!Result.empty() && Result.front() == '\\') Result.erase(0, 1);
  if (!Result.empty() && Result.back() == '\\') Result.pop_back();
  return Result;
}

bool SameTextNoCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I) {
    if (AsciiLower(A[I]) != AsciiLower(B[I])) return false;
  }
  return true;
}
