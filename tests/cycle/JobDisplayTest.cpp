// The display states through one job (reset, running, paused, finished), the
// order of the steps of a job's start and end, the final figures for a known
// elapsed time, the hash field carried into PreviousHash, and the three time
// fields against the file's own stamps.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "CycleFixture.h"
#include "FileQueue.h"
#include "ScopedTimeZone.h"

namespace {

using TText = TJobView::TText;

// Replaces the value of each date-time field write by "<time>" after checking
// that it has the default pattern "dd-mm-yyyy hh:mm:ss".
std::vector<std::string> MaskTimes(std::vector<std::string> Calls) {
  static const std::regex TimeWrite("(Text LabeledEdit_Time[A-Za-z]+=)(.*)");
  static const std::regex DefaultPattern(R"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d)");
  for (std::string& Call : Calls) {
    std::smatch Match;
    if (std::regex_match(Call, Match, TimeWrite)) {
      EXPECT_TRUE(std::regex_match(Match[2].str(), DefaultPattern)) << Call;
      Call = Match[1].str() + "<time>";
    }
  }
  return Calls;
}

TEST_F(JobCycleTest, DisplayStatesThroughOneJob) {
  const std::string Content(3000000, 'v');
  const std::string Path = MakeFile("big.bin", Content);
  View.Texts[TText::StatusBar_Main] = "Ready...";

  // Creation: no settings file, so the log box is cleared; then the reset
  // state, collapsed.
  Cycle->FormCreate();
  Cycle->ResetDisplay();
  ExpectResetState(View);
  EXPECT_FALSE(View.LogChecked);
  EXPECT_TRUE(View.StringHashVisible);
  EXPECT_EQ(View.Shown(TText::StatusBar_Main), "Ready...");

  // Running: a start just before the tick counter wraps.
  Tick = 0xFFFFFC00u;
  View.Calls.clear();
  Cycle->CommandLineIntake({Path, MakeFile("ignored.bin", "x")});
  const std::vector<std::string> StartSteps = {
      "Text StatusBar_Main=1 file(s) in queue...",
      "? CheckBox_WriteResultsToLogFile",
      "Text StatusBar_Main=0 file(s) in queue...",
      "? LabeledEdit_Hash",
      "? ComboBox_CodeType",
      "? SpeedButton_StringHash",
      "HideStringHash",
      "Position 0",
      "DigestType SHA1",
      "Text LabeledEdit_Hash=please wait...",
      "Pause 1",
      "Resume 0",
      "Expanded 1",
      "Icon " + Path,
      "Text LabeledEdit_Path=" + Path,
      "Text LabeledEdit_Size=3,000,000 bytes",
      "Text LabeledEdit_DosName=BIG.BIN",
      "Text LabeledEdit_Attr=-------n---",
      "Text LabeledEdit_TimeCreated=<time>",
      "Text LabeledEdit_TimeLastModified=<time>",
      "Text LabeledEdit_TimeLastAccess=<time>",
  };
  EXPECT_EQ(MaskTimes(View.Calls), StartSteps);
  ASSERT_TRUE(Cycle->JobUnderWay());
  EXPECT_EQ(Cycle->JobStartTick(), 0xFFFFFC00u);
  EXPECT_EQ(Cycle->PreviousHash(), "");
  EXPECT_FALSE(Cycle->JobLogFlag());
  EXPECT_TRUE(View.Expanded);
  EXPECT_TRUE(View.PauseEnabled);
  EXPECT_FALSE(View.ResumeEnabled);
  EXPECT_EQ(GetQueueCount(), 0);

  // Paused, then running again; the hash field keeps "please wait...".
  Cycle->PauseJob();
  EXPECT_FALSE(View.PauseEnabled);
  EXPECT_TRUE(View.ResumeEnabled);
  Cycle->ResumeJob();
  EXPECT_TRUE(View.PauseEnabled);
  EXPECT_FALSE(View.ResumeEnabled);
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), "please wait...");

  // Finished, 2 s after the start (across the wrap).
  Tick += 2000;
  ASSERT_TRUE(WaitForJobsToEnd());
  EXPECT_FALSE(Cycle->JobUnderWay());
  const std::string Digest = OracleDigest("SHA1", Content);
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), Digest);
  EXPECT_EQ(View.Position, 100);
  EXPECT_EQ(View.Shown(TText::Label_TimeTaken), "2.000 s");
  EXPECT_EQ(View.Shown(TText::Label_TimeLeft), "0.000 s");
  EXPECT_EQ(View.Shown(TText::Label_Speed), "1.500 Mb/s");
  EXPECT_FALSE(View.PauseEnabled);
  EXPECT_FALSE(View.ResumeEnabled);
  EXPECT_TRUE(View.Expanded);
  EXPECT_FALSE(LogExists());

  // The steps of the job's end, from the final report on.
  const std::vector<std::string> Calls = MaskTimes(View.Calls);
  size_t Last = Calls.size();
  for (size_t Index = 0; Index < Calls.size(); ++Index) {
    if (Calls[Index] == "Text Label_TimeLeft=") {
      Last = Index;
    }
  }
  ASSERT_LT(Last, Calls.size());
  const std::vector<std::string> EndSteps = {
      "Text Label_TimeLeft=",
      "Text Label_TimeTaken=",
      "Text Label_Speed=",
      "Position 100",
      "Text Label_TimeLeft=0.000 s",
      "Text Label_TimeTaken=2.000 s",
      "Text Label_Speed=1.500 Mb/s",
      "Text LabeledEdit_Hash=" + Digest,
      "Text LabeledEdit_TimeLastAccess=<time>",
      "Pause 0",
      "Resume 0",
      "Beep",
      "? CheckBox_CompareToNextFile",
  };
  EXPECT_EQ(std::vector<std::string>(Calls.begin() + static_cast<std::ptrdiff_t>(Last), Calls.end()),
            EndSteps);

  // The next job keeps the shown digest as PreviousHash and shows
  // "please wait..." until its own digest.
  Cycle->DropFiles({Path});
  EXPECT_EQ(Cycle->PreviousHash(), Digest);
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), "please wait...");
  EXPECT_EQ(View.FrontCalls, 1);
  ASSERT_TRUE(WaitForJobsToEnd());
  EXPECT_EQ(View.Writes(TText::LabeledEdit_Hash),
            (std::vector<std::string>{"please wait...", Digest, "please wait...", Digest}));

  // Reset again: path and information stay.
  Cycle->ResetDisplay();
  ExpectResetState(View);
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Path), Path);
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Size), "3,000,000 bytes");
}

