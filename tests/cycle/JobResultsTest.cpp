// Results: compare-to-next in pairs with and without logging, the hash types
// (none, upper case, CRC32), the log flag taken at a job's start, the beep on
// finishing, the final figures of a finished and of a failed job, and the
// manual comparison.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "CycleFixture.h"
#include "FileQueue.h"
#include "ProgressFigures.h"
#include "myModules.h"
#include "myThreads.h"

namespace {

using TText = TJobView::TText;

class CompareToNextPairs : public JobCycleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CompareToNextPairs, FourFilesPairUp) {
  const bool Logging = GetParam();
  Settings.CompareEveryTwoFiles = true;
  View.LogChecked = Logging;
  const std::string Abc = OracleDigest("SHA1", "abc");
  const std::string Abd = OracleDigest("SHA1", "abd");
  View.ChooseAnswer = TStringsArray{MakeFile("1.txt", "abc"), MakeFile("2.txt", "abc"),
                                    MakeFile("3.txt", "abc"), MakeFile("4.txt", "abd")};
  // While a box is open, the next job has not started yet.
  std::vector<int> QueuedAtBox;
  std::vector<std::string> ShownAtBox;
  View.OnBox = [&](const TRecordingView::TBox&) {
    EXPECT_FALSE(Cycle->JobUnderWay());
    QueuedAtBox.push_back(GetQueueCount());
    ShownAtBox.push_back(View.Shown(TText::LabeledEdit_Hash));
  };
  Cycle->AddFilesFromDialog("");
  ASSERT_TRUE(WaitForJobsToEnd());
  Drain();

  if (Logging) {
    EXPECT_EQ(ReadLog(), "1.txt\t" + Abc + "\r\n2.txt\t" + Abc + "\r\n--- SAME ---\r\n3.txt\t" + Abc +
                             "\r\n4.txt\t" + Abd + "\r\n!!! DIFFERENT !!!\r\n");
    EXPECT_TRUE(View.Boxes.empty());
  } else {
    EXPECT_FALSE(LogExists());
    ASSERT_EQ(View.Boxes.size(), 2u);
    EXPECT_EQ(View.Boxes[0].Kind, "info");
    EXPECT_EQ(View.Boxes[0].Text, "Comparing two Hashes:\r" + Abc + "\r" + Abc + "\r\rResult: SAME");
    EXPECT_EQ(View.Boxes[1].Kind, "warning");
    EXPECT_EQ(View.Boxes[1].Text, "Comparing two Hashes:\r" + Abc + "\r" + Abd + "\r\rResult: DIFFERENT");
    EXPECT_EQ(QueuedAtBox, (std::vector<int>{2, 0}));
    EXPECT_EQ(ShownAtBox, (std::vector<std::string>{Abc, Abd}));
  }
  EXPECT_FALSE(View.CompareChecked);
}

INSTANTIATE_TEST_SUITE_P(Logging, CompareToNextPairs, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                           return std::string(Info.param ? "LogOn" : "LogOff");
                         });

struct THashTypeCase {
  const char* CodeType;
  bool UpperCase;
  const char* Shown;  // the hash field at the end, and the text of the log line
};

TEST_F(JobCycleTest, HashTypesUpperCaseAndTheLogFlagOfTheJob) {
  const THashTypeCase Cases[] = {
      {"none", false, ""},
      {"MD5", true, "900150983CD24FB0D6963F7D28E17F72"},
      {"CRC32", false, "352441c2"},
  };
  const std::string File = MakeFile("t.txt", "abc");
  std::string ExpectedLog;
  for (const THashTypeCase& Case : Cases) {
    Settings.UpperCaseHash = Case.UpperCase;
    View.CodeType = Case.CodeType;
    View.LogChecked = true;
    Cycle->DropFiles({File});
    EXPECT_TRUE(Settings.WriteResultsToLogFile);
    // Clearing the box during the job counts only from the next job on.
    View.LogChecked = false;
    ASSERT_TRUE(WaitForJobsToEnd()) << Case.CodeType;
    EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), Case.Shown) << Case.CodeType;
    EXPECT_EQ(View.Position, 100) << Case.CodeType;
    ExpectedLog += std::string("t.txt\t") + Case.Shown + "\r\n";
    EXPECT_EQ(ReadLog(), ExpectedLog) << Case.CodeType;
  }
}

