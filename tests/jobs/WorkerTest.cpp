// The file hashing worker: digests against independent libraries, the
// progress cadence, posting to the owner, failures, files that change while
// they are read, pause, stop and priority.
#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../hash/Blake3Reference.h"
#include "ChunkFile.h"
#include "JobTestSupport.h"
#include "Unprivileged.h"
#include "myThreads.h"

namespace {

using namespace std::chrono_literals;

constexpr int64_t kChunk = 16384;

// Progress values seen by OnProgress on the worker thread.
struct TReportLog {
  std::mutex Lock;
  std::vector<int64_t> Processed;
  std::vector<int64_t> Total;

  void Add(const TCoderThread& Worker) {
    std::lock_guard Guard(Lock);
    Processed.push_back(Worker.Progress.Processed.load());
    Total.push_back(Worker.Progress.Total.load());
  }
  std::vector<int64_t> Values() {
    std::lock_guard Guard(Lock);
    return Processed;
  }
};

void ExpectNeverBackwards(const std::vector<int64_t>& Values) {
  for (size_t I = 1; I < Values.size(); ++I) EXPECT_LE(Values[I - 1], Values[I]) << "report " << I;
}

// Waits for the worker's end with a guard against a hang; then its writes are
// visible here.
::testing::AssertionResult Ends(TCoderThread& Worker) {
  if (!Worker.wait(QDeadlineTimer(60000))) return ::testing::AssertionFailure() << "worker hangs";
  Worker.WaitForEnd();
  return ::testing::AssertionSuccess();
}

// A program waiting to write into a FIFO: a thread blocked in opening it for
// writing, which only a reader that opens the FIFO lets through. Whoever
// opens the FIFO for reading, even without blocking, releases the writer.
class TWaitingFifoWriter {
 public:
  explicit TWaitingFifoWriter(const std::string& Fifo) : Fifo_(Fifo) {
    Writer = std::thread([this] {
      {
        std::lock_guard Guard(Lock);
        Tid = gettid();
      }
      Changed.notify_all();
      const int Fd = ::open(Fifo_.c_str(), O_WRONLY | O_CLOEXEC);
      {
        std::lock_guard Guard(Lock);
        Opened = Fd >= 0;
      }
      if (Fd >= 0) ::close(Fd);
    });
  }
  ~TWaitingFifoWriter() {
    // Let the writer through, so that its thread ends.
    const int Reader = ::open(Fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    Writer.join();
    if (Reader >= 0) ::close(Reader);
  }
  TWaitingFifoWriter(const TWaitingFifoWriter&) = delete;
  TWaitingFifoWriter& operator=(const TWaitingFifoWriter&) = delete;

  // Waits until the writer sits in its open call (the system names the call
  // the thread is in), so that a reader's open would release it.
  ::testing::AssertionResult IsWaiting() {
    pid_t Thread = 0;
    {
      std::unique_lock Guard(Lock);
      Changed.wait(Guard, [this] { return Tid != 0; });
      Thread = Tid;
    }
    const std::string Where = "/proc/self/task/" + std::to_string(Thread) + "/syscall";
    const QDeadlineTimer Deadline(30000);
    while (!Deadline.hasExpired()) {
      long Call = -1;
      std::ifstream(Where) >> Call;
      if (Call == SYS_openat) return ::testing::AssertionSuccess();
      std::this_thread::yield();
    }
    return ::testing::AssertionFailure() << "the writer never waits in open";
  }
  // True once a reader has let the writer through.
  bool LetThrough() {
    std::lock_guard Guard(Lock);
    return Opened;
  }

 private:
  std::string Fifo_;
  std::mutex Lock;
  std::condition_variable Changed;
  pid_t Tid = 0;        // guarded by Lock
  bool Opened = false;  // guarded by Lock
  std::thread Writer;
};

// Sets the file's modification time far into the past, so that any write,
// even in the same tick of the file system's clock as its creation, changes it.
void MakeOld(const std::string& Path) {
  const struct timespec Times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), Times, 0), 0);
}

class WorkerTest : public ::testing::Test {
 protected:
  // A worker for Path with a report hook that records, then runs Extra.
  std::unique_ptr<TCoderThread> MakeWorker(const std::string& Path, TCodeType Type,
                                           std::function<void(TCoderThread&)> Extra = {}) {
    auto Worker = std::make_unique<TCoderThread>();
    Worker->SetFile(Path, Type);
    TCoderThread* W = Worker.get();
    Worker->OnProgress = [this, W, Extra] {
      Log.Add(*W);
      if (Extra) Extra(*W);
    };
    return Worker;
  }

  // Hashes Path to the end and gives the result.
  std::string HashFile(const std::string& Path, TCodeType Type) {
    auto Worker = MakeWorker(Path, Type);
    Worker->start();
    EXPECT_TRUE(Ends(*Worker));
    return Worker->GetFirstResult();
  }

  TTempFolder Dir;
  TReportLog Log;
};

// ---- digests ----------------------------------------------------------------

struct TDigestCase {
  size_t Size;
  TCodeType Type;
};

class WorkerDigestTest : public WorkerTest, public ::testing::WithParamInterface<TDigestCase> {};

TEST_P(WorkerDigestTest, MatchesIndependentDigest) {
  const auto [Size, Type] = GetParam();
  const std::string Bytes = PatternBytes(Size, static_cast<uint32_t>(Size) + Type);
  const std::string Path = Dir / "data.bin";
  WriteFileBytes(Path, Bytes);
  const std::string Result = HashFile(Path, Type);
  EXPECT_EQ(Result, OracleDigest(Type, Bytes));
  for (char C : Result) EXPECT_FALSE(C >= 'A' && C <= 'F') << "upper case in " << Result;
  ExpectNeverBackwards(Log.Values());
}

std::vector<TDigestCase> DigestCases() {
  std::vector<TDigestCase> Cases;
  for (size_t Size :
       std::initializer_list<size_t>{0, 1, 63, 64, 65, 16383, 16384, 16385, 32768, 100000, 1048576 + 7})
    for (TCodeType Type :
         {CodeTypeMD5, CodeTypeSHA1, CodeTypeCRC32, CodeTypeELF, CodeTypeSHA384, CodeTypeBLAKE2b})
      Cases.push_back({Size, Type});
  return Cases;
}