// Seconds since 1970 shown in the local zone in the default pattern
// "dd-mm-yyyy hh:mm:ss", by the C library.
std::string LocalText(int64_t Seconds) {
  const time_t Moment = static_cast<time_t>(Seconds);
  struct tm Fields {};
  EXPECT_NE(localtime_r(&Moment, &Fields), nullptr);
  char Text[32] = {};
  strftime(Text, sizeof Text, "%d-%m-%Y %H:%M:%S", &Fields);
  return Text;
}

// Sets the access and modification times of Path (UTIME_OMIT in a
// tv_nsec keeps that time).
void SetTimes(const std::string& Path, const timespec& Accessed, const timespec& Modified) {
  const timespec Stamps[2] = {Accessed, Modified};
  ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), Stamps, 0), 0) << Path;
}

TEST_F(JobCycleTest, TimeFieldsShowTheFileStamps) {
  TScopedTimeZone Zone(BerlinTimeZone());
  const std::string Path = MakeFile("stamped.txt", "abc");
  // Accessed 2024-01-15 and modified 2024-07-01, both 12:00 UTC: winter and
  // summer time in Berlin. Created (or changed) now.
  SetTimes(Path, {1705320000, 0}, {1719835200, 0});
  const std::string Accessed = "15-01-2024 13:00:00";
  const std::string Modified = "01-07-2024 14:00:00";
  // Created shows the birth time where the file system records one, else the
  // status-change time.
  struct statx Status {};
  ASSERT_EQ(statx(AT_FDCWD, Path.c_str(), 0, STATX_BTIME | STATX_CTIME, &Status), 0);
  const bool HasBirth = (Status.stx_mask & STATX_BTIME) != 0;
  const std::string Created = LocalText((HasBirth ? Status.stx_btime : Status.stx_ctime).tv_sec);
  ASSERT_NE(Created, Modified);
  ASSERT_NE(Created, Accessed);

  Cycle->CommandLineIntake({Path});
  ASSERT_TRUE(WaitForJobsToEnd());
  EXPECT_EQ(View.Writes(TText::LabeledEdit_TimeCreated), std::vector<std::string>{Created})
      << (HasBirth ? "birth time" : "status-change time");
  EXPECT_EQ(View.Writes(TText::LabeledEdit_TimeLastModified), std::vector<std::string>{Modified});
  // The access time at the start, then after hashing, which may have moved it
  // (an access older than the modification is updated on reading).
  ASSERT_EQ(statx(AT_FDCWD, Path.c_str(), 0, STATX_ATIME, &Status), 0);
  EXPECT_EQ(View.Writes(TText::LabeledEdit_TimeLastAccess),
            (std::vector<std::string>{Accessed, LocalText(Status.stx_atime.tv_sec)}));

  // A new access stamp, 2023-03-05 08:09:10 UTC, shows on refreshing.
  SetTimes(Path, {1678003750, 0}, {0, UTIME_OMIT});
  Cycle->RefreshLastAccess(Path);
  EXPECT_EQ(View.Shown(TText::LabeledEdit_TimeLastAccess), "05-03-2023 09:09:10");
  EXPECT_EQ(View.Shown(TText::LabeledEdit_TimeLastModified), Modified);
}

TEST_F(JobCycleTest, ProgressWithoutAWorkerOnlyEmptiesTheFigures) {
  View.Calls.clear();
  Cycle->ShowProgress();
  Cycle->PauseJob();
  Cycle->ResumeJob();
  Cycle->CoderDone();
  EXPECT_EQ(View.Calls,
            (std::vector<std::string>{"Text Label_TimeLeft=", "Text Label_TimeTaken=", "Text Label_Speed="}));
}

}  // namespace
