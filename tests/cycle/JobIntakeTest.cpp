// Intake: the command line, the open-file dialog, dropped files and folders,
// and the queue texts; shortcuts followed or taken as they are; files queued
// while a job runs; a queued file that is gone when its turn comes.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Comparison.h"
#include "CycleFixture.h"
#include "FileQueue.h"
#include "TempFolder.h"
#include "myModules.h"

namespace {

using TText = TJobView::TText;

std::string Status(int Count) { return std::to_string(Count) + " file(s) in queue..."; }

TEST_F(JobCycleTest, CommandLineQueuesOnlyAnExistingFirstFile) {
  const std::string SubFolder = MakeFolder("folder");
  const std::string Missing = Folder() + "/missing.bin";
  const std::string File = MakeFile("file.bin", "abc");

  // No argument, and StartNextJob on an empty queue: nothing at all changes.
  Cycle->CommandLineIntake({});
  Cycle->StartNextJob();
  EXPECT_TRUE(View.Calls.empty());

  // A folder or a missing file: the queue text with the count 0, no job.
  for (const std::string& Argument : {SubFolder, Missing}) {
    View.Calls.clear();
    Cycle->CommandLineIntake({Argument, File});
    EXPECT_EQ(View.Calls, std::vector<std::string>{"Text StatusBar_Main=" + Status(0)}) << Argument;
    EXPECT_FALSE(Cycle->JobUnderWay());
    EXPECT_EQ(GetQueueCount(), 0);
  }

  // A file: its job runs at once, and the count is back at 0.
  Cycle->CommandLineIntake({File});
  EXPECT_TRUE(Cycle->JobUnderWay());
  EXPECT_EQ(View.Writes(TText::StatusBar_Main).back(), Status(0));
  ASSERT_TRUE(WaitForJobsToEnd());
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", "abc"));
}

// What a queued shortcut's job shows with FollowShortcutTarget on and off.
enum class TShortcutJob { Target, ItsOwnPath, NotAccessible };

struct TShortcutCase {
  const char* Name;  // link.bin: a symbolic link to target.bin; broken.lnk: garbage
  bool Follow;
  TShortcutJob Job;
};

TEST_F(JobCycleTest, FollowShortcutTargetOnAndOff) {
  const TShortcutCase Cases[] = {
      {"link.bin", true, TShortcutJob::Target},
      {"link.bin", false, TShortcutJob::ItsOwnPath},
      {"broken.lnk", true, TShortcutJob::NotAccessible},
      {"broken.lnk", false, TShortcutJob::ItsOwnPath},
  };
  const std::string Target = MakeFile("target.bin", "abc");
  std::filesystem::create_symlink(Target, Folder() + "/link.bin");
  const std::string Garbage = "not a shell link\r\n";
  MakeFile("broken.lnk", Garbage);
  ASSERT_FALSE(View.LogChecked);

  for (const TShortcutCase& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Name) + (Case.Follow ? " on" : " off"));
    Settings.FollowShortcutTarget = Case.Follow;
    View.Texts.erase(TText::LabeledEdit_Path);
    std::filesystem::remove(LogFileName);
    const std::string Queued = Folder() + "/" + Case.Name;
    Cycle->CommandLineIntake({Queued});

    if (Case.Job == TShortcutJob::NotAccessible) {
      // The unresolved link is an empty path: a line with no name, logged
      // with logging off, and no job.
      EXPECT_FALSE(Cycle->JobUnderWay());
      EXPECT_EQ(ReadLog(), "\tFile is Not Accessible!\r\n");
      EXPECT_EQ(View.Shown(TText::LabeledEdit_Path), "");
      continue;
    }
    ASSERT_TRUE(WaitForJobsToEnd());
    const std::string Shown = View.Shown(TText::LabeledEdit_Path);
    if (Case.Job == TShortcutJob::Target) {
      EXPECT_EQ(Shown, GetShortcutTarget(Queued));
      EXPECT_EQ(std::filesystem::path(Shown), std::filesystem::canonical(Target));
    } else {
      EXPECT_EQ(Shown, Queued);
    }
    EXPECT_EQ(View.IconPath, Shown);
    const bool Garbled = std::string(Case.Name) == "broken.lnk";
    EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", Garbled ? Garbage : "abc"));
    EXPECT_FALSE(LogExists());
  }
}

