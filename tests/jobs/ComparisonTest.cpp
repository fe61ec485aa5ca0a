// Comparison of digest texts, the compare-to-next pairing, the compare
// prompt and the results log, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include "Comparison.h"
#include "JobTestSupport.h"
#include "myConfig.h"

namespace {

// Stands in for the main window: records what would be shown and answers the
// input box from a script.
class TRecorderUi : public TCompareUi {
 public:
  struct TBox {
    std::string Kind;  // "info" or "warning"
    std::string Text;
    bool operator==(const TBox&) const = default;
  };
  std::vector<TBox> Boxes;
  std::string Clipboard;
  std::optional<std::string> Answer;  // nothing: Cancel
  std::vector<std::string> Prompts;   // title | prompt | preset
  bool Checked = false;

  void ShowInfo(const std::string& Text) override { Boxes.push_back({"info", Text}); }
  void ShowWarning(const std::string& Text) override { Boxes.push_back({"warning", Text}); }
  std::optional<std::string> InputBox(const std::string& Title, const std::string& Prompt,
                                      const std::string& Preset) override {
    Prompts.push_back(Title + "|" + Prompt + "|" + Preset);
    return Answer;
  }
  std::string ClipboardText() override { return Clipboard; }
  bool CompareToNextChecked() override { return Checked; }
  void SetCompareToNextChecked(bool Value) override { Checked = Value; }
};

class ComparisonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SavedLog = LogFileName;
    SavedEveryTwo = Settings.CompareEveryTwoFiles;
    LogFileName = Dir / "Vorbin.log";
  }
  void TearDown() override {
    LogFileName = SavedLog;
    Settings.CompareEveryTwoFiles = SavedEveryTwo;
  }
  std::string LogBytes() const { return ReadFileBytes(Dir / "Vorbin.log"); }

  TTempFolder Dir;
  TRecorderUi Ui;
  std::string SavedLog;
  bool SavedEveryTwo = false;
};

struct TEqualityCase {
  std::string First;
  std::string Second;
  bool Same;
};

TEST_F(ComparisonTest, EqualityRule) {
  const std::vector<TEqualityCase> Cases = {
      {" ABCDEF\r\n", "abcdef", true},
      {"abc", "abcd", false},
      {"", "", true},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709", false},
      {"FAILED", "FAILED", true},
      {"please wait...", "da39a3ee", false},
      {"\t\x01 abc \x1f\x20", "ABC", true},  // every code up to 32 is trimmed
      {" \r\n\t", "", true},
      {"a b", "A B", true},  // inner blanks stay and must agree
      {"a b", "a  b", false},
      {"abc\x7f", "abc", false},  // 127 is not trimmed
      {"[", "{", false},          // only letters ignore case
      {"@", "`", false},
      {"\xC4", "\xE4", false},  // no case beyond ASCII
      {"\xC3\xA9", "\xC3\xA9", true},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(HashTextsEqual(Case.First, Case.Second), Case.Same) << Case.First << " / " << Case.Second;
    EXPECT_EQ(HashTextsEqual(Case.Second, Case.First), Case.Same) << Case.Second << " / " << Case.First;
  }
  EXPECT_EQ(TrimHashText(std::string("\0a\0", 3)), "a");
}

TEST_F(ComparisonTest, ShownComparisonMessage) {
  CompareHashes(Ui, " ABC\r\n", "abc", false);
  CompareHashes(Ui, "abc", "abd", false);
  EXPECT_EQ(Ui.Boxes, (std::vector<TRecorderUi::TBox>{
                          {"info", "Comparing two Hashes:\r ABC\r\n\rabc\r\rResult: SAME"},
                          {"warning", "Comparing two Hashes:\rabc\rabd\r\rResult: DIFFERENT"}}));
  EXPECT_EQ(LogBytes(), "");  // shown, never logged
}

TEST_F(ComparisonTest, LoggedComparisonShowsNothing) {
  CompareHashes(Ui, "abc", "ABC", true);
  CompareHashes(Ui, "abc", "", true);
  EXPECT_TRUE(Ui.Boxes.empty());
  EXPECT_EQ(LogBytes(), "--- SAME ---\r\n!!! DIFFERENT !!!\r\n");
}

