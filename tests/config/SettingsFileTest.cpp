// LoadSettings and SaveSettings through real files in a temporary folder:
// the default file, the reader's case and line rules, the value rules of each
// kind of setting, what a save keeps, and the safety of the save.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <random>

#include "SettingsFixture.h"
#include "Unprivileged.h"
#include "myConfig.h"

namespace fs = std::filesystem;

namespace {

// The exact bytes a save writes for a default record when no file exists. The sections come in a
// fixed order, every line ends in CR LF, an empty line closes each section, and the separator is
// written between backslashes. That makes 20 line ends: 3 section lines, 9 + 4 + 1 key lines and 3
// empty lines.
const std::string DefaultFile =
    "[General]\r\n"
    "SeperateThousands=1\r\n"
    "BeepOnFinish=1\r\n"
    "FollowShortcutTarget=1\r\n"
    "CompareEveryTwoFiles=0\r\n"
    "WriteResultsToLogFile=0\r\n"
    "RecalculateHashOnHashTypeChange=0\r\n"
    "UpperCaseHash=0\r\n"
    "CloseOnEscape=0\r\n"
    "ThousandsSeperator=\\,\\\r\n"
    "\r\n"
    "[Formats]\r\n"
    "CodeType=SHA1\r\n"
    "DateFormat=dd-mm-yyyy\r\n"
    "TimeFormat=hh:mm:ss\r\n"
    "SizeFormat=bytes\r\n"
    "\r\n"
    "[Threads]\r\n"
    "ThreadPriority=Normal\r\n"
    "\r\n";

// Counts overlapping matches, because each search resumes one byte past the start of the last
// match. For example, "aaa" holds "aa" twice. An empty Part matches at every position and at the
// end, giving Text.size() + 1.
std::size_t CountOf(const std::string& Text, const std::string& Part) {
  std::size_t Count = 0;
  for (std::size_t Pos = Text.find(Part); Pos != std::string::npos; Pos = Text.find(Part, Pos + 1)) ++Count;
  return Count;
}

// The entries are sorted so that comparing against an expected vector does not depend on the order
// in which the directory is listed. Folders, links and FIFOs are listed by name just like files.
std::vector<std::string> FolderNames(const fs::path& Folder) {
  std::vector<std::string> Names;
  for (const auto& Entry : fs::directory_iterator(Folder)) Names.push_back(Entry.path().filename().string());
  std::sort(Names.begin(), Names.end());
  return Names;
}

// A folder that the unprivileged user may enter and read but not write.
void LockFolder(const std::string& Folder) {
  // This replaces every permission bit with read and enter for all and no write bits. Even the
  // owner loses write, so callers add owner_write back before they change the folder again.
  fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
}

// A file that everybody may read and write.
void OpenToAll(const std::string& File) {
  // This replaces every permission bit with read and write for owner, group and others, with no
  // execute bits.
  fs::permissions(File, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
}
}  // namespace

// ---------------------------------------------------------------- defaults

TEST_F(SettingsFixture, WithoutAFileEveryFieldKeepsItsDefaultAndTheSaveWritesTheTwentyLineFile) {
  // SetUp gave a fresh, empty folder, so there is no file and the load must leave the defaulted
  // record alone.
  LoadSettings();
  EXPECT_EQ(Settings, TSettingsRecord{});
  SaveSettings();
  EXPECT_EQ(IniBytes(), DefaultFile);
  EXPECT_EQ(CountOf(DefaultFile, "\r\n"), 20u);
  // Equal counts of CR LF and LF show that every LF follows a CR, so no bare LF was written.
  EXPECT_EQ(CountOf(DefaultFile, "\n"), 20u);
}

// Every field is set away from its default, so a field that the save or the load skips shows up as
// a mismatch.
TEST_F(SettingsFixture, EveryFieldSurvivesASaveAndALoad) {
  Settings.CodeType = "CRC32";
  Settings.DateFormat = "dd mmmm yyyy";
  Settings.TimeFormat = "h:mm";
  Settings.SizeFormat = "auto";
  Settings.BeepOnFinish = false;
  Settings.SeperateThousands = false;
  Settings.FollowShortcutTarget = false;
  Settings.CompareEveryTwoFiles = true;
  Settings.WriteResultsToLogFile = true;
  Settings.RecalculateHashOnHashTypeChange = true;
  Settings.UpperCaseHash = true;
  Settings.CloseOnEscape = true;
  Settings.ThousandsSeperator = "'";
  Settings.ThreadPriority = "Idle";
  const TSettingsRecord Saved = Settings;
  SaveSettings();
  // The record is reset before the load, so any value that matches must have come from the file
  // and not from memory.
  Settings = TSettingsRecord{};
  LoadSettings();
  EXPECT_EQ(Settings, Saved);
}

// ---------------------------------------------------------------- reader rules

struct TLoadCase {
  const char* Name;
  // The whole content of the settings file for this case.
  std::string File;
  // The full record the load must produce, starting from defaults.
  TSettingsRecord Expected;
};

// Builds a default record and applies one change to it. Lambdas without captures convert to this
// function pointer, so each case states only the fields it changes.
TSettingsRecord With(void (*Change)(TSettingsRecord&)) {
  TSettingsRecord Record;
  Change(Record);
  return Record;
}

TEST_F(SettingsFixture, SectionsAndKeysAreReadWithoutRegardToLetterCase) {
  // Section and key names match regardless of letter case, and blanks around brackets, names and
  // values are trimmed. A key counts only inside its own section. Lines before the first section,
  // lines starting with ';', lines without '=' and lines with an empty key are ignored. Among
  // repeats only the first is read: BeepOnFinish=0 then 1 loads false, and a second [general]
  // section is not read at all.
  const std::vector<TLoadCase> Cases = {
      {"small letters", "[general]\r\nbeeponfinish=0\r\n",
       With([](TSettingsRecord& R) { R.BeepOnFinish = false; })},
      {"capitals", "[GENERAL]\r\nUPPERCASEHASH=1\r\n",
       With([](TSettingsRecord& R) { R.UpperCaseHash = true; })},
      {"blanks around", "  [ Formats ]  \r\n  codetype =  MD5  \r\n",
       With([](TSettingsRecord& R) { R.CodeType = "MD5"; })},
      {"wrong section", "[Formats]\r\nBeepOnFinish=0\r\n", TSettingsRecord{}},
      {"before any section", "BeepOnFinish=0\r\n[General]\r\n", TSettingsRecord{}},
      {"comment", "[General]\r\n;BeepOnFinish=0\r\n", TSettingsRecord{}},
      {"key without =", "[General]\r\nBeepOnFinish\r\n", TSettingsRecord{}},
      {"= without key", "[General]\r\n=0\r\n", TSettingsRecord{}},
      {"first key wins", "[General]\r\nBeepOnFinish=0\r\nbeeponfinish=1\r\n",
       With([](TSettingsRecord& R) { R.BeepOnFinish = false; })},
      {"first section wins", "[General]\r\n[general]\r\nBeepOnFinish=0\r\n", TSettingsRecord{}},
  };
  for (const TLoadCase& Case : Cases) {
    // LoadFrom resets the record to defaults before each load, so the cases do not leak into one
    // another.
    LoadFrom(Case.File);
    EXPECT_EQ(Settings, Case.Expected) << Case.Name;
  }
}

TEST_F(SettingsFixture, EveryLineEndAByteOrderMarkAndAMissingLastLineEndAreRead) {
  const TSettingsRecord Expected = With([](TSettingsRecord& R) {
    R.CodeType = "MD5";
    R.BeepOnFinish = false;
  });
  // CR alone counts as a line end, and empty lines in any mix of ends are skipped. A last line
  // without an end is still read, and a UTF-8 byte-order mark before the first section is skipped.
  const std::vector<std::pair<const char*, std::string>> Cases = {
      {"CR LF", "[General]\r\nBeepOnFinish=0\r\n[Formats]\r\nCodeType=MD5\r\n"},
      {"LF", "[General]\nBeepOnFinish=0\n[Formats]\nCodeType=MD5\n"},
      {"CR", "[General]\rBeepOnFinish=0\r[Formats]\rCodeType=MD5\r"},
      {"mixed", "[General]\r\n\rBeepOnFinish=0\n\n[Formats]\rCodeType=MD5"},
      {"no last line end", "[General]\r\nBeepOnFinish=0\r\n[Formats]\r\nCodeType=MD5"},
      {"byte-order mark", "\xEF\xBB\xBF[General]\r\nBeepOnFinish=0\r\n[Formats]\r\nCodeType=MD5\r\n"},
  };
  for (const auto& [Name, File] : Cases) {
    LoadFrom(File);
    EXPECT_EQ(Settings, Expected) << Name;
  }
}

// ---------------------------------------------------------------- value rules

TEST_F(SettingsFixture, ListValuesAreTakenOnlyWhenTheyMatchAnEntryExactly) {
  struct TCase {
    const char* Line;
    // A pointer to a member lets one loop check a different string field in each case.
    std::string TSettingsRecord::*Field;
    const char* Expected;
  };
  // Keys ignore case but values do not: "Kb" is taken while "kb" falls back to "bytes", and
  // "sha256" and "SHA-256" fall back to "SHA1" while "SHA256" is taken. An empty CodeType is
  // refused too. ThreadPriority is not checked against a list: "Fast" and even "" are kept.
  const std::vector<TCase> Cases = {
      {"[Formats]\r\nSizeFormat=kb", &TSettingsRecord::SizeFormat, "bytes"},
      {"[Formats]\r\nSizeFormat=Kb", &TSettingsRecord::SizeFormat, "Kb"},
      {"[Formats]\r\nCodeType=none", &TSettingsRecord::CodeType, "none"},
      {"[Formats]\r\nCodeType=sha1", &TSettingsRecord::CodeType, "SHA1"},
      {"[Formats]\r\nCodeType=ELF", &TSettingsRecord::CodeType, "ELF"},
      {"[Formats]\r\nCodeType=SHA256", &TSettingsRecord::CodeType, "SHA256"},
      {"[Formats]\r\nCodeType=SHA512", &TSettingsRecord::CodeType, "SHA512"},
      {"[Formats]\r\nCodeType=sha256", &TSettingsRecord::CodeType, "SHA1"},
      {"[Formats]\r\nCodeType=SHA-256", &TSettingsRecord::CodeType, "SHA1"},
      {"[Formats]\r\nCodeType=", &TSettingsRecord::CodeType, "SHA1"},
      {"[Formats]\r\nDateFormat=dd.mm.yyyy", &TSettingsRecord::DateFormat, "dd-mm-yyyy"},
      {"[Formats]\r\nDateFormat=dd mmmm yyyy", &TSettingsRecord::DateFormat, "dd mmmm yyyy"},
      {"[Formats]\r\nTimeFormat=h:mm", &TSettingsRecord::TimeFormat, "h:mm"},
      {"[Formats]\r\nTimeFormat=HH:MM:SS", &TSettingsRecord::TimeFormat, "hh:mm:ss"},
      {"[Threads]\r\nThreadPriority=Fast", &TSettingsRecord::ThreadPriority, "Fast"},
      {"[Threads]\r\nThreadPriority=", &TSettingsRecord::ThreadPriority, ""},
      {"[Threads]\r\nThreadPriority=Idle", &TSettingsRecord::ThreadPriority, "Idle"},
  };
  for (const TCase& Case : Cases) {
    LoadFrom(Case.Line);
    // Each case changes one field, so only that field is compared.
    EXPECT_EQ(Settings.*Case.Field, Case.Expected) << Case.Line;
  }
}

TEST_F(SettingsFixture, TheNewerHashTypesSurviveALoadAndASave) {
  // Each type is loaded, then saved, and its exact name must come back in the file. "SHA3-256" is
  // accepted even though "SHA-256" was refused above.
  for (const char* Type : {"SHA256", "SHA512", "SHA224", "SHA384", "SHA3-256", "SHA3-512", "BLAKE2b",
                           "BLAKE3", "XXH64", "XXH3", "XXH128"}) {
    LoadFrom(std::string("[Formats]\r\nCodeType=") + Type + "\r\n");
    EXPECT_EQ(Settings.CodeType, Type);
    SaveSettings();
    // Searching with CR LF on both sides matches a whole line, not a longer value that merely ends
    // with the type.
    EXPECT_NE(IniBytes().find(std::string("\r\nCodeType=") + Type + "\r\n"), std::string::npos) << Type;
  }
}

TEST_F(SettingsFixture, AThreadPriorityOutsideTheListIsSavedBackUnchanged) {
  LoadFrom("[Threads]\r\nThreadPriority=Fast\r\n");
  SaveSettings();
  // The trailing empty line in the search shows the unlisted value was written back as the
  // section's only line.
  EXPECT_NE(IniBytes().find("[Threads]\r\nThreadPriority=Fast\r\n\r\n"), std::string::npos);
}

TEST_F(SettingsFixture, AFlagFollowsAWholeNumberAndKeepsItsValueForAnythingElse) {
  struct TCase {
    const char* Value;  // nullptr: no key at all
    int Expected;       // 1 true, 0 false, -1 unchanged
  };
  // Decimal numbers may carry a sign and must fit in 32-bit signed range. Hex numbers take 0x, 0X
  // or $, take no sign, and may use all 32 bits: $FFFFFFFF is accepted but 0x100000000 is refused.
  // Leading zeros may run long. Zero gives false and any other number gives true. Every other
  // text, including "true", "1.0", a bare prefix and an empty value, leaves the flag as it was.
  const std::vector<TCase> Cases = {
      {"yes", -1},
      {"2", 1},
      {"0x10", 1},
      {"$1F", 1},
      {"-3", 1},
      {"0", 0},
      {"", -1},
      {nullptr, -1},
      {"1", 1},
      {"+0", 0},
      {"-0", 0},
      {"0X0", 0},
      {"$0", 0},
      {"$ff", 1},
      {"0x", -1},
      {"$", -1},
      {"+", -1},
      {"1.0", -1},
      {"1 2", -1},
      {"-$10", -1},
      {"-0x10", -1},
      {"true", -1},
      {"0b1", -1},
      {"2147483647", 1},
      {"-2147483648", 1},
      {"2147483648", -1},
      {"-2147483649", -1},
      {"$FFFFFFFF", 1},
      {"0x100000000", -1},
      {"0000000000000000000000000000000000000001", 1},
      {"1000000000000000000000000000000000000000", -1},
  };
  // Each case runs from both starting values, so "unchanged" can be told apart from a fixed
  // result. For example, "yes" must stay false from false and stay true from true.
  for (const bool Start : {false, true}) {
    for (const TCase& Case : Cases) {
      // The value line has no line end, which the reader accepts as shown earlier.
      const std::string File =
          Case.Value == nullptr ? "[General]\r\n" : "[General]\r\nBeepOnFinish=" + std::string(Case.Value);
      // LoadFrom is not used here because it resets the record and would wipe out the starting
      // value.
      WriteFileBytes(IniFileName, File);
      Settings = TSettingsRecord{};
      Settings.BeepOnFinish = Start;
      LoadSettings();
      // An Expected of -1 means the starting value must remain, 1 means true and 0 means false.
      const bool Expected = Case.Expected < 0 ? Start : Case.Expected == 1;
      EXPECT_EQ(Settings.BeepOnFinish, Expected)
          << (Case.Value ? Case.Value : "(no key)") << " from " << Start;
    }
  }
}

TEST_F(SettingsFixture, TheSeparatorIsReadWithoutItsBackslashesAndWrittenWithThem) {
  struct TCase {
    const char* FileLine;  // nullptr: no key at all
    const char* Loaded;
    const char* SavedLine;
  };
  // On load, one leading and one trailing backslash are each dropped if present. So "\." loads
  // ".", a lone "\" loads "", and three backslashes load one. On save, a non-empty value is
  // wrapped in backslashes, which keeps inner and edge blanks such as "  ". An empty value is
  // written bare, and a missing key keeps the default ",".
  const std::vector<TCase> Cases = {
      {"ThousandsSeperator=\\ \\", " ", "ThousandsSeperator=\\ \\"},
      {"ThousandsSeperator=\\\\", "", "ThousandsSeperator="},
      {"ThousandsSeperator=.", ".", "ThousandsSeperator=\\.\\"},
      {"ThousandsSeperator=", "", "ThousandsSeperator="},
      {nullptr, ",", "ThousandsSeperator=\\,\\"},
      {"ThousandsSeperator=\\.", ".", "ThousandsSeperator=\\.\\"},
      {"ThousandsSeperator=\\", "", "ThousandsSeperator="},
      {"ThousandsSeperator=\\\\\\", "\\", "ThousandsSeperator=\\\\\\"},
      {"ThousandsSeperator=\\  \\", "  ", "ThousandsSeperator=\\  \\"},
      {"ThousandsSeperator=\\'''\\", "'''", "ThousandsSeperator=\\'''\\"},
  };
  for (const TCase& Case : Cases) {
    const std::string Name = Case.FileLine ? Case.FileLine : "(no key)";
    // With no key the file holds only "[General]" followed by an empty line.
    LoadFrom("[General]\r\n" + std::string(Case.FileLine ? Case.FileLine : "") + "\r\n");
    EXPECT_EQ(Settings.ThousandsSeperator, Case.Loaded) << Name;
    SaveSettings();
    // The saved line must stand as a whole line, between two CR LFs.
    EXPECT_NE(IniBytes().find("\r\n" + std::string(Case.SavedLine) + "\r\n"), std::string::npos) << Name;
    Settings = TSettingsRecord{};
    LoadSettings();
    // Loading the saved line must give back the same value, so the backslash wrapping is exactly
    // undone.
    EXPECT_EQ(Settings.ThousandsSeperator, Case.Loaded) << Name << " after a save";
  }
}

// ---------------------------------------------------------------- what a save keeps

TEST_F(SettingsFixture, OtherProgramsKeysAndSectionsStayInPlaceWhileCommentsGo) {
  // The hand-written file mixes foreign keys, a foreign section, comments, a stray line before any
  // section, different letter case and blanks around '='.
  LoadFrom(
      "; written by hand\r\n"
      "stray line ahead of any section\r\n"
      "[general]\r\n"
      "Foreign=keep me\r\n"
      "; a comment\r\n"
      "beeponfinish=0\r\n"
      "\r\n"
      "[Other Program]\r\n"
      "Key = Value\r\n"
      "NoEquals\r\n"
      "[Formats]\r\n"
      "CodeType=MD5\r\n"
      "Extra=1\r\n");
  SaveSettings();
  // Lines before the first section, comments and empty lines are dropped. Section names keep their
  // written case. Foreign keys keep their place, and "Key = Value" is trimmed to "Key=Value". A
  // line without '=' is kept. An existing own key is rewritten in place with its canonical name.
  // Missing own keys go to the end of their section in fixed order. The missing [Threads] section
  // is added last, and one empty line follows each section.
  EXPECT_EQ(IniBytes(),
            "[general]\r\n"
            "Foreign=keep me\r\n"
            "BeepOnFinish=0\r\n"
            "SeperateThousands=1\r\n"
            "FollowShortcutTarget=1\r\n"
            "CompareEveryTwoFiles=0\r\n"
            "WriteResultsToLogFile=0\r\n"
            "RecalculateHashOnHashTypeChange=0\r\n"
            "UpperCaseHash=0\r\n"
            "CloseOnEscape=0\r\n"
            "ThousandsSeperator=\\,\\\r\n"
            "\r\n"
            "[Other Program]\r\n"
            "Key=Value\r\n"
            "NoEquals\r\n"
            "\r\n"
            "[Formats]\r\n"
            "CodeType=MD5\r\n"
            "Extra=1\r\n"
            "DateFormat=dd-mm-yyyy\r\n"
            "TimeFormat=hh:mm:ss\r\n"
            "SizeFormat=bytes\r\n"
            "\r\n"
            "[Threads]\r\n"
            "ThreadPriority=Normal\r\n"
            "\r\n");
}

TEST_F(SettingsFixture, TheSaveRewritesTheFirstOfRepeatedKeysAndKeepsTheRepeats) {
  // The load reads only the first UpperCaseHash, 0. The later 7 and the second section's 5 are
  // ignored.
  LoadFrom("[General]\r\nUpperCaseHash=0\r\nUpperCaseHash=7\r\n[GENERAL]\r\nUpperCaseHash=5\r\n");
  EXPECT_FALSE(Settings.UpperCaseHash);
  Settings.UpperCaseHash = true;
  SaveSettings();
  const std::string Saved = IniBytes();
  // A position of 0 means the file starts this way. Only the first repeat is rewritten, the later
  // repeat stays, and missing keys come after both.
  EXPECT_EQ(Saved.find("[General]\r\nUpperCaseHash=1\r\nUpperCaseHash=7\r\nSeperateThousands=1\r\n"), 0u)
      << Saved;
  // The repeated section survives as a section of its own, with its value untouched, between the
  // end of [General] and [Formats].
  EXPECT_NE(Saved.find("\r\n\r\n[GENERAL]\r\nUpperCaseHash=5\r\n\r\n[Formats]\r\n"), std::string::npos)
      << Saved;
  Settings = TSettingsRecord{};
  LoadSettings();
  EXPECT_TRUE(Settings.UpperCaseHash);
}

TEST_F(SettingsFixture, BytesThatAreNotUtf8AreKeptByteForByte) {
  const std::string Latin1 = "\xE9t\xE9";                         // "été" in Latin-1
  const std::string Broken = "\xFF\xFE\x80\xC3\x28\xED\xA0\x80";  // invalid sequences, a surrogate
  // The section whose name holds a non-UTF-8 byte is foreign, so its key is kept but not read. The
  // [General] that comes later is the first of that name, so its separator is read.
  LoadFrom("[Gen\xE9ral]\r\nK\xFF=" + Broken + "\r\n[Threads]\r\nThreadPriority=" + Latin1 +
           "\r\n[General]\r\nThousandsSeperator=\\\xA0\\\r\n");
  EXPECT_EQ(Settings.ThreadPriority, Latin1);
  EXPECT_EQ(Settings.ThousandsSeperator, "\xA0");
  SaveSettings();
  const std::string Saved = IniBytes();
  // The foreign section stays first in the file, with every byte unchanged.
  EXPECT_EQ(Saved.find("[Gen\xE9ral]\r\nK\xFF=" + Broken + "\r\n\r\n"), 0u);
  EXPECT_NE(Saved.find("ThreadPriority=" + Latin1 + "\r\n"), std::string::npos);
  EXPECT_NE(Saved.find("ThousandsSeperator=\\\xA0\\\r\n"), std::string::npos);
}

// ---------------------------------------------------------------- a safe save

TEST_F(SettingsFixture, AFailedWriteLeavesTheOldFileAsItWasAndNoNewFile) {
  const std::string Old = "[General]\r\nForeign=old\r\n";
  WriteFileBytes(IniFileName, Old);
  Settings.CodeType = "MD5";
  // A file size limit below the new file's size makes the write fail midway.
  // Root is bound by it too, unlike by permission bits.
  rlimit Saved{};
  // The current limit is kept so it can be restored right after the save.
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Saved), 0);
  rlimit Small = Saved;
  // A limit of 64 bytes lets the 27-byte old file stand but stops the new file, which is much
  // longer, partway through.
  Small.rlim_cur = 64;
  // By POSIX, writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process.
  // With the signal ignored, the write fails with an error instead.
  const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
  SaveSettings();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Saved), 0);
  std::signal(SIGXFSZ, OldHandler);

  // The old content is still whole.
  EXPECT_EQ(IniBytes(), Old);
  // No half-written replacement is left beside the file.
  EXPECT_EQ(FolderNames(Folder.Path()), std::vector<std::string>{"Vorbin.ini"});
  SaveSettings();  // the next save goes through
  EXPECT_NE(IniBytes().find("CodeType=MD5"), std::string::npos);
  EXPECT_EQ(FolderNames(Folder.Path()), std::vector<std::string>{"Vorbin.ini"});
}

