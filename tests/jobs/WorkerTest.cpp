// The file hashing worker: digests against independent libraries, the
// progress cadence, posting to the owner, failures, files that change while
// they are read, pause, stop and priority.
#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <atomic>
#include <cerrno>
#include <thread>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "JobTestSupport.h"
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

  TTempDir Dir;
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
  const std::string Path = Dir.File("data.bin");
  WriteFileBytes(Path, Bytes);
  const std::string Result = HashFile(Path, Type);
  EXPECT_EQ(Result, OracleDigest(Type, Bytes));
  for (char C : Result) EXPECT_FALSE(C >= 'A' && C <= 'F') << "upper case in " << Result;
  ExpectNeverBackwards(Log.Values());
}

std::vector<TDigestCase> DigestCases() {
  std::vector<TDigestCase> Cases;
  for (size_t Size : std::initializer_list<size_t>{0, 1, 63, 64, 65, 16383, 16384, 16385, 32768, 100000,
                                                   1048576 + 7})
    for (TCodeType Type : {CodeTypeMD5, CodeTypeSHA1, CodeTypeCRC32, CodeTypeELF}) Cases.push_back({Size, Type});
  return Cases;
}

INSTANTIATE_TEST_SUITE_P(SizesAndTypes, WorkerDigestTest, ::testing::ValuesIn(DigestCases()),
                         [](const auto& Info) {
                           return "size" + std::to_string(Info.param.Size) + "_type" +
                                  std::to_string(Info.param.Type);
                         });

TEST_F(WorkerTest, Crc32InDisplayOrderAndElfAsStored) {
  const std::string Path = Dir.File("check.txt");
  WriteFileBytes(Path, "123456789");
  EXPECT_EQ(HashFile(Path, CodeTypeCRC32), "cbf43926");
  EXPECT_EQ(HashFile(Path, CodeTypeELF), "e9ae7806");
}

TEST_F(WorkerTest, NonAsciiNameAndSymbolicLink) {
  const std::string Bytes = PatternBytes(20000);
  const std::string Path = Dir.File("d\xC3\xA9j\xC3\xA0 vu.bin");
  WriteFileBytes(Path, Bytes);
  ASSERT_EQ(symlink(Path.c_str(), Dir.File("link").c_str()), 0);
  EXPECT_EQ(HashFile(Path, CodeTypeSHA1), OracleDigest(CodeTypeSHA1, Bytes));
  EXPECT_EQ(HashFile(Dir.File("link"), CodeTypeSHA1), OracleDigest(CodeTypeSHA1, Bytes));
}

// ---- cadence ----------------------------------------------------------------

TEST_F(WorkerTest, CadenceOfOneMebibyteThenNotice) {
  const std::string Path = Dir.File("mib.bin");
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
  EXPECT_EQ(Order, (std::vector<std::string>{"report 0", "report 16384", "report 835584",
                                             "report 1048576", "report 1048576", "message 1026"}));
  EXPECT_EQ(Log.Total, std::vector<int64_t>(5, 1048576));
  ASSERT_EQ(Owner.Messages.size(), 1u);
  EXPECT_EQ(Owner.Messages[0].WParam, Worker->JobNumber());
  EXPECT_EQ(Owner.Messages[0].LParam, 0);
  EXPECT_EQ(Worker->GetFirstResult().size(), 40u);
  EXPECT_TRUE(StopAndFreeThread(Worker));
}

TEST_F(WorkerTest, ChunkCountRunsOnAcrossFiles) {
  // 40 chunks, then 20: the report after chunk 51 falls in the second file.
  WriteFileBytes(Dir.File("a"), PatternBytes(40 * kChunk, 1));
  WriteFileBytes(Dir.File("b"), PatternBytes(20 * kChunk, 2));
  auto Worker = MakeWorker("", CodeTypeMD5);
  Worker->Files = {Dir.File("a"), Dir.File("missing"), Dir.File("b")};
  Worker->start();
  ASSERT_TRUE(Ends(*Worker));
  EXPECT_EQ(Log.Values(), (std::vector<int64_t>{0, kChunk, 40 * kChunk, 40 * kChunk, 40 * kChunk,
                                                40 * kChunk, 51 * kChunk, 60 * kChunk, 60 * kChunk}));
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
    const std::string Path = Dir.File("small.bin");
    WriteFileBytes(Path, Bytes);
    auto Worker = MakeWorker(Path, Case.Type);
    Worker->start();
    ASSERT_TRUE(Ends(*Worker));
    EXPECT_EQ(Worker->GetFirstResult(), OracleDigest(Case.Type, Bytes));
    EXPECT_EQ(Log.Values(), Case.Reports);
    EXPECT_EQ(Worker->Progress.Total.load(), Case.Total);
    EXPECT_EQ(Worker->Progress.Processed.load(), Case.Total);
    EXPECT_EQ(Worker->Progress.FileName, "small.bin");
  }
}