// CoderDone's tail for one finished job: the result line when logging, then
// the compare-to-next step with the digest shown before the job.
void FinishJob(TRecorderUi& Ui, std::string& Shown, const std::string& Path, const std::string& Text,
               bool LogFlag) {
  const std::string Previous = Shown;
  Shown = Text;
  if (LogFlag) LogResult(Ui, Path, Text);
  ApplyCompareToNext(Ui, Text, Previous, LogFlag);
}

TEST_F(ComparisonTest, FourFilesPairUpWithLogging) {
  Settings.CompareEveryTwoFiles = true;
  std::string Shown;
  FinishJob(Ui, Shown, "/data/one/a.bin", "aaaa", true);
  EXPECT_TRUE(Ui.Checked);
  FinishJob(Ui, Shown, "/data/two/a.bin", "AAAA", true);
  EXPECT_FALSE(Ui.Checked);
  FinishJob(Ui, Shown, "/data/c.bin", "cccc", true);
  FinishJob(Ui, Shown, "/data/d.bin", "FAILED", true);
  EXPECT_TRUE(Ui.Boxes.empty());
  EXPECT_EQ(LogBytes(),
            "a.bin\taaaa\r\n"
            "a.bin\tAAAA\r\n"
            "--- SAME ---\r\n"
            "c.bin\tcccc\r\n"
            "d.bin\tFAILED\r\n"
            "!!! DIFFERENT !!!\r\n");
}

TEST_F(ComparisonTest, FourFilesPairUpWithoutLogging) {
  Settings.CompareEveryTwoFiles = true;
  std::string Shown;
  std::vector<size_t> BoxesAfter;
  const std::vector<std::string> Digests = {"11", "11", "33", "44"};
  for (const auto& Digest : Digests) {
    FinishJob(Ui, Shown, "/x/f", Digest, false);
    BoxesAfter.push_back(Ui.Boxes.size());
  }
  EXPECT_EQ(BoxesAfter, (std::vector<size_t>{0, 1, 1, 2}));
  EXPECT_EQ(Ui.Boxes, (std::vector<TRecorderUi::TBox>{
                          {"info", "Comparing two Hashes:\r11\r11\r\rResult: SAME"},
                          {"warning", "Comparing two Hashes:\r33\r44\r\rResult: DIFFERENT"}}));
  EXPECT_FALSE(Ui.Checked);
  EXPECT_EQ(LogBytes(), "");
}

TEST_F(ComparisonTest, CompareToNextByHandAndAfterEscape) {
  Settings.CompareEveryTwoFiles = false;
  ApplyCompareToNext(Ui, "abc", "", false);  // box clear, setting off: nothing
  EXPECT_FALSE(Ui.Checked);
  EXPECT_TRUE(Ui.Boxes.empty());
  Ui.Checked = true;  // checked by hand; after Escape the shown digest is empty
  ApplyCompareToNext(Ui, "abc", "", false);
  EXPECT_FALSE(Ui.Checked);
  EXPECT_EQ(
      Ui.Boxes,
      (std::vector<TRecorderUi::TBox>{{"warning", "Comparing two Hashes:\r\rabc\r\rResult: DIFFERENT"}}));
}

TEST_F(ComparisonTest, AskAndCompare) {
  struct TCase {
    std::string Clipboard;
    std::optional<std::string> Answer;
    std::string Prompt;
    std::vector<TRecorderUi::TBox> Boxes;
  };
  const std::vector<TCase> Cases = {
      {" ABC\r\n",
       std::string("abc"),
       "Compare to...|Enter the second Hash (pasted from Clipboard):|ABC",
       {{"info", "Comparing two Hashes:\rabc\rabc\r\rResult: SAME"}}},
      {" \r\n\t ",
       std::string("x"),
       "Compare to...|Enter the second Hash:|",
       {{"warning", "Comparing two Hashes:\rabc\rx\r\rResult: DIFFERENT"}}},
      {"", std::nullopt, "Compare to...|Enter the second Hash:|", {}},
  };
  Settings.WriteResultsToLogFile = true;  // a manual comparison never logs
  for (const auto& Case : Cases) {
    TRecorderUi Fresh;
    Fresh.Clipboard = Case.Clipboard;
    Fresh.Answer = Case.Answer;
    AskAndCompare(Fresh, "abc");
    EXPECT_EQ(Fresh.Prompts, std::vector<std::string>{Case.Prompt});
    EXPECT_EQ(Fresh.Boxes, Case.Boxes);
  }
  Settings.WriteResultsToLogFile = false;
  EXPECT_EQ(LogBytes(), "");
}

