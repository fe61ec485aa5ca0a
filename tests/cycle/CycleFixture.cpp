// The job cycle test fixture.
#include "CycleFixture.h"

#include <filesystem>

#include "EventWait.h"
#include "FileQueue.h"
#include "myConfig.h"

// Path and size are not checked, because a reset leaves them shown.
void ExpectResetState(const TRecordingView& View) {
  EXPECT_FALSE(View.Expanded);
  EXPECT_EQ(View.Shown(TJobView::TText::LabeledEdit_Hash), "");
  EXPECT_EQ(View.Shown(TJobView::TText::Label_TimeTaken), "");
  EXPECT_EQ(View.Shown(TJobView::TText::Label_TimeLeft), "");
  EXPECT_EQ(View.Shown(TJobView::TText::Label_Speed), "");
  EXPECT_EQ(View.Position, 0);
  EXPECT_FALSE(View.PauseEnabled);
  EXPECT_FALSE(View.ResumeEnabled);
}

void JobCycleTest::SetUp() {
  // Each test starts from default settings and keeps its settings file and log in its own folder,
  // so nothing carries over between tests.
  Settings = TSettingsRecord{};
  IniFileName = Folder() + "/Vorbin.ini";
  LogFileName = Folder() + "/Vorbin.log";
  ResetFileQueue();
  // The clock lambda reads Tick on each call, so a test sets elapsed time through Tick. For
  // example, a start at 0xFFFFFC00 and then 2000 more gives 2.000 s across the wrap.
  Cycle = std::make_unique<TJobCycle>(View, [this] { return Tick; });
}

void JobCycleTest::TearDown() {
  Cycle.reset();
  ResetFileQueue();
}

std::string JobCycleTest::Folder() const { return Dir.Path(); }

std::string JobCycleTest::MakeFile(const std::string& Name, const std::string& Content) {
  return Dir.MakeFile(Name, Content);
}

std::string JobCycleTest::MakeFolder(const std::string& Name) { return Dir.MakeFolder(Name); }

std::string JobCycleTest::ReadLog() const { return ReadFileBytes(LogFileName); }

bool JobCycleTest::LogExists() const { return std::filesystem::exists(LogFileName); }

bool JobCycleTest::WaitUntil(const std::function<bool()>& Done, std::chrono::milliseconds Timeout) {
  return ::WaitUntil(Done, Timeout);
}

// A failing ASSERT here ends only this helper, not the test that called it.
void JobCycleTest::Drain() { ASSERT_TRUE(DrainPostedEvents()); }

bool JobCycleTest::WaitForJobsToEnd() {
  // Both checks are needed, since a dropped folder's walk may still be handing over files while no
  // job is running.
  return WaitUntil([this] { return !Cycle->JobUnderWay() && !Cycle->TakingDroppedFiles(); });
}