TEST_F(SettingsFixture, TheSaveRemovesTheNewFilesOfEndedSavesAndNothingElse) {
  // An ended process: a child that has been waited for. Running ones: this
  // process and its parent.
  const pid_t Child = ::fork();
  // fork returns -1 when it fails.
  ASSERT_GE(Child, 0);
  // _exit skips atexit handlers and gtest's teardown in the child.
  if (Child == 0) ::_exit(0);
  // Reaping the child means its process id no longer belongs to a running process.
  ASSERT_EQ(::waitpid(Child, nullptr, 0), Child);
  const std::string Ended = std::to_string(Child);
  const std::string Left = "Vorbin.ini.new-" + Ended;
  // These two names follow the pattern of a replacement file left by an ended process, so the save
  // must remove them.
  for (const std::string& Name : {Left + "-1", Left + "-27"}) WriteFileBytes(Folder / Name, "left");

  // Each name differs from that pattern in one way: a running process id, an empty or extra
  // counter part, a suffix, a leading zero, a non-numeric or signed id, another base name, another
  // letter case, another extension, or no counter at all. The save must leave all of them alone.
  const std::vector<std::string> Kept = {
      "Vorbin.ini.new-" + std::to_string(::getpid()) + "-1",   // a save under way
      "Vorbin.ini.new-" + std::to_string(::getppid()) + "-1",  // another running one's
      Left + "-",
      Left + "-1.bak",
      Left + "-1-2",
      "Vorbin.ini.new-0" + Ended + "-1",
      "Vorbin.ini.new--1",
      "Vorbin.ini.new-" + Ended + "x-1",
      "Other.ini.new-" + Ended + "-1",
      "vorbin.ini.new-" + Ended + "-1",
      "Vorbin.log.new-" + Ended + "-1",
      "Vorbin.ini.new-" + Ended,
  };
  for (const std::string& Name : Kept) WriteFileBytes(Folder / Name, "kept");
  // A folder and a link with matching names must stay, so only regular files are removed.
  fs::create_directory(Folder / (Left + "-2"));
  fs::create_symlink("Vorbin.log.new-" + Ended + "-1", Folder / (Left + "-3"));
  // Another user's file, where this process may hand one over (as root).
  WriteFileBytes(Folder / (Left + "-4"), "kept");
  // chown succeeds only with privilege, and Foreign records whether the file really changed owner.
  // If it did, the save must keep it.
  const bool Foreign = ::chown((Folder / (Left + "-4")).c_str(), 65534, 65534) == 0;

  SaveSettings();
  EXPECT_EQ(IniBytes(), DefaultFile);
  std::vector<std::string> Expected = Kept;
  Expected.push_back("Vorbin.ini");
  Expected.push_back(Left + "-2");
  Expected.push_back(Left + "-3");
  if (Foreign) Expected.push_back(Left + "-4");
  std::sort(Expected.begin(), Expected.end());
  EXPECT_EQ(FolderNames(Folder.Path()), Expected);
  // The kept files must not be rewritten either.
  for (const std::string& Name : Kept) EXPECT_EQ(ReadFileBytes(Folder / Name), "kept") << Name;
}