INSTANTIATE_TEST_SUITE_P(SizesAndTypes, WorkerDigestTest, ::testing::ValuesIn(DigestCases()),
                         [](const auto& Info) {
                           return "size" + std::to_string(Info.param.Size) + "_type" +
                                  std::to_string(Info.param.Type);
                         });

TEST_F(WorkerTest, Crc32InDisplayOrderAndElfAsStored) {
  const std::string Path = Dir / "check.txt";
  WriteFileBytes(Path, "123456789");
  EXPECT_EQ(HashFile(Path, CodeTypeCRC32), "cbf43926");
  EXPECT_EQ(HashFile(Path, CodeTypeELF), "e9ae7806");
}

TEST_F(WorkerTest, NonAsciiNameAndSymbolicLink) {
  const std::string Bytes = PatternBytes(20000);
  const std::string Path = Dir / "d\xC3\xA9j\xC3\xA0 vu.bin";
  WriteFileBytes(Path, Bytes);
  ASSERT_EQ(symlink(Path.c_str(), (Dir / "link").c_str()), 0);
  EXPECT_EQ(HashFile(Path, CodeTypeSHA1), OracleDigest(CodeTypeSHA1, Bytes));
  EXPECT_EQ(HashFile(Dir / "link", CodeTypeSHA1), OracleDigest(CodeTypeSHA1, Bytes));
}

// ---- cadence ----------------------------------------------------------------

TEST_F(WorkerTest, CadenceOfOneMebibyteThenNotice) {
  const std::string Path = Dir / "mib.bin";
  WriteFileBytes(Path, PatternBytes(1048576));
  std::vector<std::string> Order;  // worker reports and the owner's notice, in order
  std::mutex OrderLock;
  TRecordingOwner Owner;
  auto Worker = MakeWorker(Path, CodeTypeSHA1, [&](TCoderThread& W) {
    std::lock_guard Guard(OrderLock);
    Order.push_back("report " + std::to_string(W.Progress.Processed.load()));
  });
  Worker->SetOwnerWindow(&Owner);
  Owner.OnMessage = [&](const TRecordingOwner::TMessage& M) {
    std::lock_guard Guard(OrderLock);
    Order.push_back("message " + std::to_string(M.Type));
  };
  Worker->start();
  ASSERT_TRUE(Owner.RunUntil([&] { return Owner.CountOf(WM_CODER_DONE) == 1; }));
  EXPECT_EQ(Order, (std::vector<std::string>{"report 0", "report 16384", "report 835584", "report 1048576",
                                             "report 1048576", "message 1026"}));
  EXPECT_EQ(Log.Total, std::vector<int64_t>(5, 1048576));
  ASSERT_EQ(Owner.Messages.size(), 1u);
  EXPECT_EQ(Owner.Messages[0].WParam, Worker->JobNumber());
  EXPECT_EQ(Owner.Messages[0].LParam, 0);
  EXPECT_EQ(Worker->GetFirstResult().size(), 40u);
  EXPECT_TRUE(StopAndFreeThread(Worker));
}

TEST_F(WorkerTest, ChunkCountRunsOnAcrossFiles) {
  // 40 chunks, then 20: the report after chunk 51 falls in the second file.
  WriteFileBytes(Dir / "a", PatternBytes(40 * kChunk, 1));
  WriteFileBytes(Dir / "b", PatternBytes(20 * kChunk, 2));
  auto Worker = MakeWorker("", CodeTypeMD5);
  Worker->Files = {Dir / "a", Dir / "missing", Dir / "b"};
  Worker->start();
  ASSERT_TRUE(Ends(*Worker));
  EXPECT_EQ(Log.Values(), (std::vector<int64_t>{0, kChunk, 40 * kChunk, 40 * kChunk, 40 * kChunk, 40 * kChunk,
                                                51 * kChunk, 60 * kChunk, 60 * kChunk}));
  EXPECT_EQ(Worker->GetResults(),
            (TStringsArray{OracleDigest(CodeTypeMD5, PatternBytes(40 * kChunk, 1)), "FAILED",
                           OracleDigest(CodeTypeMD5, PatternBytes(20 * kChunk, 2))}));
  EXPECT_EQ(Worker->Progress.Total.load(), 60 * kChunk);
}

struct TSmallCase {
  const char* Name;
  size_t Size;
  TCodeType Type;
  std::vector<int64_t> Reports;
  int64_t Total;
};

TEST_F(WorkerTest, SmallFilesAndHashTypeNone) {
  const std::vector<TSmallCase> Cases = {
      // One read of 0 bytes, fed as the last buffer; Total raised to 1.
      {"empty", 0, CodeTypeSHA1, {0, 0, 0, 1}, 1},
      {"one chunk", 16384, CodeTypeSHA1, {0, 16384, 16384, 16384}, 16384},
      {"chunk and a byte", 16385, CodeTypeSHA1, {0, 16384, 16385, 16385}, 16385},
      // Opened, not read: Processed jumps to Total at the end.
      {"none", 50000, CodeTypeNone, {0, 0, 50000}, 50000},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Log.Processed.clear();
    const std::string Bytes = PatternBytes(Case.Size);
    const std::string Path = Dir / "small.bin";
    WriteFileBytes(Path, Bytes);
    auto Worker = MakeWorker(Path, Case.Type);
    Worker->start();
    ASSERT_TRUE(Ends(*Worker));
    EXPECT_EQ(Worker->GetFirstResult(), OracleDigest(Case.Type, Bytes));
    EXPECT_EQ(Log.Values(), Case.Reports);
    EXPECT_EQ(Worker->Progress.Total.load(), Case.Total);
    EXPECT_EQ(Worker->Progress.Processed.load(), Case.Total);
    EXPECT_EQ(Worker->Progress.FileName, "small.bin");
    EXPECT_EQ(Worker->GetFirstFailure(), "");
  }
}