TEST_F(WorkerTest, NoReportsWithoutHook) {
  const std::string Path = Dir.File("x.bin");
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
  const std::string Path = Dir.File("big.bin");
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
  const std::string Path = Dir.File("big.bin");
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
  const std::string Path = Dir.File("x.bin");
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
  const std::string Path = Dir.File("x.bin");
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
  ASSERT_EQ(mkfifo(Dir.File("fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(Dir.File("folder").c_str(), 0700), 0);
  ASSERT_EQ(symlink("nowhere", Dir.File("dangling").c_str()), 0);
  const std::vector<std::string> Paths = {Dir.File("missing"), Dir.File("folder"), Dir.File("fifo"),
                                          "/dev/null", Dir.File("dangling"), ""};
  for (const auto& Path : Paths) {
    for (TCodeType Type : {CodeTypeSHA1, CodeTypeNone}) {
      SCOPED_TRACE(Path + " type " + std::to_string(Type));
      Log.Processed.clear();
      TRecordingOwner Owner;
      auto Worker = MakeWorker(Path, Type);
      Worker->SetOwnerWindow(&Owner);
      Worker->start();
      ASSERT_TRUE(Owner.RunUntil([&] { return Owner.CountOf(WM_CODER_DONE) == 1; }));
      EXPECT_EQ(Worker->GetFirstResult(), "FAILED");
      EXPECT_EQ(Log.Values(), (std::vector<int64_t>{0, 0, 1}));  // before, after, final
      EXPECT_TRUE(StopAndFreeThread(Worker));
    }
  }
}

// Body's text as an unprivileged user gets it: permissions do not stop root,
// so root runs Body in a child process that has given up its privileges (to
// "nobody") and hands the text back through a pipe. Nothing when the child
// fails.
std::optional<std::string> RunUnprivileged(const std::function<std::string()>& Body) {
  if (geteuid() != 0) return Body();
  int Pipe[2];
  if (pipe(Pipe) != 0) return std::nullopt;
  const pid_t Child = fork();
  if (Child < 0) return std::nullopt;
  if (Child == 0) {
    close(Pipe[0]);
    const uid_t Nobody = 65534;
    if (setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(2);
    const std::string Out = Body();
    const ssize_t Written = write(Pipe[1], Out.data(), Out.size());
    _exit(Written == static_cast<ssize_t>(Out.size()) ? 0 : 3);
  }
  close(Pipe[1]);
  std::string In;
  char Buffer[4096];
  for (ssize_t Got; (Got = read(Pipe[0], Buffer, sizeof Buffer)) > 0;) In.append(Buffer, static_cast<size_t>(Got));
  close(Pipe[0]);
  int Status = 0;
  while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) return std::nullopt;
  return In;
}

TEST_F(WorkerTest, PermissionDeniedAtOpen) {
  // The folder may be entered by anyone, so the file's own mode refuses.
  ASSERT_EQ(chmod(Dir.Path().c_str(), 0755), 0);
  const std::string Path = Dir.File("locked.bin");
  WriteFileBytes(Path, "secret");
  ASSERT_EQ(chmod(Path.c_str(), 0), 0);
  EXPECT_EQ(RunUnprivileged([&] { return HashFile(Path, CodeTypeSHA1); }), "FAILED");
}

// A file that another program keeps appending to in odd-sized pieces: reads
// meet its end in the middle of a chunk while it grows. The worker follows it
// and hashes exactly the bytes it counted, never failing on a partial chunk.
TEST_F(WorkerTest, FileGrowingInOddPiecesIsFollowed) {
  const std::string Path = Dir.File("growing.bin");
  for (int Round = 0; Round < 3; ++Round) {
    SCOPED_TRACE(Round);
    WriteFileBytes(Path, PatternBytes(4 * kChunk + 7, 3));
    std::atomic<bool> Done{false};
    std::thread Writer([&] {
      const int Fd = ::open(Path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      ASSERT_GE(Fd, 0);
      const std::string Piece = PatternBytes(3001, static_cast<uint32_t>(Round));
      for (size_t I = 0; I < 3000 && !Done.load(); ++I) {
        const size_t Size = 1 + (I * 7919) % Piece.size();
        ASSERT_EQ(::write(Fd, Piece.data(), Size), static_cast<ssize_t>(Size));
      }
      ::close(Fd);
    });
    auto Worker = MakeWorker(Path, CodeTypeSHA1);
    Worker->start();
    const bool Ended = Ends(*Worker);
    Done.store(true);
    Writer.join();
    ASSERT_TRUE(Ended);
    const int64_t Hashed = Worker->Progress.Total.load();
    const std::string Now = ReadFileBytes(Path);
    ASSERT_LE(Hashed, static_cast<int64_t>(Now.size()));
    EXPECT_EQ(Worker->GetFirstResult(), OracleDigest(CodeTypeSHA1, Now.substr(0, static_cast<size_t>(Hashed))));
  }
}

// A file changed between two chunks: the hook after chunk 1 changes it on the
// worker thread, so the change is exactly placed.
struct TChangeCase {
  const char* Name;
  std::function<void(const std::string& Path)> Change;
  bool Fails;  // else the digest of the file as it stands at the end
};

TEST_F(WorkerTest, FileChangedWhileHashed) {
  const size_t Size = 64 * kChunk;
  const std::vector<TChangeCase> Cases = {
      {"truncated to 0", [](const std::string& P) { ASSERT_EQ(truncate(P.c_str(), 0), 0); }, true},
      {"truncated to chunk 1", [](const std::string& P) { ASSERT_EQ(truncate(P.c_str(), kChunk), 0); }, true},
      {"truncated mid chunk", [](const std::string& P) { ASSERT_EQ(truncate(P.c_str(), 20000), 0); }, true},
      {"truncated to 3 chunks", [](const std::string& P) { ASSERT_EQ(truncate(P.c_str(), 3 * kChunk), 0); },
       true},
      // The open file still holds its content.
      {"deleted", [](const std::string& P) { ASSERT_EQ(unlink(P.c_str()), 0); }, false},
      {"made unreadable", [](const std::string& P) { ASSERT_EQ(chmod(P.c_str(), 0), 0); }, false},
      {"grown", [](const std::string& P) {
         FILE* F = std::fopen(P.c_str(), "ab");
         ASSERT_NE(F, nullptr);
         const std::string More = PatternBytes(kChunk + 5, 9);
         std::fwrite(More.data(), 1, More.size(), F);
         std::fclose(F);
       },
       false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Path = Dir.File(std::string("changing ") + Case.Name);
    WriteFileBytes(Path, PatternBytes(Size));
    const std::string Original = PatternBytes(Size);
    const std::string Grown = Original + PatternBytes(kChunk + 5, 9);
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
    } else {
      EXPECT_EQ(Result, OracleDigest(CodeTypeSHA1, std::string(Case.Name) == "grown" ? Grown : Original));
    }
    ExpectNeverBackwards(Log.Values());
    {
      std::lock_guard Guard(Log.Lock);
      for (size_t I = 0; I < Log.Processed.size(); ++I) EXPECT_LE(Log.Processed[I], Log.Total[I]);
      Log.Processed.clear();
      Log.Total.clear();
    }
    if (std::string(Case.Name) == "grown") {
      EXPECT_EQ(Worker->Progress.Total.load(), static_cast<int64_t>(Grown.size()));
    }
    EXPECT_TRUE(StopAndFreeThread(Worker));
  }
}

// ---- pause and stop -------------------------------------------------------------

TEST_F(WorkerTest, PauseHoldsBetweenChunksAndResumeFinishes) {
  const std::string Bytes = PatternBytes(80 * kChunk);
  const std::string Path = Dir.File("p.bin");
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
  const std::string Path = Dir.File("p.bin");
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
  const std::string Path = Dir.File("s.bin");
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
  const std::string Path = Dir.File("r.bin");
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

TEST_F(WorkerTest, BeforeExecuteTheFirstResultIsEmpty) {
  auto Worker = std::make_unique<TCoderThread>();
  EXPECT_EQ(Worker->GetFirstResult(), "");
  Worker->SetFile(Dir.File("never-run"), CodeTypeSHA1);
  EXPECT_EQ(Worker->GetFirstResult(), "");
  EXPECT_EQ(Worker->Files, TStringsArray{Dir.File("never-run")});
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
  const std::string Path = Dir.File("x.bin");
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