TEST_F(SettingsFixture, AnUnwritableOrUnreadablePlaceIsIgnoredSilently) {
  // A regular file where the program folder's parent should be: no folder
  // can be made there, whoever runs the test.
  WriteFileBytes(Folder / "plain", "not a folder");
  // Making a folder below a regular file fails for any user, so both the load and the save meet a
  // path they cannot use.
  InitConfig(Folder / "plain/sub");
  LoadSettings();
  SaveSettings();
  // Neither call reports anything or changes the record.
  EXPECT_EQ(Settings, TSettingsRecord{});
  EXPECT_EQ(ReadFileBytes(Folder / "plain"), "not a folder");

  // A folder standing at the settings file's name: loading stops, the save
  // is dropped.
  InitConfig(Folder.Path());
  // A folder now stands at the settings file's name.
  fs::create_directory(IniFileName);
  Settings.UpperCaseHash = true;
  LoadSettings();
  // LoadSettings does not reset the record, so the value set before the load remains.
  EXPECT_TRUE(Settings.UpperCaseHash);
  SaveSettings();
  EXPECT_TRUE(fs::is_directory(IniFileName));
  // The folder is removed so a FIFO can take its name.
  fs::remove(IniFileName);

  // A FIFO there must neither block the load nor the save.
  ASSERT_EQ(::mkfifo(IniFileName.c_str(), 0600), 0);
  // Opening a FIFO for reading blocks until a writer appears, so a plain open here would hang the
  // test until its time limit.
  LoadSettings();
  SaveSettings();
  // The save must not put a regular file in the FIFO's place.
  EXPECT_TRUE(fs::is_fifo(IniFileName));
}