TEST_F(WorkerTest, NoReportsWithoutHook) {
  const std::string Path = Dir / "x.bin";
  WriteFileBytes(Path, PatternBytes(100000));
  TCoderThread Worker;
  Worker.SetFile(Path, CodeTypeCRC32);
  Worker.start();
  ASSERT_TRUE(Ends(Worker));
  EXPECT_EQ(Worker.GetFirstResult(), OracleDigest(CodeTypeCRC32, PatternBytes(100000)));
  EXPECT_EQ(Worker.Progress.Processed.load(), 100000);
}

// ---- posting to the owner ------------------------------------------------------

TEST_F(WorkerTest, PostedReportsCoalesceAndPrecedeTheNotice) {
  const std::string Path = Dir / "big.bin";
  WriteFileBytes(Path, PatternBytes(200 * kChunk));
  TRecordingOwner Owner;
  auto Worker = std::make_unique<TCoderThread>();
  Worker->SetFile(Path, CodeTypeCRC32);
  Worker->SetOwnerWindow(&Owner);
  Worker->BindProgressToOwner();
  std::vector<int64_t> Seen;
  Owner.OnMessage = [&](const TRecordingOwner::TMessage& M) {
    if (M.Type != WM_CODER_PROGRESS) return;
    if (Worker->TakeProgressReport(M.WParam)) Seen.push_back(Worker->Progress.Processed.load());
  };
  Worker->start();
  // The UI thread handles nothing while the worker runs: its eight reports
  // stay one pending event.
  ASSERT_TRUE(Ends(*Worker));
  DeliverPostedEvents();
  ASSERT_EQ(Owner.Messages.size(), 2u);
  EXPECT_EQ(Owner.Messages[0].Type, WM_CODER_PROGRESS);
  EXPECT_EQ(Owner.Messages[1].Type, WM_CODER_DONE);
  EXPECT_EQ(Seen, std::vector<int64_t>{200 * kChunk});
}

TEST_F(WorkerTest, PostedReportsWhileHandledAsTheyCome) {
  const std::string Path = Dir / "big.bin";
  WriteFileBytes(Path, PatternBytes(400 * kChunk));
  TRecordingOwner Owner;
  auto Worker = std::make_unique<TCoderThread>();
  Worker->SetFile(Path, CodeTypeSHA1);
  Worker->SetOwnerWindow(&Owner);
  Worker->BindProgressToOwner();
  std::vector<int64_t> Seen;
  bool ReportAfterNotice = false;
  Owner.OnMessage = [&](const TRecordingOwner::TMessage& M) {
    if (M.Type == WM_CODER_PROGRESS) {
      ReportAfterNotice = ReportAfterNotice || Owner.CountOf(WM_CODER_DONE) > 0;
      if (Worker->TakeProgressReport(M.WParam)) Seen.push_back(Worker->Progress.Processed.load());
    }
  };
  Worker->start();
  ASSERT_TRUE(Owner.RunUntil([&] { return Owner.CountOf(WM_CODER_DONE) == 1; }));
  EXPECT_FALSE(ReportAfterNotice);
  ASSERT_FALSE(Seen.empty());
  EXPECT_LE(Seen.size(), 11u);  // never more events than reports
  ExpectNeverBackwards(Seen);
  EXPECT_EQ(Seen.back(), 400 * kChunk);  // the final figures come before the notice
  EXPECT_EQ(Worker->GetFirstResult(), OracleDigest(CodeTypeSHA1, PatternBytes(400 * kChunk)));
  EXPECT_TRUE(StopAndFreeThread(Worker));
}

