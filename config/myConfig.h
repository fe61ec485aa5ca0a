// Settings unit: the program-wide settings record, its INI file, the option
// lists, and the records shared by the other modules (file information,
// progress, text lists).
//
// Everything here except TProgressStorage's counters is used on the UI thread
// only.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// An ordered, growable list of texts (byte strings).
using TStringsArray = std::vector<std::string>;

// Appends one text at the end of List.
void AddText(TStringsArray& List, const std::string& Text);
// Appends every text of More, in order, at the end of List.
void AddTexts(TStringsArray& List, const TStringsArray& More);

// A calendar date and time of day to the millisecond, in the user's local time.
struct TLocalDateTime {
  int Year = 0;
  int Month = 0;   // 1..12
  int Day = 0;     // 1..31
  int Hour = 0;    // 0..23
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// One file's information, as the main window shows it before hashing.
struct TFileInfoRecord {
  std::string Path;     // the path exactly as given
  std::string Name;     // the file's own name, no folder
  int64_t Size = 0;     // bytes
  std::string Attr;     // 11 characters, see AttrToText
  std::string DosName;  // short name, or Name in capitals
  TLocalDateTime TimeCreated;
  TLocalDateTime TimeLastModified;
  TLocalDateTime TimeLastAccess;
};

// The worker's progress record. Processed and Total are written by the worker
// and read whole by the UI thread at any time; FileName is written by the
// worker and must be read only while the worker is held or has ended.
struct TProgressStorage {
  std::atomic<int64_t> Processed{0};
  std::atomic<int64_t> Total{0};
  std::string FileName;
};

// The user's preferences, each field named after its INI key.
struct TSettingsRecord {
  std::string CodeType = "SHA1";
  std::string DateFormat = "dd-mm-yyyy";
  std::string TimeFormat = "hh:mm:ss";
  std::string SizeFormat = "bytes";
  bool BeepOnFinish = true;
  bool SeperateThousands = true;
  bool FollowShortcutTarget = true;
  bool CompareEveryTwoFiles = false;
  bool WriteResultsToLogFile = false;
  bool RecalculateHashOnHashTypeChange = false;
  bool UpperCaseHash = false;
  bool CloseOnEscape = false;
  std::string ThousandsSeperator = ",";
  std::string ThreadPriority = "Normal";
};

// The one program-wide settings record.
extern TSettingsRecord Settings;

// Full paths of Vorbin.ini and Vorbin.log in the program folder.
extern std::string IniFileName;
extern std::string LogFileName;

// The fixed option lists of the list-valued settings.
extern TStringsArray DateFormatList;
extern TStringsArray TimeFormatList;
extern TStringsArray CodeTypeList;
extern TStringsArray SizeFormatList;
extern TStringsArray ThreadPriorityList;

// Sets IniFileName and LogFileName and builds the option lists. Runs once at
// start, before any window exists.
void InitConfig();

// Reads IniFileName into Settings. Never reports a failure.
void LoadSettings();
// Writes Settings into IniFileName. Never reports a failure.
void SaveSettings();

std::string EncloseInBackslashes(const std::string& Text);
std::string StripBackslashes(const std::string& Text);