TEST_F(SettingsFixture, AFileOverTheSizeBoundIsNeitherLoadedNorReplaced) {
  // Sparse: 64 MiB and one byte, no disk space used.
  const std::string Header = "[General]\r\nBeepOnFinish=0\r\n";
  WriteFileBytes(IniFileName, Header);
  // resize_file extends the file with a hole, making it 67,108,865 bytes, one byte over the bound.
  fs::resize_file(IniFileName, (std::uintmax_t{64} << 20) + 1);
  LoadSettings();
  // The file says BeepOnFinish=0, yet the default true remains, so nothing was read.
  EXPECT_TRUE(Settings.BeepOnFinish);
  SaveSettings();
  // The unchanged size shows the file was not replaced.
  EXPECT_EQ(fs::file_size(IniFileName), (std::uintmax_t{64} << 20) + 1);
}

TEST_F(SettingsFixture, TheSaveKeepsPermissionsAndSymbolicLinks) {
  WriteFileBytes(IniFileName, "[General]\r\n");
  fs::permissions(IniFileName, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  // The mode 0604 must carry over to the file that takes the old one's place.
  SaveSettings();
  EXPECT_EQ(fs::status(IniFileName).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

  const std::string Target = Folder / "elsewhere.ini";
  fs::rename(IniFileName, Target);
  // The settings name becomes a relative link to the moved file.
  fs::create_symlink("elsewhere.ini", IniFileName);
  Settings.CodeType = "ELF";
  SaveSettings();
  EXPECT_TRUE(fs::is_symlink(IniFileName));
  // The save wrote through the link to its target and left the link in place.
  EXPECT_NE(ReadFileBytes(Target).find("CodeType=ELF"), std::string::npos);
}

TEST_F(SettingsFixture, AReadOnlyFileIsNotReplaced) {
  // The owner write bit is what makes a file read-only here, for root too.
  const std::string Old = "[General]\r\nBeepOnFinish=0\r\n";
  WriteFileBytes(IniFileName, Old);
  fs::permissions(IniFileName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Settings.CodeType = "MD5";
  // The save is dropped rather than writing over a file whose owner may not write it.
  SaveSettings();
  EXPECT_EQ(IniBytes(), Old);
  EXPECT_EQ(FolderNames(Folder.Path()), std::vector<std::string>{"Vorbin.ini"});
  // Restores the owner write bit once the checks are done.
  fs::permissions(IniFileName, fs::perms::owner_write, fs::perm_options::add);
}

// A settings file the user may write in a folder they may not (a link to a
// shared file, or a file in a locked folder) is written in place.
TEST_F(SettingsFixture, AWritableFileInALockedFolderIsWrittenInPlace) {
  // Group and others are allowed to enter the test folder so the unprivileged child can reach the
  // files inside it.
  fs::permissions(Folder.Path(), fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
  // If the unprivileged user still cannot reach the folder, the test is skipped with the returned
  // reason.
  if (const std::optional<std::string> Why = UnreachableWhenUnprivileged(Folder.Path(), X_OK))
    GTEST_SKIP() << *Why;
  const std::string Shared = Folder / "shared";
  fs::create_directory(Shared);
  const std::string SharedIni = Shared + "/Vorbin.ini";
  // Old is one long foreign section. New is that section, an empty line, then the whole default
  // file, which is what a save of a default record makes of Old.
  const std::string Old =
      "[Other]\r\nKey=a long value that the new file is shorter than, by far: " + std::string(1000, 'x') +
      "\r\n";
  const std::string New =
      "[Other]\r\nKey=a long value that the new file is shorter than, by far: " + std::string(1000, 'x') +
      "\r\n\r\n" + DefaultFile;
  const std::string Program = Folder / "program";
  fs::create_directory(Program);
  fs::create_symlink("../shared/Vorbin.ini", Program + "/Vorbin.ini");

  // Once through the link, once with the file itself as the settings file;
  // once longer and once shorter than the file it replaces.
  for (const std::string& SettingsFolder : {Program, Shared}) {
    for (const bool Shorter : {false, true}) {
      SCOPED_TRACE(SettingsFolder + (Shorter ? " shorter" : " longer"));
      InitConfig(SettingsFolder);
      // In the shorter round, New is followed by 5000 ';' bytes, which form a comment line that
      // the save drops. The file then shrinks, so the in-place write must also cut off the old
      // tail.
      WriteFileBytes(SharedIni, Shorter ? New + std::string(5000, ';') : Old);
      OpenToAll(SharedIni);
      // With the folder locked, no replacement can be made beside the file; only writing into the
      // file itself can succeed.
      LockFolder(Shared);
      // The save runs as an unprivileged user, to whom the folder's locked bits apply.
      ASSERT_TRUE(RunInUnprivilegedChild([] { SaveSettings(); }));
      // Owner write is given back so the next round can rewrite the file.
      fs::permissions(Shared, fs::perms::owner_write, fs::perm_options::add);
      EXPECT_EQ(ReadFileBytes(SharedIni), New);
      EXPECT_EQ(FolderNames(Shared), std::vector<std::string>{"Vorbin.ini"});
      // The link in the program folder is left as a link.
      EXPECT_TRUE(fs::is_symlink(Program + "/Vorbin.ini"));
    }
  }

  // A shared folder open to all but sticky (as /tmp is): the replacement can
  // be made beside the file but cannot be renamed over another user's file.
  if (::geteuid() == 0) {
    InitConfig(Program);
    WriteFileBytes(SharedIni, Old);
    OpenToAll(SharedIni);
    // All bits plus sticky. The file is owned by the test's root process, so the unprivileged
    // child may create a file beside it but may not rename over it. The save must still end with
    // New and leave no temporary file.
    fs::permissions(Shared, fs::perms::all | fs::perms::sticky_bit);
    ASSERT_TRUE(RunInUnprivilegedChild([] { SaveSettings(); }));
    EXPECT_EQ(ReadFileBytes(SharedIni), New);
    EXPECT_EQ(FolderNames(Shared), std::vector<std::string>{"Vorbin.ini"});
  }
}

// The in-place write fails midway (a file size limit, which binds root too):
// the old content is put back.
TEST_F(SettingsFixture, AFailedWriteInPlaceLeavesTheOldFile) {
  // Group and others are allowed to enter the test folder so the unprivileged child can reach the
  // files inside it.
  fs::permissions(Folder.Path(), fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
  if (const std::optional<std::string> Why = UnreachableWhenUnprivileged(Folder.Path(), X_OK))
    GTEST_SKIP() << *Why;
  // The new file begins as the old one does, up to the flag.
  const std::string Old = "[General]\r\nBeepOnFinish=0\r\n";
  WriteFileBytes(IniFileName, Old);
  OpenToAll(IniFileName);
  LockFolder(Folder.Path());
  Settings.CodeType = "MD5";
  // Inside the child the limit drops to 64 bytes, so the in-place write gets partway into the file
  // and then fails.
  ASSERT_TRUE(RunInUnprivilegedChild([] {
    rlimit Small{};
    // Separate exit codes tell apart the two setup steps that can fail in the child.
    if (getrlimit(RLIMIT_FSIZE, &Small) != 0) ::_exit(4);
    Small.rlim_cur = 64;
    // The child ignores SIGXFSZ so the failing write returns an error instead of killing it.
    std::signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &Small) != 0) ::_exit(5);
    SaveSettings();
  }));
  // Owner write is given back to the folder before it is checked and cleaned up.
  fs::permissions(Folder.Path(), fs::perms::owner_write, fs::perm_options::add);
  // After the failure, both the old bytes and the old length are back in place.
  EXPECT_EQ(IniBytes(), Old);
  EXPECT_EQ(FolderNames(Folder.Path()), std::vector<std::string>{"Vorbin.ini"});
}

// A settings file that is a dangling symbolic link: the save creates the
// link's final target and the link stays. Where the target cannot be made
// (its folder is missing, the links go round in a loop) the save is dropped
// and the links stay as they were.
TEST_F(SettingsFixture, ADanglingLinkGetsItsTargetMade) {
  fs::create_directory(Folder / "real");
  // relative.ini points at a file that does not exist yet. chain.ini points at relative.ini by
  // absolute path, so reaching the target takes two links.
  fs::create_symlink("real/settings.ini", Folder / "relative.ini");
  fs::create_symlink(Folder / "relative.ini", Folder / "chain.ini");
  // This target lies in a folder that does not exist.
  fs::create_symlink("../real/missing folder/settings.ini", Folder / "nowhere.ini");
  // The two loop links point at each other, so neither ever resolves.
  fs::create_symlink("loop-b.ini", Folder / "loop-a.ini");
  fs::create_symlink("loop-a.ini", Folder / "loop-b.ini");
  // The listing before any save, used to show that the failed saves add or remove nothing.
  const std::vector<std::string> Before = FolderNames(Folder.Path());

  // The two-link chain becomes the settings file.
  fs::rename(Folder / "chain.ini", IniFileName);
  Settings.CodeType = "CRC32";
  SaveSettings();
  EXPECT_TRUE(fs::is_symlink(IniFileName));
  EXPECT_TRUE(fs::is_symlink(Folder / "relative.ini"));
  const std::string Written = ReadFileBytes(Folder / "real/settings.ini");
  EXPECT_NE(Written.find("CodeType=CRC32\r\n"), std::string::npos);
  // The only change from the default file is CRC32, one character longer than SHA1, so the target
  // holds exactly the expected file.
  EXPECT_EQ(Written.size(), DefaultFile.size() + 1);  // "SHA1" -> "CRC32"
  EXPECT_EQ(FolderNames(Folder / "real"), std::vector<std::string>{"settings.ini"});
  // The chain goes back to its own name so the listing matches Before again.
  fs::rename(IniFileName, Folder / "chain.ini");

  // Each link that cannot be resolved serves in turn as the settings file, and its save must be
  // dropped.
  for (const char* Link : {"nowhere.ini", "loop-a.ini"}) {
    SCOPED_TRACE(Link);
    fs::rename(Folder / Link, IniFileName);
    SaveSettings();
    EXPECT_TRUE(fs::is_symlink(IniFileName));
    fs::rename(IniFileName, Folder / Link);
    EXPECT_EQ(FolderNames(Folder.Path()), Before);
  }
}

TEST_F(SettingsFixture, TheFirstSaveMakesAMissingProgramFolder) {
  // Two folder levels are missing.
  InitConfig(Folder / "config/Vorbin");
  LoadSettings();
  // A load alone creates no folders.
  EXPECT_FALSE(fs::exists(Folder / "config"));
  SaveSettings();
  // The save creates both levels and writes the default file.
  EXPECT_EQ(ReadFileBytes(IniFileName), DefaultFile);
}

// ---------------------------------------------------------------- bad input

struct TBadInput {
  const char* Name;
  // Each input is made only when its case runs, so the large ones are not held in memory all
  // together.
  std::string (*Make)();
};

// gtest finds this overload through argument-dependent lookup and prints a parameter by its name
// instead of its raw bytes.
void PrintTo(const TBadInput& Input, std::ostream* Out) { *Out << Input.Name; }

std::string Garbage() {
  // std::mt19937 is fully specified by the standard, so a fixed seed gives the same megabyte on
  // every run and every library.
  std::mt19937 Random(20240305);
  // 1 << 20 gives 1,048,576 bytes.
  std::string Bytes(1 << 20, '\0');
  for (char& C : Bytes) C = static_cast<char>(Random() & 0xFF);
  return Bytes;
}

const TBadInput BadInputs[] = {
    {"Empty", [] { return std::string(); }},
    {"BinaryGarbage", [] { return Garbage(); }},
    {"GarbageAroundASection", [] { return Garbage() + "\n[General]\nBeepOnFinish=0\n" + Garbage(); }},
    {"NulBytes",
     [] {
       // A char array keeps embedded NUL bytes, and sizeof - 1 drops only the terminating one the
       // literal adds. Building the string from a plain char pointer would stop at the first NUL.
       static constexpr char File[] = "[General]\0\r\nBeepOnFinish=\0\r\n\0[Formats]\r\nCodeType=MD5\0\r\n";
       return std::string(File, sizeof File - 1);
     }},
    {"A50MegabyteLine",
     [] { return "[General]\r\nBeepOnFinish=0\r\nForeign=" + std::string(50'000'000, 'x') + "\r\n"; }},
    {"HundredThousandSections",
     [] {
       std::string File;
       // 100,000 foreign sections come before the one [general] section.
       for (int I = 0; I < 100000; ++I)
         File += "[Section " + std::to_string(I) + "]\r\nKey=" + std::to_string(I) + "\r\n";
       return File + "[general]\r\nBeepOnFinish=0\r\n";
     }},
    {"HundredThousandSectionsOfOneName",
     [] {
       std::string File;
       // The same section name repeated 100,000 times, each with a key.
       for (int I = 0; I < 100000; ++I) File += "[General]\nUpperCaseHash=1\n";
       return File;
     }},
    {"HundredThousandRepeatsOfOneKey",
     [] {
       std::string File = "[General]\n";
       // The same key repeated 100,000 times, with values alternating between 0 and 1.
       for (int I = 0; I < 100000; ++I) File += "CloseOnEscape=" + std::to_string(I % 2) + "\n";
       return File;
     }},
    {"OnlyLineEnds", [] { return std::string(100000, '\r') + std::string(100000, '\n'); }},
    {"Brackets", [] { return std::string("[\n]\n[]\n[[]]\n[=]\n=\n==\n[General\n]General["); }},
};

// Combines the settings fixture with a TBadInput parameter for each case.
class BadInputTest : public SettingsFixture, public ::testing::WithParamInterface<TBadInput> {};

// Each input must load, and what it loads must survive a save and a load;
// a second save must write the same bytes. No time is asserted: a hang or a
// quadratic slowdown runs into the test's time limit.
TEST_P(BadInputTest, LoadsAndSurvivesASaveAndALoad) {
  LoadFrom(GetParam().Make());
  // What this input loaded is the reference; no fixed record is expected.
  const TSettingsRecord First = Settings;
  SaveSettings();
  const std::string Saved = IniBytes();
  Settings = TSettingsRecord{};
  LoadSettings();
  EXPECT_EQ(Settings, First);
  SaveSettings();
  // Comparing with == inside EXPECT_TRUE keeps a failure from printing two files that may be 50 MB
  // each.
  EXPECT_TRUE(IniBytes() == Saved) << "a second save changed the file";
}

INSTANTIATE_TEST_SUITE_P(AnyContent, BadInputTest, ::testing::ValuesIn(BadInputs),
                         [](const ::testing::TestParamInfo<TBadInput>& Info) {
                           // Each case name becomes the suffix of its test name. gtest requires
                           // these to be unique and made only of letters, digits and underscores,
                           // and every Name here meets that.
                           return std::string(Info.param.Name);
                         });