TEST_F(JobCycleTest, BeepOnFinishBeepsOncePerFileOrNever) {
  const std::pair<bool, int> Cases[] = {{true, 2}, {false, 0}};  // the setting, beeps
  const std::string A = MakeFile("a.txt", "abc");
  const std::string B = MakeFile("b.txt", "hello");
  for (const auto& [Beep, Beeps] : Cases) {
    Settings.BeepOnFinish = Beep;
    View.Beeps = 0;
    Cycle->DropFiles({A, B});
    ASSERT_TRUE(WaitForJobsToEnd()) << Beep;
    EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", "hello")) << Beep;
    EXPECT_EQ(View.Beeps, Beeps) << Beep;
  }
}

TEST_F(JobCycleTest, FinalFiguresUseTheLocaleDecimalSeparator) {
  TLocaleInfo Locale;
  Locale.DecimalSeparator = ",";
  SetLocaleOverride(Locale);
  // No time passes: the final report shows 100 and a zero time left only.
  Cycle->CommandLineIntake({MakeFile("f.txt", "abc")});
  const bool Finished = WaitForJobsToEnd();
  SetLocaleOverride(std::nullopt);
  ASSERT_TRUE(Finished);
  EXPECT_EQ(View.Position, 100);
  EXPECT_EQ(View.Shown(TText::Label_TimeLeft), "0,000 s");
  EXPECT_EQ(View.Shown(TText::Label_TimeTaken), "");
  EXPECT_EQ(View.Shown(TText::Label_Speed), "");
}

// A file that fails part-way (here: it changes while it is read) ends with
// the figures the job really reached: the bar where the reading stopped, the
// speed of the bytes hashed, not those of a finished file.
TEST_F(JobCycleTest, FailedJobShowsTheFiguresItReached) {
  constexpr int64_t Size = 16 * 1024 * 1024;
  const std::string File = MakeFile("changing.bin", "");
  ASSERT_EQ(truncate(File.c_str(), Size), 0);
  Cycle->CommandLineIntake({File});
  // Held at its first chunks, long before the end of the file.
  Cycle->PauseJob();
  TCoderThread* Worker = Cycle->CurrentWorker();
  ASSERT_NE(Worker, nullptr);
  ASSERT_TRUE(Worker->WaitUntilHeld(std::chrono::seconds(30)));
  ASSERT_EQ(truncate(File.c_str(), Size + 1), 0);
  Tick += 2000;
  Cycle->ResumeJob();
  // The worker's end, before its notice is handled: the position it reached.
  Worker->WaitForEnd();
  const int64_t Reached = Worker->Progress.Processed.load();
  EXPECT_LT(Reached, Size);
  ASSERT_TRUE(WaitForJobsToEnd());
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), "FAILED");
  const TProgressFigures Expected = ComputeProgressFigures(Reached, Size, 2000, LocaleDecimalSeparator());
  EXPECT_EQ(View.Position, Expected.Position);
  EXPECT_LT(View.Position, 100);
  EXPECT_EQ(View.Shown(TText::Label_TimeTaken), Expected.TimeTaken);
  EXPECT_EQ(View.Shown(TText::Label_Speed), Expected.Speed);
  EXPECT_EQ(View.Shown(TText::Label_TimeLeft), Expected.TimeLeft);
}

TEST_F(JobCycleTest, ManualComparisonWhileAJobRuns) {
  View.Clipboard = " \t\r\n ";
  View.InputAnswer = "abc";
  Cycle->CommandLineIntake({MakeFile("f.txt", "abc")});
  Cycle->AskAndCompare();
  ASSERT_EQ(View.InputPrompts.size(), 1u);
  EXPECT_EQ(View.InputPrompts[0], "Compare to...|Enter the second Hash:|");
  ASSERT_EQ(View.Boxes.size(), 1u);
  EXPECT_EQ(View.Boxes[0].Text, "Comparing two Hashes:\rplease wait...\rabc\r\rResult: DIFFERENT");
  ASSERT_TRUE(WaitForJobsToEnd());
  EXPECT_FALSE(LogExists());
}

}  // namespace