TEST_F(JobCycleTest, QueuedFilesRunInOrderWithTheTypeChosenAtTheirStart) {
  const std::string A = MakeFile("a.txt", "abc");
  const std::string B = MakeFile("b.txt", "hello");
  const std::string C = MakeFile("c.txt", "world");

  // The same path twice is hashed twice.
  View.ChooseAnswer = TStringsArray{A, B, A};
  Cycle->AddFilesFromDialog("");
  ASSERT_TRUE(Cycle->JobUnderWay());
  // While A runs: another type is chosen and C is dropped; both count from
  // the next job's start on.
  View.CodeType = "MD5";
  Cycle->DropFiles({C});
  EXPECT_EQ(GetQueueCount(), 3);
  ASSERT_TRUE(WaitForJobsToEnd());

  EXPECT_EQ(View.Writes(TText::LabeledEdit_Path), (std::vector<std::string>{A, B, A, C}));
  EXPECT_EQ(
      View.Writes(TText::LabeledEdit_Hash),
      (std::vector<std::string>{"please wait...", OracleDigest("SHA1", "abc"), "please wait...",
                                OracleDigest("MD5", "hello"), "please wait...", OracleDigest("MD5", "abc"),
                                "please wait...", OracleDigest("MD5", "world")}));
  // The queue text after each step: three added, A taken, C added, then
  // B, A and C taken.
  EXPECT_EQ(View.Writes(TText::StatusBar_Main),
            (std::vector<std::string>{Status(1), Status(2), Status(3), Status(2), Status(3), Status(2),
                                      Status(1), Status(0)}));
}

TEST_F(JobCycleTest, OpenFileDialogPresetsAndCancel) {
  const std::string File = MakeFile("chosen.txt", "abc");
  // Cancelled, with an existing file as preset: its name and folder preset
  // the dialog, and nothing else happens.
  View.ChooseAnswer.reset();
  Cycle->AddFilesFromDialog(File);
  EXPECT_EQ(View.Calls, std::vector<std::string>{"Choose"});
  // A missing or empty preset leaves the dialog as it was.
  Cycle->AddFilesFromDialog(Folder() + "/gone.txt");
  Cycle->AddFilesFromDialog(Folder());
  Cycle->AddFilesFromDialog("");
  using TPreset = std::pair<std::string, std::string>;
  EXPECT_EQ(View.ChoosePresets,
            (std::vector<TPreset>{TPreset{File, Folder()}, TPreset{}, TPreset{}, TPreset{}}));
  EXPECT_FALSE(Cycle->JobUnderWay());
  EXPECT_EQ(View.Writes(TText::StatusBar_Main), std::vector<std::string>{});

  // Confirmed: queued and started.
  View.ChooseAnswer = TStringsArray{File};
  Cycle->AddFilesFromDialog("");
  EXPECT_TRUE(Cycle->JobUnderWay());
  ASSERT_TRUE(WaitForJobsToEnd());
}

