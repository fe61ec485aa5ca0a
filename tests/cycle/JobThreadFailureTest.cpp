// A job whose worker thread cannot be created (the system refuses new
// threads, for example at the per-user process limit): it ends at once as
// "FAILED", shown, logged and compared as any failed file, and the queue goes
// on.
#include <string>
#include <vector>

#include "CycleFixture.h"
#include "myModules.h"
#include "myThreads.h"

namespace {

using TText = TJobView::TText;

// Refuses the next Count thread starts while it lives; none after it, even
// when a test ends early.
class TRefusedStarts {
 public:
  explicit TRefusedStarts(int Count) { RefuseNextThreadStartsForTests(Count); }
  ~TRefusedStarts() { RefuseNextThreadStartsForTests(0); }
  TRefusedStarts(const TRefusedStarts&) = delete;
  TRefusedStarts& operator=(const TRefusedStarts&) = delete;
};

TEST_F(JobCycleTest, WorkerThatCannotStartEndsTheJobAsFailed) {
  Settings.CompareEveryTwoFiles = true;
  View.LogChecked = true;
  const std::string Abc = OracleDigest("SHA1", "abc");
  View.ChooseAnswer = TStringsArray{MakeFile("1.txt", "abc"), MakeFile("2.txt", "abc")};
  const TRefusedStarts Refused(1);
  Cycle->AddFilesFromDialog("");
  // The refused job is under way until its notice has been handled.
  EXPECT_TRUE(Cycle->JobUnderWay());
  ASSERT_TRUE(WaitForJobsToEnd());
  Drain();

  EXPECT_EQ(View.Writes(TText::LabeledEdit_Hash),
            (std::vector<std::string>{"please wait...", "FAILED", "please wait...", Abc}));
  EXPECT_EQ(ReadLog(), "1.txt\tFAILED\r\n2.txt\t" + Abc + "\r\n!!! DIFFERENT !!!\r\n");
  EXPECT_FALSE(Cycle->JobUnderWay());
  EXPECT_FALSE(View.PauseEnabled);
  EXPECT_FALSE(View.ResumeEnabled);
  EXPECT_EQ(View.Position, 100);
}

TEST_F(JobCycleTest, EveryStartRefusedStillEmptiesTheQueue) {
  View.LogChecked = true;
  View.ChooseAnswer = TStringsArray{MakeFile("1.txt", "a"), MakeFile("2.txt", "b"), MakeFile("3.txt", "c")};
  const TRefusedStarts Refused(3);
  Cycle->AddFilesFromDialog("");
  ASSERT_TRUE(WaitForJobsToEnd());
  Drain();
  EXPECT_EQ(ReadLog(), "1.txt\tFAILED\r\n2.txt\tFAILED\r\n3.txt\tFAILED\r\n");
  EXPECT_FALSE(Cycle->JobUnderWay());
  EXPECT_EQ(View.Shown(TText::StatusBar_Main), "0 file(s) in queue...");
}

}  // namespace
