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
#include <string_view>
#include <vector>

// An ordered, growable list of texts (byte strings).
using TStringsArray = std::vector<std::string>;

// A calendar date and time of day to the millisecond, in the user's local time.
struct TLocalDateTime {
  int Year = 0;
  int Month = 0;  // 1..12
  int Day = 0;    // 1..31
  int Hour = 0;   // 0..23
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

  bool operator==(const TSettingsRecord&) const = default;
};

// The one program-wide settings record.
extern TSettingsRecord Settings;

// Full paths of Vorbin.ini and Vorbin.log in the program folder.
extern std::string IniFileName;
extern std::string LogFileName;

// The fixed option lists of the list-valued settings. They hold their
// entries from the program's start (before main) and never change; code that
// runs during the static initialisation of another file must not read them.
extern TStringsArray DateFormatList;
extern TStringsArray TimeFormatList;
extern TStringsArray CodeTypeList;
extern TStringsArray SizeFormatList;
extern TStringsArray ThreadPriorityList;

// Sets IniFileName and LogFileName (and nothing else). Runs once at start,
// before any window exists. The program folder is the running
// executable's folder when it is writable, else the per-user configuration
// folder (~/.config/Vorbin/), which is made at the first save. The record
// itself is not touched: its fields hold their defaults from the start.
void InitConfig();
// The same with a given program folder (tests use a temporary one). A
// missing trailing "/" is added; an empty folder names the current folder.
// May be called again.
void InitConfig(const std::string& ProgramFolder);

// Creates the folder that holds IniFileName and LogFileName, with any missing
// parents, when it does not exist yet. True when it exists afterwards. The
// results log calls it before appending, since on first use the per-user
// folder exists only after the first save.
bool MakeProgramFolder();

// Reads IniFileName into Settings. Never reports a failure: a missing,
// unreadable or oversized file leaves every field as it was; values that do
// not fit their rules leave their field.
void LoadSettings();
// Writes Settings into IniFileName, keeping other programs' keys and
// sections. The file is replaced whole (a new file renamed over the old), so
// a failed save leaves the old file as it was. Never reports a failure.
void SaveSettings();

// "" stays ""; any other text T gives "\" T "\".
std::string EncloseInBackslashes(const std::string& Text);
// "" stays ""; otherwise one leading "\" and then one trailing "\" are
// removed where present.
std::string StripBackslashes(const std::string& Text);

// Equal texts, ASCII letters compared without regard to case, every other
// byte exactly (the rule for INI sections and keys and for FillDropDown).
bool SameTextNoCase(std::string_view A, std::string_view B);