TEST_F(ComparisonTest, ResultLinesByteForByte) {
  LogResult(Ui, Dir / "sub/file name.bin", "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  LogResult(Ui, "/other/file name.bin", "FAILED");  // names, not paths
  LogResult(Ui, "/x/none.bin", "");                 // hash type "none"
  LogResult(Ui, "", "File is Not Accessible!");     // unresolved shortcut
  LogResult(Ui, "C:\\dir\\a\\b.txt", "x");          // no folder separator on this host
  LogResult(Ui, "plain", "y");
  EXPECT_TRUE(Ui.Boxes.empty());
  EXPECT_EQ(LogBytes(),
            "file name.bin\tda39a3ee5e6b4b0d3255bfef95601890afd80709\r\n"
            "file name.bin\tFAILED\r\n"
            "none.bin\t\r\n"
            "\tFile is Not Accessible!\r\n"
            "C:\\dir\\a\\b.txt\tx\r\n"
            "plain\ty\r\n");
}

// A name with a control character would otherwise break its line or forge
// others: such a name is written escaped, every other name byte for byte.
TEST_F(ComparisonTest, NamesWithControlCharactersStayOnOneLine) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"evil\r\nfake.bin\tda39", "evil\\r\\nfake.bin\\tda39"},
      {"tab\there", "tab\\there"},
      {"bell\x07", "bell\\x07"},
      {"del\x7F.bin", "del\\x7f.bin"},
      {"\x1B[31mred", "\\x1b[31mred"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"back\\slash\n", "back\\\\slash\\n"},  // a backslash is escaped in an escaped name only
      {"back\\slash", "back\\slash"},
      {"\xC3\xA4 \xFF~ !.txt", "\xC3\xA4 \xFF~ !.txt"},  // bytes from 0x20 up, 0x7F aside, as they are
      {"\xC3\xA4\n", "\xC3\xA4\\n"},
  };
  std::string Expected;
  for (const auto& [Name, Written] : Cases) {
    LogResult(Ui, "/dir/" + Name, "abc");
    Expected += Written + "\tabc\r\n";
  }
  EXPECT_TRUE(Ui.Boxes.empty());
  EXPECT_EQ(LogBytes(), Expected);
}

TEST_F(ComparisonTest, FirstLineMakesTheMissingProgramFolder) {
  // Before the first settings save the per-user folder does not exist yet.
  const std::string SavedIni = IniFileName;
  InitConfig(Dir / "fresh/config");
  LogResult(Ui, "/x/a.bin", "abc");
  const std::string Written = ReadFileBytes(Dir / "fresh/config/Vorbin.log");
  InitConfig(SavedIni.substr(0, SavedIni.rfind('/') + 1));
  EXPECT_TRUE(Ui.Boxes.empty());
  EXPECT_EQ(Written, "a.bin\tabc\r\n");
}

TEST_F(ComparisonTest, FailedAppendsWarnAndGoOn) {
  for (const std::string& Target : {Dir / "no such folder/Vorbin.log", Dir.Path()}) {
    SCOPED_TRACE(Target);
    LogFileName = Target;
    TRecorderUi Fresh;
    LogResult(Fresh, "/x/a.bin", "abc");
    LogCompareResult(Fresh, true);  // a marker line warns the same way
    CompareHashes(Fresh, "a", "b", true);
    EXPECT_EQ(Fresh.Boxes, std::vector<TRecorderUi::TBox>(3, {"warning", "Could not append the log file!"}));
  }
}

}  // namespace
