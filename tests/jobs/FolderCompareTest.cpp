// Comparing two folders: a tree with every kind of difference gives each
// name one row with the right status and side; sizes that differ are never
// read; refused pairs of folders say why; a stop ends the compare at once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FolderCompare.h"
#include "TempFolder.h"
#include "Unprivileged.h"

namespace {

// Whole holds CompareFolders' return, false when a stop ended the compare early. Rows keep the
// order the callback received them. Processed and Total are the progress counters read once the
// job has joined.
struct TCompared {
  bool Whole = false;
  std::vector<TCompareRow> Rows;
  int64_t Processed = 0;
  int64_t Total = 0;
};

// Runs the compare on a job, as the window does; StopAfter tells after how
// many rows the owner asks the job to stop (0: never).
TCompared Compare(const std::string& A, const std::string& B, size_t StopAfter = 0) {
  TCompared Result;
  TCompareProgress Progress;
  // The job joins at its end. The row callback runs on the job's thread, so Rows is read only
  // after Join at the bottom.
  TBackgroundJob Job(TBackgroundJob::TAtEnd::Join);
  // Count and Ended are atomic because the owner's thread polls them while the job thread writes
  // them.
  std::atomic<size_t> Count{0};
  std::atomic<bool> Ended{false};
  EXPECT_TRUE(Job.Start([&](const TJobControl& Control) {
    Result.Whole = CompareFolders(A, B, Control, Progress, [&](TCompareRow&& Row) {
      Result.Rows.push_back(std::move(Row));
      ++Count;
    });
    Ended = true;
  }));
  // StopAfter 0 skips this block, so the compare always runs to its end.
  if (StopAfter != 0) {
    // The owner's thread asks, as the window's Stop does.
    const auto Limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Ended keeps a compare that yields fewer than StopAfter rows from holding the owner for the
    // full 60 seconds. The limit bounds the wait if neither condition ever comes true.
    while (Count < StopAfter && !Ended && std::chrono::steady_clock::now() < Limit)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    Job.RequestStop();
  }
  // Join must come before Progress and Rows are read. Otherwise the job thread could still be
  // writing them.
  Job.Join();
  Result.Processed = Progress.Processed.load();
  Result.Total = Progress.Total.load();
  return Result;
}

// Byte Index is Fill + (Index * 7 % 13); the modulo binds before the addition. With Fill 'a',
// index 2 gives 14 % 13 = 1, so the byte is 'b'. Calls with the same Size and Fill match exactly.
// ChangedAt flips the low bit of one byte, so the two contents differ in that byte alone.
std::string Bytes(size_t Size, char Fill, size_t ChangedAt = std::string::npos) {
  std::string Content(Size, Fill);
  for (size_t Index = 0; Index < Size; ++Index)
    Content[Index] = static_cast<char>(static_cast<size_t>(Fill) + Index * 7 % 13);
  if (ChangedAt < Size) Content[ChangedAt] ^= 1;
  return Content;
}

using TVerdicts = std::map<std::string, std::pair<TCompareStatus, TCompareSide>>;

// A name seen twice fails the emplace, and the expectation reports it. Duplicate rows are
// therefore caught instead of overwritten in the map.
TVerdicts VerdictsOf(const std::vector<TCompareRow>& Rows) {
  TVerdicts Verdicts;
  for (const TCompareRow& Row : Rows) {
    EXPECT_TRUE(Verdicts.emplace(Row.Name, std::pair(Row.Status, Row.Side)).second) << "twice: " << Row.Name;
  }
  return Verdicts;
}

TEST(FolderCompare, EachNameOfEitherTreeGetsOneRowWithItsVerdict) {
  TTempFolder Root;
  const std::string A = Root.MakeFolder("photos");
  const std::string B = Root.MakeFolder("backup");
  // The sizes straddle this block: 3 blocks plus 5 bytes, exactly one block, and 2 blocks plus 1.
  // In last-byte.bin, index 2 * kBlock is the single byte of the partial final block.
  constexpr size_t kBlock = 256 * 1024;
  auto Both = [&](const std::string& Name, const std::string& InA, const std::string& InB) {
    Root.MakeFile("photos/" + Name, InA);
    Root.MakeFile("backup/" + Name, InB);
  };
  Both("same.jpg", Bytes(3 * kBlock + 5, 'a'), Bytes(3 * kBlock + 5, 'a'));
  Both("block.bin", Bytes(kBlock, 'b'), Bytes(kBlock, 'b'));  // ends exactly on a block
  Both("empty", "", "");
  Both(".hidden", "h", "h");
  Both("last-byte.bin", Bytes(2 * kBlock + 1, 'c'), Bytes(2 * kBlock + 1, 'c', 2 * kBlock));
  Both("first-byte.bin", Bytes(40 * kBlock, 'd'), Bytes(40 * kBlock, 'd', 0));  // A is left unread
  Both("size.txt", "short", "longer");
  Root.MakeFolder("photos/sub");
  Root.MakeFolder("backup/sub");
  Root.MakeFolder("photos/sub/deeper");
  Root.MakeFolder("backup/sub/deeper");
  Both("sub/deeper/x", "x", "x");
  Both("sub/y", "y1", "y2");
  Root.MakeFile("photos/only-a.txt", "a");
  Root.MakeFolder("backup/only-b");
  Root.MakeFile("backup/only-b/inside1", "1");
  Root.MakeFile("backup/only-b/inside2", "2");
  Root.MakeFolder("photos/kind");
  Root.MakeFile("backup/kind", "a file");
  // Links are compared as links, not followed. Equal targets give Same and different targets give
  // Different. A link against a regular file with the same bytes still gives KindDiffers.
  Root.MakeLink("photos/link-same", "same.jpg");
  Root.MakeLink("backup/link-same", "same.jpg");
  Root.MakeLink("photos/link-other", "same.jpg");
  Root.MakeLink("backup/link-other", "empty");
  Root.MakeLink("photos/link-file", "same.jpg");
  Root.MakeFile("backup/link-file", Bytes(3 * kBlock + 5, 'a'));
  // The fifo is on side A, so its row's side is A.
  Root.MakeFifo("photos/fifo");  // would hang a reader that opened it
  Root.MakeFile("backup/fifo", "f");

  const TCompared Result = Compare(A, B);
  EXPECT_TRUE(Result.Whole);
  using S = TCompareStatus;
  using D = TCompareSide;
  const TVerdicts Expected = {
      {"same.jpg", {S::Same, D::None}},
      {"block.bin", {S::Same, D::None}},
      {"empty", {S::Same, D::None}},
      {".hidden", {S::Same, D::None}},
      {"last-byte.bin", {S::Different, D::None}},
      {"first-byte.bin", {S::Different, D::None}},
      {"size.txt", {S::SizeDiffers, D::None}},
      {"sub/deeper/x", {S::Same, D::None}},
      {"sub/y", {S::Different, D::None}},
      {"only-a.txt", {S::OnlyInA, D::None}},
      {"only-b", {S::OnlyInB, D::None}},
      {"kind", {S::KindDiffers, D::None}},
      {"link-same", {S::Same, D::None}},
      {"link-other", {S::Different, D::None}},
      {"link-file", {S::KindDiffers, D::None}},
      {"fifo", {S::NotRegular, D::A}},
  };
  // Map equality also proves that no extra rows came. For example, only-b's two files get no rows
  // of their own; the folder's single OnlyInB row stands for them.
  EXPECT_EQ(VerdictsOf(Result.Rows), Expected);
  for (const TCompareRow& Row : Result.Rows) {
    if (Row.Name == "only-b") {
      EXPECT_EQ(Row.KindB, TEntryKind::Folder);
    } else if (Row.Name == "kind") {
      EXPECT_EQ(std::pair(Row.KindA, Row.KindB), std::pair(TEntryKind::Folder, TEntryKind::File));
    }
  }
  // The walk's verdicts come before any read one.
  EXPECT_EQ(Result.Rows.front().Status == S::SizeDiffers || Result.Rows.front().Status == S::OnlyInA ||
                Result.Rows.front().Status == S::OnlyInB || Result.Rows.front().Status == S::KindDiffers ||
                Result.Rows.front().Status == S::NotRegular || Result.Rows.front().Name.starts_with("link"),
            true)
      << Result.Rows.front().Name;
  // Sizes that differ are not read; what a pair left unread counts as done.
  EXPECT_EQ(Result.Total,
            2 * static_cast<int64_t>((3 * kBlock + 5) + kBlock + 1 + (2 * kBlock + 1) + 40 * kBlock + 1 + 2));
  // Total counts both sides of every equal-size pair of regular files, 1 + 1 + 2 + 2 bytes for the
  // small ones included. Links, size.txt, kind and fifo add nothing. Processed reaches Total even
  // though first-byte.bin stops at its first block.
  EXPECT_EQ(Result.Processed, Result.Total);
}

TEST(FolderCompare, AnUnreadableSideIsNamedWithItsCause) {
  TTempFolder Root;
  // The unprivileged run must be able to reach the tree before either side is locked.
  ASSERT_EQ(::chmod(Root.Path().c_str(), 0755), 0);  // so that the unprivileged user reaches the tree
  if (auto Why = UnreachableWhenUnprivileged(Root.Path(), R_OK | X_OK)) GTEST_SKIP() << *Why;
  const std::string A = Root.MakeFolder("a");
  const std::string B = Root.MakeFolder("b");
  Root.MakeFile("a/secret", "same");
  // Only the B copy is unreadable, so the expected row names side 2 and the kernel's permission
  // error text.
  Root.MakeUnreadable("b/secret", "same");
  Root.MakeFolder("a/locked");
  Root.MakeFolder("b/locked");
  Root.MakeFile("a/locked/x", "x");
  Root.MakeFile("b/locked/x", "x");
  ::chmod((A + "/locked").c_str(), 0);
  // Each row becomes one line of name, numeric status, numeric side and cause, so a substring
  // search can check it.
  const std::optional<std::string> Seen = RunUnprivileged([&] {
    std::string Text;
    for (const TCompareRow& Row : Compare(A, B).Rows)
      Text += Row.Name + " " + std::to_string(static_cast<int>(Row.Status)) + " " +
              std::to_string(static_cast<int>(Row.Side)) + " " + Row.Cause + "\n";
    return Text;
  });
  ::chmod((A + "/locked").c_str(), 0755);
  ASSERT_TRUE(Seen);
  const auto Unreadable = std::to_string(static_cast<int>(TCompareStatus::Unreadable));
  EXPECT_NE(Seen->find("locked " + Unreadable + " 1 Permission denied\n"), std::string::npos) << *Seen;
  EXPECT_NE(Seen->find("secret " + Unreadable + " 2 Permission denied\n"), std::string::npos) << *Seen;
  // An unreadable folder is not descended, so nothing beneath it gets a row.
  EXPECT_EQ(Seen->find("locked/x"), std::string::npos) << *Seen;
}

TEST(FolderCompare, PairsThatCannotBeComparedSayWhy) {
  TTempFolder Root;
  const std::string A = Root.MakeFolder("photos");
  const std::string Inner = Root.MakeFolder("photos/2024");
  const std::string File = Root.MakeFile("notes.txt", "x");
  // Alias links to photos. The same-folder and inside checks therefore have to see through a link.
  const std::string Alias = Root.MakeLink("alias", "photos");
  const std::string Other = Root.MakeFolder("other");
  const struct {
    std::string A, B, Message;
  } Cases[] = {
      {A, Root / "missing", "\u201c" + Root / "missing" + "\u201d does not exist"},
      {File, A, "\u201c" + File + "\u201d is not a folder"},
      {A, Alias, "\u201c" + A + "\u201d and \u201c" + Alias + "\u201d are the same folder"},
      {A, Inner, "\u201c" + Inner + "\u201d is inside \u201c" + A + "\u201d"},
      {Inner, Alias, "\u201c" + Inner + "\u201d is inside \u201c" + Alias + "\u201d"},
      {A, Other, ""},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(CheckFolderPair(Case.A, Case.B), Case.Message) << Case.A << " " << Case.B;
}

TEST(FolderCompare, ManyPairsAllSameAndAStopEndsItSoon) {
  TTempFolder Root;
  const std::string A = Root.MakeFolder("a");
  const std::string B = Root.MakeFolder("b");
  for (int Index = 0; Index < 600; ++Index) {
    const std::string Name = std::to_string(Index % 7) + "/" + std::to_string(Index);
    if (Index < 7) {
      Root.MakeFolder("a/" + std::to_string(Index));
      Root.MakeFolder("b/" + std::to_string(Index));
    }
    // Sizes are Index * 97, so file 0 is empty. Both trees get identical bytes, so every row must
    // be Same.
    const std::string Content = Bytes(static_cast<size_t>(Index) * 97, static_cast<char>('a' + Index % 20));
    Root.MakeFile("a/" + Name, Content);
    Root.MakeFile("b/" + Name, Content);
  }
  const TCompared Whole = Compare(A, B);
  EXPECT_TRUE(Whole.Whole);
  ASSERT_EQ(Whole.Rows.size(), 600u);
  for (const TCompareRow& Row : Whole.Rows) EXPECT_EQ(Row.Status, TCompareStatus::Same) << Row.Name;

  // A large pair walked last: the stop lands while it is read, and its row
  // never comes.
  for (const char* Side : {"a/zz", "b/zz"}) {
    Root.MakeFolder(Side);
    // truncate makes both 256 MiB files equal zeros, large enough that the stop lands mid-read.
    ASSERT_EQ(::truncate(Root.MakeFile(std::string(Side) + "/big").c_str(), off_t{256} << 20), 0);
  }
  const TCompared Stopped = Compare(A, B, 10);
  EXPECT_FALSE(Stopped.Whole);
  // Rows that arrive before the job notices the stop are still delivered. That is why up to all
  // 600 may appear.
  EXPECT_GE(Stopped.Rows.size(), 10u);
  EXPECT_LE(Stopped.Rows.size(), 600u);
  for (const TCompareRow& Row : Stopped.Rows) EXPECT_NE(Row.Name, "zz/big");
}

TEST(FolderCompare, FolderDisplayNameIsTheLastPart) {
  // A trailing slash is dropped before the last part is taken, and the root alone stays "/".
  const std::pair<const char*, const char*> Cases[] = {
      {"/home/ann/photos", "photos"},
      {"/home/ann/photos/", "photos"},
      {"backup", "backup"},
      {"/", "/"},
      {"/mnt", "mnt"},
  };
  for (const auto& [Path, Name] : Cases) EXPECT_EQ(FolderDisplayName(Path), Name) << Path;
}

}  // namespace