TEST_F(JobCycleTest, DroppedFolderQueuesItsFilesDepthFirst) {
  const std::string Top = MakeFolder("drop");
  MakeFolder("drop/sub/deeper");
  MakeFolder("drop/empty");
  const std::vector<std::string> Files = {MakeFile("drop/one.txt", "1"), MakeFile("drop/sub/two.txt", "2"),
                                          MakeFile("drop/sub/deeper/three.txt", "3"),
                                          MakeFile("drop/sub/four.txt", "4"), MakeFile("drop/five.txt", "5")};
  const TStringsArray Walk = ListFolderFiles(Top, true);
  ASSERT_EQ(Walk.size(), Files.size());
  // Depth first: the files under each sub-folder stand together.
  for (const std::string Sub : {"/sub/", "/sub/deeper/"}) {
    std::vector<size_t> Places;
    for (size_t Index = 0; Index < Walk.size(); ++Index) {
      if (Walk[Index].find(Top + Sub) == 0) {
        Places.push_back(Index);
      }
    }
    ASSERT_FALSE(Places.empty());
    EXPECT_EQ(Places.back() - Places.front() + 1, Places.size()) << Sub;
  }

  // A missing path among the dropped ones is refused.
  Cycle->DropFiles({Folder() + "/missing.txt", Top});
  ASSERT_TRUE(WaitForJobsToEnd());
  EXPECT_EQ(View.Writes(TText::LabeledEdit_Path), Walk);
  std::vector<std::string> Hashed = Walk;
  std::vector<std::string> Expected = Files;
  std::sort(Hashed.begin(), Hashed.end());
  std::sort(Expected.begin(), Expected.end());
  EXPECT_EQ(Hashed, Expected);
  EXPECT_EQ(View.FrontCalls, 1);
}

TEST_F(JobCycleTest, FileGoneBeforeItsTurnIsShownAndLoggedAndTheQueueGoesOn) {
  const std::string First = MakeFile("first.txt", "abc");
  const std::string Gone = MakeFile("gone.txt", "to be deleted");
  const std::string AlsoGone = MakeFile("also-gone.txt", "to be deleted");
  const std::string Behind = MakeFile("behind.txt", "abc");
  ASSERT_FALSE(View.LogChecked);
  Settings.CompareEveryTwoFiles = true;

  View.ChooseAnswer = TStringsArray{First, Gone, AlsoGone, Behind};
  Cycle->AddFilesFromDialog("");
  ASSERT_TRUE(Cycle->JobUnderWay());
  std::filesystem::remove(Gone);
  std::filesystem::remove(AlsoGone);
  ASSERT_TRUE(WaitForJobsToEnd());
  Drain();

  // Each gone file's line is written with logging off; each was shown with
  // the notice where the digest goes, its information and figures emptied;
  // the file behind them was hashed without waiting for a new intake.
  EXPECT_EQ(ReadLog(), "gone.txt\tFile is Not Accessible!\r\nalso-gone.txt\tFile is Not Accessible!\r\n");
  EXPECT_FALSE(Cycle->JobUnderWay());
  EXPECT_EQ(GetQueueCount(), 0);
  const std::vector<std::string> Paths = View.Writes(TText::LabeledEdit_Path);
  EXPECT_EQ(Paths, (std::vector<std::string>{First, Gone, AlsoGone, Behind}));
  const std::vector<std::string> Hashes = View.Writes(TText::LabeledEdit_Hash);
  const std::string Digest = OracleDigest("SHA1", "abc");
  EXPECT_EQ(Hashes, (std::vector<std::string>{"please wait...", Digest, "File is Not Accessible!",
                                              "File is Not Accessible!", "please wait...", Digest}));
  // The gone files took no part in compare-to-next: the file behind them
  // was compared with the first file's digest.
  ASSERT_EQ(View.Boxes.size(), 1u);
  EXPECT_EQ(View.Boxes[0].Text, CompareMessageText(Digest, Digest, true));
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Path), Behind);
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), Digest);
}