TEST_F(WorkerTest, NoOwnerNoPosting) {
  const std::string Path = Dir / "x.bin";
  WriteFileBytes(Path, "abc");
  TRecordingOwner Bystander;
  auto Worker = MakeWorker(Path, CodeTypeMD5);
  EXPECT_FALSE(Worker->IsOwnerSet());
  Worker->BindProgressToOwner();
  Worker->start();
  ASSERT_TRUE(Ends(*Worker));
  DeliverPostedEvents();
  EXPECT_TRUE(Bystander.Messages.empty());
  EXPECT_EQ(Worker->GetFirstResult(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(WorkerTest, StaleNoticeNeverMatchesALaterWorker) {
  const std::string Path = Dir / "x.bin";
  WriteFileBytes(Path, PatternBytes(1000));
  TRecordingOwner Owner;
  std::unique_ptr<TCoderThread> Current;
  int Accepted = 0;
  int Dropped = 0;
  // The job cycle's rule: a notice counts only when it is the current worker's.
  Owner.OnMessage = [&](const TRecordingOwner::TMessage& M) {
    if (M.Type != WM_CODER_DONE) return;
    if (Current && M.WParam == Current->JobNumber()) {
      ++Accepted;
    } else {
      ++Dropped;
    }
  };
  Current = MakeWorker(Path, CodeTypeSHA1);
  Current->SetOwnerWindow(&Owner);
  Current->start();
  ASSERT_TRUE(Ends(*Current));  // the notice is posted, not yet handled
  const uint64_t First = Current->JobNumber();
  EXPECT_TRUE(StopAndFreeThread(Current));  // stopped right after the notice
  EXPECT_FALSE(Current);
  Current = MakeWorker(Path, CodeTypeSHA1);
  Current->SetOwnerWindow(&Owner);
  EXPECT_NE(Current->JobNumber(), First);
  Current->start();
  ASSERT_TRUE(Owner.RunUntil([&] { return Owner.CountOf(WM_CODER_DONE) == 2; }));
  EXPECT_EQ(Dropped, 1);
  EXPECT_EQ(Accepted, 1);
  EXPECT_EQ(Owner.Messages[0].WParam, First);
  EXPECT_TRUE(StopAndFreeThread(Current));
}

// ---- failures -----------------------------------------------------------------

TEST_F(WorkerTest, UnhashablePathsGiveFailedAndANotice) {
  ASSERT_EQ(mkfifo((Dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((Dir / "folder").c_str(), 0700), 0);
  ASSERT_EQ(symlink("nowhere", (Dir / "dangling").c_str()), 0);
  struct TCase {
    std::string Path;
    std::string Failure;  // the cause kept beside "FAILED"
  };
  const std::vector<TCase> Cases = {{Dir / "missing", "No such file or directory"},
                                    {Dir / "folder", "Is a directory"},
                                    {Dir / "fifo", "Not a regular file"},
                                    {"/dev/null", "Not a regular file"},
                                    {Dir / "dangling", "No such file or directory"},
                                    {"", "No such file or directory"}};
  for (const auto& [Path, Failure] : Cases) {
    for (TCodeType Type : {CodeTypeSHA1, CodeTypeNone}) {
      SCOPED_TRACE(Path + " type " + std::to_string(Type));
      Log.Processed.clear();
      TRecordingOwner Owner;
      auto Worker = MakeWorker(Path, Type);
      Worker->SetOwnerWindow(&Owner);
      Worker->start();
      ASSERT_TRUE(Owner.RunUntil([&] { return Owner.CountOf(WM_CODER_DONE) == 1; }));
      EXPECT_EQ(Worker->GetFirstResult(), "FAILED");
      EXPECT_EQ(Worker->GetFirstFailure(), Failure);
      // Before, after, final: nothing was read, so the final report stays at 0
      // (a failed file never shows the job as done).
      EXPECT_EQ(Log.Values(), (std::vector<int64_t>{0, 0, 0}));
      EXPECT_TRUE(StopAndFreeThread(Worker));
    }
  }
}

// The type is checked before the file is opened: a FIFO that a program waits
// to write into is never opened (that would let the writer through, and it
// would die of SIGPIPE once the worker closed it), neither by its own name nor
// through a symbolic link.
TEST_F(WorkerTest, FifoWithAWaitingWriterIsNeverOpened) {
  const std::string Fifo = Dir / "queued.bin";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  ASSERT_EQ(symlink(Fifo.c_str(), (Dir / "link").c_str()), 0);
  for (const std::string& Path : {Fifo, Dir / "link"}) {
    SCOPED_TRACE(Path);
    TWaitingFifoWriter Writer(Fifo);
    ASSERT_TRUE(Writer.IsWaiting());
    EXPECT_EQ(HashFile(Path, CodeTypeSHA1), "FAILED");
    EXPECT_FALSE(Writer.LetThrough());
  }
}

TEST_F(WorkerTest, LinksToDevicesAreRefused) {
  ASSERT_EQ(symlink("/dev/null", (Dir / "null").c_str()), 0);
  ASSERT_EQ(symlink("/dev/zero", (Dir / "zero").c_str()), 0);
  for (const char* Name : {"null", "zero"}) {
    SCOPED_TRACE(Name);
    auto Worker = MakeWorker(Dir / Name, CodeTypeMD5);
    Worker->start();
    ASSERT_TRUE(Ends(*Worker));
    EXPECT_EQ(Worker->GetFirstResult(), "FAILED");
    EXPECT_EQ(Worker->GetFirstFailure(), kNotARegularFile);
  }
}

TEST_F(WorkerTest, PermissionDeniedAtOpen) {
  // The folder may be entered by anyone, so the file's own mode refuses.
  ASSERT_EQ(chmod(Dir.Path().c_str(), 0755), 0);
  const std::string Path = Dir / "locked.bin";
  WriteFileBytes(Path, "secret");
  ASSERT_EQ(chmod(Path.c_str(), 0), 0);
  // Refused for its own mode, not for a folder above it closed to others.
  if (const std::optional<std::string> Why = UnreachableWhenUnprivileged(Dir.Path(), X_OK))
    GTEST_SKIP() << *Why;
  EXPECT_EQ(RunUnprivileged([&] { return HashFile(Path, CodeTypeSHA1); }), "FAILED");
}

// A file that another program keeps appending to in odd-sized pieces while
// it is hashed. No single version of it ever held the bytes read, so it fails
// as soon as the growth is seen, and the worker ends although the file never
// stops growing. (It used to be followed to an end and given a digest.)
TEST_F(WorkerTest, FileGrowingInOddPiecesFailsAtOnce) {
  const std::string Path = Dir / "growing.bin";
  for (int Round = 0; Round < 3; ++Round) {
    SCOPED_TRACE(Round);
    WriteFileBytes(Path, PatternBytes(4 * kChunk + 7, 3));
    std::atomic<bool> Done{false};
    std::mutex Lock;
    std::condition_variable Grew;
    size_t Pieces = 0;  // guarded by Lock
    std::thread Writer([&] {
      const int Fd = ::open(Path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      ASSERT_GE(Fd, 0);
      const std::string Piece = PatternBytes(3001, static_cast<uint32_t>(Round));
      for (size_t I = 0; !Done.load(); ++I) {
        const size_t Size = 1 + (I * 7919) % Piece.size();
        ASSERT_EQ(::write(Fd, Piece.data(), Size), static_cast<ssize_t>(Size));
        {
          std::lock_guard Guard(Lock);
          ++Pieces;
        }
        Grew.notify_all();
      }
      ::close(Fd);
    });
    // After the first chunk the file grows at least once more since it was
    // opened: the piece counted next may have been written before the open,
    // the one after it was not.
    auto Worker = MakeWorker(Path, CodeTypeSHA1, [&](TCoderThread& W) {
      if (W.Progress.Processed.load() != kChunk) return;
      std::unique_lock Guard(Lock);
      const size_t Seen = Pieces;
      Grew.wait(Guard, [&] { return Pieces >= Seen + 2; });
    });
    Worker->start();
    const bool Ended = Ends(*Worker);
    Done.store(true);
    Writer.join();
    ASSERT_TRUE(Ended);
    EXPECT_EQ(Worker->GetFirstResult(), "FAILED");
    EXPECT_EQ(Worker->GetFirstFailure(), kChangedWhileRead);
  }
}

// A file changed between two chunks: the hook after chunk 1 changes it on the
// worker thread, so the change is exactly placed. The file is asked again
// after each read of the read-ahead ring, so the change is seen at the latest
// with the first read made after it: the ring's reads ahead of the chunk in
// hand were made before it.
struct TChangeCase {
  const char* Name;
  std::function<void(const std::string& Path)> Change;
  bool Fails;  // else the digest of the file as it stands at the end
};

// Rewrites the first bytes of the file in place and puts its modification
// time back, as a writer that restores the time (touch -d, rsync -t) leaves
// it: size and modification time as before, only the status change time
// tells.
void RewriteKeepingTheTime(const std::string& Path) {
  struct stat Before {};
  ASSERT_EQ(::stat(Path.c_str(), &Before), 0);
  const int Fd = ::open(Path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(Fd, 0);
  ASSERT_EQ(::pwrite(Fd, "changed", 7, 0), 7);
  ::close(Fd);
  const struct timespec Times[2] = {Before.st_atim, Before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), Times, 0), 0);
  struct stat After {};
  ASSERT_EQ(::stat(Path.c_str(), &After), 0);
  ASSERT_EQ(After.st_size, Before.st_size);
  ASSERT_EQ(After.st_mtim.tv_sec, Before.st_mtim.tv_sec);
  ASSERT_EQ(After.st_mtim.tv_nsec, Before.st_mtim.tv_nsec);
}

TEST_F(WorkerTest, FileChangedWhileHashed) {
  // Larger than the ring, so that reads remain to be made after the change.
  const size_t Size = 2 * TCoderThread::kReadSlots * TCoderThread::kReadSlotSize;
  static_assert(2 * TCoderThread::kReadSlots * TCoderThread::kReadSlotSize > 2 * kChunk);
  const std::vector<TChangeCase> Cases = {
      {"truncated to 0", [](const std::string& P) { ASSERT_EQ(truncate(P.c_str(), 0), 0); }, true},
      {"truncated to chunk 1", [](const std::string& P) { ASSERT_EQ(truncate(P.c_str(), kChunk), 0); }, true},
      {"truncated mid chunk", [](const std::string& P) { ASSERT_EQ(truncate(P.c_str(), 20000), 0); }, true},
      {"truncated to 3 chunks", [](const std::string& P) { ASSERT_EQ(truncate(P.c_str(), 3 * kChunk), 0); },
       true},
      // The open file still holds its content, but its status change time
      // moved, and a change of that time cannot be told from a write whose
      // writer put the modification time back.
      {"deleted", [](const std::string& P) { ASSERT_EQ(unlink(P.c_str()), 0); }, true},
      {"made unreadable", [](const std::string& P) { ASSERT_EQ(chmod(P.c_str(), 0), 0); }, true},
      {"rewritten in place, its time put back", RewriteKeepingTheTime, true},
      // Growing used to be followed to the new end; any change of the size
      // or the modification time now fails the file.
      {"grown",
       [](const std::string& P) {
         FILE* F = std::fopen(P.c_str(), "ab");
         ASSERT_NE(F, nullptr);
         const std::string More = PatternBytes(kChunk + 5, 9);
         std::fwrite(More.data(), 1, More.size(), F);
         std::fclose(F);
       },
       true},
      {"rewritten in place",
       [](const std::string& P) {
         const int Fd = ::open(P.c_str(), O_WRONLY | O_CLOEXEC);
         ASSERT_GE(Fd, 0);
         ASSERT_EQ(::pwrite(Fd, "changed", 7, 0), 7);  // bytes already read
         ::close(Fd);
       },
       true},
      {"time set back by a second",
       [](const std::string& P) {
         const struct timespec Times[2] = {{0, UTIME_OMIT}, {999999999, 0}};
         ASSERT_EQ(utimensat(AT_FDCWD, P.c_str(), Times, 0), 0);
       },
       true},
      {"time moved by a nanosecond",
       [](const std::string& P) {
         const struct timespec Times[2] = {{0, UTIME_OMIT}, {1000000000, 1}};
         ASSERT_EQ(utimensat(AT_FDCWD, P.c_str(), Times, 0), 0);
       },
       true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Path = Dir / (std::string("changing ") + Case.Name);
    WriteFileBytes(Path, PatternBytes(Size));
    MakeOld(Path);
    const std::string Original = PatternBytes(Size);
    TRecordingOwner Owner;
    auto Worker = MakeWorker(Path, CodeTypeSHA1, [&](TCoderThread& W) {
      if (W.Progress.Processed.load() == kChunk) Case.Change(Path);
    });
    Worker->SetOwnerWindow(&Owner);
    Worker->start();
    ASSERT_TRUE(Owner.RunUntil([&] { return Owner.CountOf(WM_CODER_DONE) == 1; }));
    const std::string Result = Worker->GetFirstResult();
    if (Case.Fails) {
      EXPECT_EQ(Result, "FAILED");
      EXPECT_EQ(Worker->GetFirstFailure(), kChangedWhileRead);
      // Failed with the first read after the change, not after reading to the
      // end; the report after the file and the final one show the position
      // reached, not the whole size.
      std::lock_guard Guard(Log.Lock);
      ASSERT_GE(Log.Processed.size(), 3u);
      const int64_t Reached = Log.Processed[Log.Processed.size() - 2];  // the report after the file
      EXPECT_LE(Reached, static_cast<int64_t>(TCoderThread::kReadSlots * TCoderThread::kReadSlotSize));
      EXPECT_EQ(Log.Processed.back(), Reached);
      EXPECT_EQ(Worker->Progress.Processed.load(), Reached);
      EXPECT_EQ(Worker->Progress.Total.load(), static_cast<int64_t>(Size));
    } else {
      EXPECT_EQ(Result, OracleDigest(CodeTypeSHA1, Original));
      EXPECT_EQ(Worker->GetFirstFailure(), "");
    }
    ExpectNeverBackwards(Log.Values());
    {
      std::lock_guard Guard(Log.Lock);
      for (size_t I = 0; I < Log.Processed.size(); ++I) EXPECT_LE(Log.Processed[I], Log.Total[I]);
      Log.Processed.clear();
      Log.Total.clear();
    }
    EXPECT_TRUE(StopAndFreeThread(Worker));
  }
}

// A change made after the last chunk was read and hashed, before the digest
// is given: the file is asked once more after its last read, so no digest is
// shown for a file that no longer holds the bytes hashed.
TEST_F(WorkerTest, ChangeAfterTheLastChunkStillFails) {
  // 51 chunks: the report after chunk 51 is the last chunk's.
  const int64_t Size = 51 * kChunk;
  const std::vector<TChangeCase> Cases = {
      {"rewritten in place, its time put back", RewriteKeepingTheTime, true},
      {"grown", [](const std::string& P) { ASSERT_EQ(truncate(P.c_str(), 52 * kChunk), 0); }, true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Path = Dir / "last.bin";
    WriteFileBytes(Path, PatternBytes(Size));
    MakeOld(Path);
    bool Changed = false;  // worker thread only
    auto Worker = MakeWorker(Path, CodeTypeSHA1, [&](TCoderThread& W) {
      if (!Changed && W.Progress.Processed.load() == Size) {
        Changed = true;
        Case.Change(Path);
      }
    });
    Worker->start();
    ASSERT_TRUE(Ends(*Worker));
    EXPECT_TRUE(Changed);
    EXPECT_EQ(Worker->GetFirstResult(), "FAILED");
    EXPECT_EQ(Worker->GetFirstFailure(), kChangedWhileRead);
  }
}

// ---- large files read on two threads in turns ------------------------------------

// The digest of a file by a program of the xxHash authors (xxhsum -H1/-H2/-H3),
// empty when it is not installed.
std::string XxhsumDigest(const std::string& Variant, const std::string& Path) {
  if (::access("/usr/bin/xxhsum", X_OK) != 0) return std::string();
  const std::string Command = "/usr/bin/xxhsum " + Variant + " '" + Path + "'";
  FILE* Pipe = ::popen(Command.c_str(), "r");
  if (Pipe == nullptr) return std::string();
  char Line[512] = {};
  const bool Got = std::fgets(Line, sizeof Line, Pipe) != nullptr;
  ::pclose(Pipe);
  if (!Got) return std::string();
  std::string Text(Line);
  // "HEX  NAME" or, tagged, "XXH3 (NAME) = HEX".
  const size_t Equals = Text.rfind(" = ");
  if (Equals != std::string::npos) return Text.substr(Equals + 3, Text.find('\n') - Equals - 3);
  return Text.substr(0, Text.find(' '));
}

TEST_F(WorkerTest, LargeFilesReadInTurnsMatchTheirOracles) {
  // From 4 MiB on, CRC32, the xxHash family and BLAKE3 are read on two
  // threads in 1 MiB slots: a file ending at a slot's end, just past one,
  // and inside one after a run of them.
  constexpr size_t MiB = 1024 * 1024;
  for (const size_t Size : {4 * MiB, 4 * MiB + 1, 9 * MiB + 777}) {
    SCOPED_TRACE(Size);
    const std::string Bytes = PatternBytes(Size, static_cast<uint32_t>(Size));
    const std::string Path = Dir / "big.bin";
    WriteFileBytes(Path, Bytes);
    // Progress as the one-thread loop gives it: never backwards, the whole
    // size at the end.
    auto Hash = [&](TCodeType Type) {
      const std::string Result = HashFile(Path, Type);
      ExpectNeverBackwards(Log.Values());
      EXPECT_EQ(Log.Values().back(), static_cast<int64_t>(Size)) << Type;
      std::lock_guard Guard(Log.Lock);
      Log.Processed.clear();
      Log.Total.clear();
      return Result;
    };
    EXPECT_EQ(Hash(CodeTypeCRC32), OracleDigest(CodeTypeCRC32, Bytes));
    EXPECT_EQ(Hash(CodeTypeBLAKE3), blake3_reference::Digest(Bytes));
    const std::string Xxh3 = XxhsumDigest("-H3", Path);
    if (Xxh3.empty()) continue;  // xxhsum is not installed
    EXPECT_EQ(Hash(CodeTypeXXH3), Xxh3);
    EXPECT_EQ(Hash(CodeTypeXXH128), XxhsumDigest("-H2", Path));
    EXPECT_EQ(Hash(CodeTypeXXH64), XxhsumDigest("-H1", Path));
  }
}

TEST_F(WorkerTest, FileChangedWhileReadInTurnsFails) {
  const int64_t Size = 12 * 1024 * 1024;
  const std::vector<TChangeCase> Cases = {
      {"truncated", [](const std::string& P) { ASSERT_EQ(truncate(P.c_str(), 3 * kChunk), 0); }, true},
      {"grown", [](const std::string& P) { ASSERT_EQ(truncate(P.c_str(), 13 * 1024 * 1024), 0); }, true},
      {"rewritten in place, its time put back", RewriteKeepingTheTime, true},
  };
  for (const TCodeType Type : {CodeTypeXXH3, CodeTypeBLAKE3}) {
    for (const auto& Case : Cases) {
      SCOPED_TRACE(testing::Message() << Case.Name << ", type " << Type);
      const std::string Path = Dir / "turns.bin";
      WriteFileBytes(Path, PatternBytes(static_cast<size_t>(Size)));
      MakeOld(Path);
      bool Changed = false;  // worker thread only
      auto Worker = MakeWorker(Path, Type, [&](TCoderThread& W) {
        if (!Changed && W.Progress.Processed.load() >= kChunk) {
          Changed = true;
          Case.Change(Path);
        }
      });
      Worker->start();
      ASSERT_TRUE(Ends(*Worker));
      EXPECT_EQ(Worker->GetFirstResult(), "FAILED");
      EXPECT_EQ(Worker->GetFirstFailure(), kChangedWhileRead);
      EXPECT_LT(Worker->Progress.Processed.load(), Size);
      ExpectNeverBackwards(Log.Values());
      EXPECT_TRUE(StopAndFreeThread(Worker));
      std::lock_guard Guard(Log.Lock);
      Log.Processed.clear();
      Log.Total.clear();
    }
  }
}

TEST_F(WorkerTest, PauseAndStopHoldAFileReadInTurns) {
  const std::string Bytes = PatternBytes(8 * 1024 * 1024);
  const std::string Path = Dir / "turns.bin";
  WriteFileBytes(Path, Bytes);
  auto Worker = MakeWorker(Path, CodeTypeBLAKE3, [](TCoderThread& W) {
    if (W.Progress.Processed.load() == kChunk) W.Pause();
  });
  Worker->start();
  ASSERT_TRUE(Worker->WaitUntilHeld(30s));
  const int64_t Held = Worker->Progress.Processed.load();
  EXPECT_LT(Held, static_cast<int64_t>(Bytes.size()));
  EXPECT_EQ(Worker->GetFirstResult(), "");
  Worker->Resume();
  ASSERT_TRUE(Ends(*Worker));
  EXPECT_EQ(Worker->GetFirstResult(), blake3_reference::Digest(Bytes));
  ExpectNeverBackwards(Log.Values());

  auto Stopped = MakeWorker(Path, CodeTypeXXH3, [](TCoderThread& W) {
    if (W.Progress.Processed.load() == kChunk) W.RequestStop();
  });
  Stopped->start();
  ASSERT_TRUE(Ends(*Stopped));
  EXPECT_EQ(Stopped->GetResults(), TStringsArray{""});
  EXPECT_TRUE(StopAndFreeThread(Stopped));
}

// ---- pause and stop -------------------------------------------------------------

TEST_F(WorkerTest, PauseHoldsBetweenChunksAndResumeFinishes) {
  const std::string Bytes = PatternBytes(80 * kChunk);
  const std::string Path = Dir / "p.bin";
  WriteFileBytes(Path, Bytes);
  auto Worker = MakeWorker(Path, CodeTypeMD5, [](TCoderThread& W) {
    if (W.Progress.Processed.load() == kChunk) W.Pause();
  });
  Worker->start();
  ASSERT_TRUE(Worker->WaitUntilHeld(30s));
  EXPECT_TRUE(Worker->IsPaused());
  EXPECT_EQ(Worker->Progress.Processed.load(), kChunk);  // held before its next read
  EXPECT_EQ(Worker->Progress.FileName, "p.bin");
  EXPECT_EQ(Worker->GetFirstResult(), "");
  Worker->Pause();  // a second pause changes nothing
  Worker->Resume();
  ASSERT_TRUE(Ends(*Worker));
  EXPECT_FALSE(Worker->IsHeld());
  EXPECT_EQ(Worker->GetFirstResult(), OracleDigest(CodeTypeMD5, Bytes));
  ExpectNeverBackwards(Log.Values());
}

TEST_F(WorkerTest, StopWhilePausedReadsNothingMoreAndPostsNothing) {
  const std::string Path = Dir / "p.bin";
  WriteFileBytes(Path, PatternBytes(80 * kChunk));
  TRecordingOwner Owner;
  // Reports are both recorded and posted, as the job cycle binds them.
  auto Worker = std::make_unique<TCoderThread>();
  Worker->SetFile(Path, CodeTypeSHA1);
  Worker->SetOwnerWindow(&Owner);
  Worker->BindProgressToOwner();
  Worker->OnProgress = [this, W = Worker.get(), Post = Worker->OnProgress] {
    Log.Add(*W);
    if (W->Progress.Processed.load() == kChunk) W->Pause();
    Post();
  };
  Worker->start();
  ASSERT_TRUE(Worker->WaitUntilHeld(30s));
  EXPECT_TRUE(StopAndFreeThread(Worker));
  EXPECT_FALSE(Worker);
  DeliverPostedEvents();
  EXPECT_EQ(Owner.CountOf(WM_CODER_DONE), 0u);
  // before the file, after chunk 1, after the file; no chunk read after the
  // hold and no final report.
  EXPECT_EQ(Log.Values(), (std::vector<int64_t>{0, kChunk, kChunk}));
}

TEST_F(WorkerTest, StopDuringAFileLeavesItsResultEmpty) {
  const std::string Path = Dir / "s.bin";
  WriteFileBytes(Path, PatternBytes(80 * kChunk));
  TRecordingOwner Owner;
  auto Worker = MakeWorker(Path, CodeTypeSHA1, [](TCoderThread& W) {
    if (W.Progress.Processed.load() == kChunk) W.RequestStop();
  });
  Worker->SetOwnerWindow(&Owner);
  Worker->start();
  ASSERT_TRUE(Ends(*Worker));
  EXPECT_EQ(Worker->GetResults(), TStringsArray{""});
  EXPECT_EQ(Log.Values(), (std::vector<int64_t>{0, kChunk, kChunk}));
  EXPECT_TRUE(StopAndFreeThread(Worker));
  DeliverPostedEvents();
  EXPECT_TRUE(Owner.Messages.empty());
}

TEST_F(WorkerTest, StopFromTheUiThreadAtAnyMoment) {
  // Not placed: the stop lands wherever the worker is, possibly after its
  // end. It never hangs, and a notice comes only from a worker that reached
  // its final report before the stop.
  const std::string Path = Dir / "r.bin";
  WriteFileBytes(Path, PatternBytes(300 * kChunk));
  TRecordingOwner Owner;
  std::mutex Lock;
  std::map<uint64_t, int64_t> LastReport;  // job number -> Processed at its last report
  for (int Round = 0; Round < 20; ++Round) {
    auto Worker = std::make_unique<TCoderThread>();
    Worker->SetFile(Path, CodeTypeSHA1);
    Worker->SetOwnerWindow(&Owner);
    Worker->BindProgressToOwner();
    Worker->OnProgress = [&, W = Worker.get(), Post = Worker->OnProgress] {
      {
        std::lock_guard Guard(Lock);
        LastReport[W->JobNumber()] = W->Progress.Processed.load();
      }
      Post();
    };
    Worker->start();
    if (Round % 2) Worker->Pause();
    EXPECT_TRUE(StopAndFreeThread(Worker));
  }
  DeliverPostedEvents();
  std::lock_guard Guard(Lock);
  for (const auto& Message : Owner.Messages) {
    if (Message.Type == WM_CODER_DONE) {
      EXPECT_EQ(LastReport[Message.WParam], 300 * kChunk);
    }
  }
}

TEST_F(WorkerTest, StopAndFreeThreadOnEmptyReference) {
  std::unique_ptr<TCoderThread> Worker;
  EXPECT_FALSE(StopAndFreeThread(Worker));
  EXPECT_FALSE(Worker);
}

// ---- a thread that cannot be created -----------------------------------------------

// The job ends at once as "FAILED", with the final report and the notice the
// owner finishes every job with, so that nothing waits for a thread that
// will never run.
TEST_F(WorkerTest, ThreadThatCannotBeCreatedEndsTheJobAsFailed) {
  const std::string Bytes = PatternBytes(5000);
  const std::string Path = Dir / "x.bin";
  WriteFileBytes(Path, Bytes);
  TRecordingOwner Owner;
  auto Worker = MakeWorker(Path, CodeTypeSHA1);
  Worker->SetOwnerWindow(&Owner);
  RefuseNextThreadStartsForTests(1);
  EXPECT_FALSE(Worker->Start());
  EXPECT_FALSE(Worker->isRunning());
  EXPECT_EQ(Worker->GetFirstResult(), "FAILED");
  EXPECT_EQ(Worker->GetFirstFailure(), kThreadNotCreated);
  EXPECT_EQ(Log.Values(), std::vector<int64_t>{0});  // the final report only: nothing was read
  EXPECT_EQ(Worker->Progress.Total.load(), 5000);
  EXPECT_EQ(Worker->Progress.FileName, "x.bin");
  EXPECT_FALSE(Worker->WaitUntilHeld(60s));  // nothing to wait for
  ASSERT_TRUE(Owner.RunUntil([&] { return Owner.CountOf(WM_CODER_DONE) == 1; }));
  EXPECT_EQ(Owner.Messages.back().WParam, Worker->JobNumber());
  EXPECT_TRUE(StopAndFreeThread(Worker));

  // The refusal is used up: the next worker runs.
  auto Next = MakeWorker(Path, CodeTypeSHA1);
  EXPECT_TRUE(Next->Start());
  ASSERT_TRUE(Ends(*Next));
  EXPECT_EQ(Next->GetFirstResult(), OracleDigest(CodeTypeSHA1, Bytes));
  EXPECT_EQ(Next->GetFirstFailure(), "");
}

// The real refusal: with the per-user process limit reached, the system
// cannot create the thread. The limit does not bind root, so a child process
// gives up root's privileges first.
TEST_F(WorkerTest, ProcessLimitReachedFailsTheJob) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "ThreadSanitizer cannot start threads in a child forked from threads";
#else
  const std::string Path = Dir / "x.bin";
  WriteFileBytes(Path, "abc");
  ASSERT_EQ(chmod(Dir.Path().c_str(), 0755), 0);
  const pid_t Child = fork();
  if (Child == 0) {
    if (!DropRootPrivileges()) _exit(10);
    const struct rlimit NoMoreProcesses = {0, 0};
    if (setrlimit(RLIMIT_NPROC, &NoMoreProcesses) != 0) _exit(11);
    TCoderThread Worker;
    Worker.SetFile(Path, CodeTypeSHA1);
    if (Worker.Start()) _exit(12);
    Worker.WaitForEnd();
    if (Worker.GetFirstResult() != "FAILED") _exit(13);
    if (Worker.GetFirstFailure() != kThreadNotCreated) _exit(14);
    _exit(0);
  }
  ASSERT_GT(Child, 0);
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status)) << "status " << Status;
  EXPECT_EQ(WEXITSTATUS(Status), 0);  // 12: the thread started after all
#endif
}

TEST_F(WorkerTest, BeforeExecuteTheFirstResultIsEmpty) {
  auto Worker = std::make_unique<TCoderThread>();
  EXPECT_EQ(Worker->GetFirstResult(), "");
  Worker->SetFile(Dir / "never-run", CodeTypeSHA1);
  EXPECT_EQ(Worker->GetFirstResult(), "");
  EXPECT_EQ(Worker->Files, TStringsArray{Dir / "never-run"});
  EXPECT_EQ(Worker->HashType, CodeTypeSHA1);
  EXPECT_TRUE(StopAndFreeThread(Worker));  // never started: freed all the same
}

TEST_F(WorkerTest, JobNumbersAreUniqueAndNeverZero) {
  TCoderThread A;
  TCoderThread B;
  EXPECT_NE(A.JobNumber(), 0u);
  EXPECT_NE(A.JobNumber(), B.JobNumber());
  // A progress event of one worker is never taken by another.
  const TPostedMessageEvent OfA(WM_CODER_PROGRESS, A.JobNumber(), 0);
  EXPECT_FALSE(B.TakeProgressReport(OfA));
  EXPECT_TRUE(A.TakeProgressReport(OfA));
  EXPECT_EQ(OfA.type(), CoderProgressEventType());
  EXPECT_EQ(static_cast<int>(CoderDoneEventType()), 1026);
}

// ---- priority --------------------------------------------------------------------

TEST_F(WorkerTest, AppliesThePriorityCapturedAtConstruction) {
  const std::string Path = Dir / "x.bin";
  WriteFileBytes(Path, "x");
  const std::string Saved = Settings.ThreadPriority;
  struct TCase {
    const char* Name;
    int Level;
  };
  for (const TCase& Case : {TCase{"Lower", 2}, TCase{"Idle", 0}, TCase{"no such level", 3}}) {
    SCOPED_TRACE(Case.Name);
    Settings.ThreadPriority = Case.Name;
    auto Worker = std::make_unique<TCoderThread>();
    Settings.ThreadPriority = Saved;  // read at construction, not later
    EXPECT_EQ(Worker->PriorityLevel(), Case.Level);
    Worker->SetFile(Path, CodeTypeNone);
    int Nice = 0;
    int Policy = -1;
    Worker->OnProgress = [&] {
      errno = 0;
      Nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
      Policy = sched_getscheduler(0);
    };
    Worker->start();
    ASSERT_TRUE(Ends(*Worker));
    const int Base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    if (Case.Level == 0) {
      EXPECT_EQ(Policy, SCHED_IDLE);
    } else {
      EXPECT_EQ(Policy, SCHED_OTHER);
      EXPECT_EQ(Nice, std::min(19, Base + (Case.Level == 2 ? 5 : 0)));
    }
  }
}

}  // namespace
