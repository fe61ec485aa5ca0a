// The file queue: admission of regular files only, first in first out, the
// status text after each operation, and the lock under concurrent use.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "FileQueue.h"
#include "JobTestSupport.h"

namespace {

// Each test starts and ends with an empty queue and keeps every status text the queue reports, in
// the order reported.
class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ResetFileQueue also drops the status handler (see NoHandlerAndResetCallNothing), so it must
    // come before the handler is set, or no status would be recorded.
    ResetFileQueue();
    SetQueueStatusHandler([this](const std::string& Text) { Statuses.push_back(Text); });
  }
  // Resetting here also removes the handler, so no later call can push into this fixture's
  // Statuses once it is gone.
  void TearDown() override { ResetFileQueue(); }

  // One byte is enough to make a regular file the queue admits; the full path is returned for
  // comparison with what TakeFromQueue gives back.
  std::string MakeFile(const std::string& Name) {
    WriteFileBytes(Dir / Name, "x");
    return Dir / Name;
  }

  TTempFolder Dir;
  std::vector<std::string> Statuses;
};

TEST_F(QueueTest, FirstInFirstOutWithStatusAfterEachOperation) {
  const std::string A = MakeFile("a.bin");
  const std::string B = MakeFile("b \xC3\xBC.bin");
  EXPECT_TRUE(IsQueueEmpty());
  EXPECT_EQ(AddToQueue(A), 0);
  EXPECT_EQ(AddToQueue(B), 1);
  EXPECT_EQ(AddToQueue(A), 2);  // duplicates are kept
  EXPECT_EQ(GetQueueCount(), 3);
  EXPECT_FALSE(IsQueueEmpty());
  EXPECT_EQ(TakeFromQueue(), A);
  EXPECT_EQ(TakeFromQueue(), B);
  EXPECT_EQ(TakeFromQueue(), A);
  EXPECT_EQ(TakeFromQueue(), "");  // empty: an empty path, status all the same
  // Seven operations, seven texts: three adds raise the count to 3, three takes lower it to 0, and
  // the take from the empty queue reports 0 again.
  EXPECT_EQ(Statuses, (std::vector<std::string>{"1 file(s) in queue...", "2 file(s) in queue...",
                                                "3 file(s) in queue...", "2 file(s) in queue...",
                                                "1 file(s) in queue...", "0 file(s) in queue...",
                                                "0 file(s) in queue..."}));
}

TEST_F(QueueTest, OnlyRegularFilesAreAdmitted) {
  const std::string File = MakeFile("file.bin");
  ASSERT_EQ(mkdir((Dir / "folder").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo((Dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink(File.c_str(), (Dir / "link-to-file").c_str()), 0);
  ASSERT_EQ(symlink((Dir / "folder").c_str(), (Dir / "link-to-folder").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (Dir / "dangling").c_str()), 0);
  // Binding the socket creates a socket file at SocketPath, a node that is neither a regular file
  // nor a folder.
  const int Socket = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(Socket, 0);
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  const std::string SocketPath = Dir / "socket";
  // Address was zeroed and copy writes no terminator, so a path shorter than sun_path keeps its
  // closing null.
  ASSERT_LT(SocketPath.size(), sizeof Address.sun_path);
  SocketPath.copy(Address.sun_path, SocketPath.size());
  ASSERT_EQ(bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address), 0);

  struct TCase {
    std::string Path;
    int Index;
  };
  const std::vector<TCase> Cases = {
      {File, 0},
      {Dir / "link-to-file", 1},  // followed; the link's own path is queued
      {Dir / "missing", -1},
      {"", -1},
      {Dir / "folder", -1},
      {Dir / "fifo", -1},  // would hold the worker's read forever
      {SocketPath, -1},
      {"/dev/null", -1},
      {Dir / "link-to-folder", -1},
      {Dir / "dangling", -1},
  };
  // A refused path returns -1 and adds nothing, so only File and the link take slots 0 and 1.
  for (const auto& Case : Cases) EXPECT_EQ(AddToQueue(Case.Path), Case.Index) << Case.Path;
  close(Socket);
  // All ten paths are counted, but only two are admitted, so the last text reports 2.
  EXPECT_EQ(Statuses.size(), Cases.size());  // refused paths refresh the status too
  EXPECT_EQ(Statuses.back(), "2 file(s) in queue...");
  EXPECT_EQ(TakeFromQueue(), File);
  EXPECT_EQ(TakeFromQueue(), Dir / "link-to-file");
}

TEST_F(QueueTest, ClearEmptiesAndReports) {
  AddToQueue(MakeFile("a"));
  AddToQueue(MakeFile("b"));
  Statuses.clear();
  ClearQueue();
  EXPECT_EQ(GetQueueCount(), 0);
  EXPECT_EQ(Statuses, std::vector<std::string>{"0 file(s) in queue..."});
  // UpdateQueueStatus reports the current count again without changing the queue.
  UpdateQueueStatus();
  EXPECT_EQ(Statuses.size(), 2u);
}

TEST_F(QueueTest, StatusHandlerRunsWithoutTheLock) {
  // The handler may use the queue itself (it would deadlock under the lock).
  std::vector<int> Counts;
  SetQueueStatusHandler([&](const std::string&) { Counts.push_back(GetQueueCount()); });
  AddToQueue(MakeFile("a"));
  TakeFromQueue();
  // The handler sees the count after each operation: 1 after the add, 0 after the take.
  EXPECT_EQ(Counts, (std::vector<int>{1, 0}));
}

TEST_F(QueueTest, NoHandlerAndResetCallNothing) {
  SetQueueStatusHandler(nullptr);
  EXPECT_EQ(AddToQueue(MakeFile("a")), 0);
  EXPECT_TRUE(Statuses.empty());
  SetQueueStatusHandler([this](const std::string& Text) { Statuses.push_back(Text); });
  ResetFileQueue();
  EXPECT_TRUE(IsQueueEmpty());
  UpdateQueueStatus();
  EXPECT_TRUE(Statuses.empty());
}

TEST_F(QueueTest, ConcurrentAddsAndTakesLoseNothing) {
  const std::string A = MakeFile("a");
  // Without a handler, three threads never push into the unsynchronised Statuses vector at the
  // same time.
  SetQueueStatusHandler(nullptr);
  constexpr int kPerThread = 500;
  std::vector<std::thread> Threads;
  for (int T = 0; T < 2; ++T)
    Threads.emplace_back([&] {
      for (int I = 0; I < kPerThread; ++I) EXPECT_GE(AddToQueue(A), 0);
    });
  int Taken = 0;
  std::thread Taker([&] {
    // Takes may find the queue empty and get an empty path, so Taken can be below kPerThread; only
    // this thread writes Taken before the join.
    for (int I = 0; I < kPerThread; ++I) Taken += TakeFromQueue().empty() ? 0 : 1;
  });
  for (auto& T : Threads) T.join();
  Taker.join();
  // Whatever was not taken is still queued: 2 × 500 adds are split between the two counts, and
  // none is lost.
  EXPECT_EQ(GetQueueCount() + Taken, 2 * kPerThread);
}

}  // namespace