// A gone file last in the queue stays on screen with its notice: path,
// notice, no information, no figures, the plain caption.
TEST_F(JobCycleTest, AGoneFileLastInTheQueueStaysShown) {
  const std::string First = MakeFile("first.txt", "abc");
  const std::string Gone = MakeFile("gone.txt", "to be deleted");
  View.ChooseAnswer = TStringsArray{First, Gone};
  Cycle->AddFilesFromDialog("");
  std::filesystem::remove(Gone);
  ASSERT_TRUE(WaitForJobsToEnd());
  Drain();
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Path), Gone);
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), "File is Not Accessible!");
  EXPECT_EQ(View.DigestType, "");
  EXPECT_EQ(View.IconPath, Gone);
  for (const TText Empty : {TText::LabeledEdit_Size, TText::LabeledEdit_Attr, TText::LabeledEdit_TimeCreated,
                            TText::Label_TimeTaken, TText::Label_Speed}) {
    EXPECT_EQ(View.Shown(Empty), "");
  }
  EXPECT_EQ(View.Position, 0);
  EXPECT_FALSE(View.PauseEnabled);
  EXPECT_EQ(Cycle->ShownPath(), Gone);
}

// A large dropped folder is walked on a thread of its own: the drop returns
// at once, the first file's job starts while most files are still to come,
// the files arrive in the walk's order, and Escape stops the walk and clears
// what it queued.
TEST_F(JobCycleTest, ALargeDroppedFolderIsWalkedWhileTheFirstJobRuns) {
  constexpr int kFiles = 20000;
  const std::string Big = MakeFolder("big");
  for (int Index = 0; Index < kFiles; ++Index) {
    WriteFileBytes(Big + "/" + std::to_string(Index), "");
  }
  Settings.BeepOnFinish = false;
  // How many files wait when the first job has started.
  int QueuedAtFirstStart = -1;

  Cycle->DropFiles({Big});
  // Nothing has entered yet: the walk hands its files over through the event
  // loop only.
  EXPECT_EQ(GetQueueCount(), 0);
  EXPECT_TRUE(Cycle->TakingDroppedFiles());
  ASSERT_TRUE(WaitUntil([&] {
    if (QueuedAtFirstStart < 0 && Cycle->JobUnderWay()) QueuedAtFirstStart = GetQueueCount();
    return QueuedAtFirstStart >= 0;
  }));
  EXPECT_LT(QueuedAtFirstStart, kFiles / 2);
  EXPECT_TRUE(Cycle->TakingDroppedFiles());

  // Escape while files still arrive: nothing more enters, no job starts,
  // the queue stays empty.
  Cycle->CancelJobs();
  const size_t JobsStarted = View.Writes(TText::LabeledEdit_Path).size();
  ASSERT_TRUE(WaitUntil([&] { return !Cycle->TakingDroppedFiles(); }));
  Drain();
  EXPECT_EQ(GetQueueCount(), 0);
  EXPECT_FALSE(Cycle->JobUnderWay());
  EXPECT_EQ(View.Shown(TText::StatusBar_Main), Status(0));
  EXPECT_EQ(View.Writes(TText::LabeledEdit_Path).size(), JobsStarted);
}

// Paths behind a folder, in the same drop or a later one, wait for its walk.
TEST_F(JobCycleTest, PathsBehindADroppedFolderKeepTheirPlace) {
  const std::string Top = MakeFolder("drop");
  MakeFolder("drop/sub");
  MakeFile("drop/one.txt", "1");
  MakeFile("drop/sub/two.txt", "2");
  const std::string Before = MakeFile("before.txt", "0");
  const std::string After = MakeFile("after.txt", "3");
  const std::string Later = MakeFile("later.txt", "4");

  Cycle->DropFiles({Before, Top, After});
  Cycle->DropFiles({Later});
  ASSERT_TRUE(WaitForJobsToEnd());
  TStringsArray Expected{Before};
  for (const std::string& File : ListFolderFiles(Top, true)) Expected.push_back(File);
  Expected.push_back(After);
  Expected.push_back(Later);
  EXPECT_EQ(View.Writes(TText::LabeledEdit_Path), Expected);
  EXPECT_EQ(View.FrontCalls, 2);
}

}  // namespace
