// Job controls: Escape while paused, Escape with CloseOnEscape and the
// shut-down, stale notices of a stopped worker, and the re-hash on a change
// of hash type.
#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "CycleFixture.h"
#include "FileQueue.h"
#include "myThreads.h"

namespace {

using TText = TJobView::TText;
using namespace std::chrono_literals;

TEST_F(JobCycleTest, EscapeWhilePausedAbandonsTheJobAndResets) {
  const std::string Big = MakeFile("big.bin", std::string(8u << 20, 'p'));
  const std::string Next = MakeFile("next.txt", "abc");
  View.LogChecked = true;
  View.CompareChecked = true;
  View.ChooseAnswer = TStringsArray{Big, Next};
  Cycle->AddFilesFromDialog("");
  Cycle->PauseJob();
  Cycle->CurrentWorker()->WaitUntilHeld(10s);
  const std::string SizeText = View.Shown(TText::LabeledEdit_Size);

  Cycle->CancelJobs();
  EXPECT_FALSE(Cycle->JobUnderWay());
  EXPECT_EQ(GetQueueCount(), 0);
  EXPECT_EQ(View.Shown(TText::StatusBar_Main), "0 file(s) in queue...");
  EXPECT_EQ(View.EndCalls, 0);
  // The reset state; the path and the information stay.
  ExpectResetState(View);
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Path), Big);
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Size), SizeText);

  // The abandoned job gives no digest, no log line and no comparison.
  Drain();
  EXPECT_EQ(View.Beeps, 0);
  EXPECT_FALSE(LogExists());
  EXPECT_TRUE(View.CompareChecked);

  // The next job compares with the emptied hash field: DIFFERENT.
  View.LogChecked = false;
  Cycle->DropFiles({Next});
  EXPECT_EQ(Cycle->PreviousHash(), "");
  ASSERT_TRUE(WaitForJobsToEnd());
  ASSERT_EQ(View.Boxes.size(), 1u);
  EXPECT_EQ(View.Boxes[0].Kind, "warning");
  EXPECT_EQ(View.Boxes[0].Text,
            "Comparing two Hashes:\r\r" + OracleDigest("SHA1", "abc") + "\r\rResult: DIFFERENT");
}

TEST_F(JobCycleTest, EscapeWithCloseOnEscapeEndsTheProgramAndSavesOnce) {
  Settings.CloseOnEscape = true;
  const std::string Big = MakeFile("big.bin", std::string(8u << 20, 'q'));
  Cycle->CommandLineIntake({Big, Big});
  ASSERT_TRUE(Cycle->JobUnderWay());
  View.LogChecked = true;  // the box's state at shut-down is what is saved

  View.Calls.clear();
  Cycle->CancelJobs();
  // The queue is emptied, the worker stopped, the program asked to end; the
  // display is not reset and nothing is saved yet.
  EXPECT_EQ(View.Calls, (std::vector<std::string>{"Text StatusBar_Main=0 file(s) in queue...", "End"}));
  EXPECT_FALSE(Cycle->JobUnderWay());
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), "please wait...");
  EXPECT_FALSE(std::filesystem::exists(IniFileName));

  // The window's destruction: the log box goes into the settings, which are
  // written once.
  Cycle->ShutDown();
  EXPECT_TRUE(Settings.WriteResultsToLogFile);
  const std::string Ini = ReadFileBytes(IniFileName);
  EXPECT_NE(Ini.find("WriteResultsToLogFile=1\r\n"), std::string::npos) << Ini;
  EXPECT_NE(Ini.find("CloseOnEscape=1\r\n"), std::string::npos) << Ini;
  std::filesystem::remove(IniFileName);
  Cycle->ShutDown();
  EXPECT_FALSE(std::filesystem::exists(IniFileName));
  Drain();
  EXPECT_EQ(View.Beeps, 0);
}

TEST_F(JobCycleTest, ShutDownStopsARunningJob) {
  const std::string Big = MakeFile("big.bin", std::string(8u << 20, 'r'));
  Cycle->CommandLineIntake({Big});
  Cycle->PauseJob();
  Cycle->ShutDown();
  EXPECT_FALSE(Cycle->JobUnderWay());
  EXPECT_FALSE(Settings.WriteResultsToLogFile);
  EXPECT_NE(ReadFileBytes(IniFileName).find("WriteResultsToLogFile=0\r\n"), std::string::npos);
  Drain();
  EXPECT_EQ(View.Beeps, 0);
}

TEST_F(JobCycleTest, StaleNoticesChangeNothing) {
  const std::string Small = MakeFile("small.txt", "abc");
  // Large enough that the second worker is still at work when it is paused
  // right after its start (a sparse file: no disk writes).
  const std::string Big = MakeFile("big.bin", "");
  std::filesystem::resize_file(Big, 64u << 20);

  // Events while no job exists.
  QCoreApplication::postEvent(Cycle.get(), new TPostedMessageEvent(WM_CODER_DONE, 1, 0));
  QCoreApplication::postEvent(Cycle.get(), new TPostedMessageEvent(WM_CODER_PROGRESS, 1, 0));
  Drain();
  EXPECT_TRUE(View.Calls.empty());

  // The first worker ends and posts its notice; Escape stops it before the
  // notice is handled, and the next job starts at once and is held.
  Cycle->CommandLineIntake({Small});
  TCoderThread* First = Cycle->CurrentWorker();
  ASSERT_NE(First, nullptr);
  First->WaitForEnd();
  const uint64_t FirstNumber = First->JobNumber();
  Cycle->CancelJobs();
  Cycle->CommandLineIntake({Big});
  Cycle->PauseJob();
  ASSERT_TRUE(Cycle->CurrentWorker()->WaitUntilHeld(10s));
  QCoreApplication::postEvent(Cycle.get(), new TPostedMessageEvent(WM_CODER_DONE, FirstNumber, 0));
  Drain();
  EXPECT_TRUE(Cycle->JobUnderWay());
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), "please wait...");
  EXPECT_EQ(View.Beeps, 0);

  // The held job finishes as its own.
  Cycle->ResumeJob();
  ASSERT_TRUE(WaitForJobsToEnd());
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", std::string(64u << 20, '\0')));
  Drain();
  EXPECT_EQ(View.Beeps, 1);
}

TEST_F(JobCycleTest, HashTypeChangeRehashesTheShownFile) {
  const std::string File = MakeFile("file.txt", "abc");

  // Nothing shown yet, or the option off: nothing happens.
  Settings.RecalculateHashOnHashTypeChange = true;
  Cycle->CodeTypeChange();
  Settings.RecalculateHashOnHashTypeChange = false;
  Cycle->CommandLineIntake({File});
  ASSERT_TRUE(WaitForJobsToEnd());
  View.Calls.clear();
  Cycle->CodeTypeChange();
  EXPECT_TRUE(View.Calls.empty());

  // On, while a job runs and the queue is empty: the shown path is queued and
  // hashed with the new type after the running job.
  Settings.RecalculateHashOnHashTypeChange = true;
  Cycle->CommandLineIntake({File});
  View.CodeType = "MD5";
  Cycle->CodeTypeChange();
  EXPECT_EQ(GetQueueCount(), 1);
  ASSERT_TRUE(WaitForJobsToEnd());
  EXPECT_EQ(View.Writes(TText::LabeledEdit_Hash),
            (std::vector<std::string>{"please wait...", OracleDigest("SHA1", "abc"), "please wait...",
                                      OracleDigest("MD5", "abc")}));

  // The shown file is gone: nothing happens, and the widget is never read
  // for the path.
  std::filesystem::remove(File);
  View.Calls.clear();
  Cycle->CodeTypeChange();
  EXPECT_TRUE(View.Calls.empty());
  EXPECT_EQ(GetQueueCount(), 0);
}

TEST_F(JobCycleTest, AnIntakeWhileABoxOfTheCycleIsOpenOnlyQueues) {
  // Logging off and the compare box due: the box is open while the user drops
  // another file. That job must wait until the box is closed, and the box
  // compares this job's digest with the one before it.
  const std::string First = MakeFile("first.txt", "one");
  const std::string Second = MakeFile("second.txt", "two");
  const std::string Third = MakeFile("third.txt", "three");
  Settings.CompareEveryTwoFiles = true;
  Cycle->CommandLineIntake({First});
  ASSERT_TRUE(WaitForJobsToEnd());
  std::vector<bool> JobUnderWayWhileOpen;
  View.OnBox = [&](const TRecordingView::TBox&) {
    Cycle->DropFiles({Third});
    JobUnderWayWhileOpen.push_back(Cycle->JobUnderWay());
    View.SetWriteResultsToLogFileChecked(true);
  };
  Cycle->DropFiles({Second});
  ASSERT_TRUE(WaitForJobsToEnd());
  ASSERT_EQ(View.Boxes.size(), 1u);
  EXPECT_EQ(View.Boxes[0].Text,
            CompareMessageText(OracleDigest("SHA1", "one"), OracleDigest("SHA1", "two"), false));
  EXPECT_EQ(JobUnderWayWhileOpen, std::vector<bool>{false});
  // The job of the dropped file started after the box, with the box's state
  // of the log check box, and was logged under its own name.
  View.OnBox = nullptr;
  ASSERT_TRUE(WaitForJobsToEnd());
  EXPECT_EQ(ReadLog(), "third.txt\t" + OracleDigest("SHA1", "three") + "\r\n");
}

TEST_F(JobCycleTest, ForeignCustomEventsAreIgnored) {
  const std::string Big = MakeFile("big.bin", "");
  std::filesystem::resize_file(Big, 64u << 20);
  Cycle->CommandLineIntake({Big});
  // Held, the worker posts nothing while the test posts its own events.
  Cycle->PauseJob();
  ASSERT_TRUE(Cycle->CurrentWorker()->WaitUntilHeld(10s));
  // An event of a user type that no worker posted, with the done number too.
  QCoreApplication::postEvent(Cycle.get(), new QEvent(static_cast<QEvent::Type>(WM_CODER_DONE)));
  QCoreApplication::postEvent(Cycle.get(), new QEvent(QEvent::User));
  Drain();
  EXPECT_TRUE(Cycle->JobUnderWay());
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), "please wait...");
  Cycle->ResumeJob();
  ASSERT_TRUE(WaitForJobsToEnd());
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", std::string(64u << 20, '\0')));
}

}  // namespace
