// AppendLine, RemoveFile and PriorityFromName.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>
#include <system_error>

#include "FileHelpers.h"
#include "TempFolder.h"

namespace {

int OpenDescriptors() {
  int Count = 0;
  if (DIR* Listing = opendir("/proc/self/fd")) {
    while (readdir(Listing) != nullptr) ++Count;
    closedir(Listing);
  }
  return Count;
}

TEST(AppendLine, CreatesThenAppendsLinesWithCrLf) {
  TTempFolder Temp;
  std::string Log = Temp / "Vorbin.log";
  mode_t Old = umask(022);
  AppendLine(Log, "first\tline");
  umask(Old);
  EXPECT_EQ(ReadFileBytes(Log), "first\tline\r\n");
  struct stat Status {};
  ASSERT_EQ(stat(Log.c_str(), &Status), 0);
  EXPECT_EQ(Status.st_mode & 07777, 0644u);
  AppendLine(Log, "second");
  AppendLine(Log, "");
  AppendLine(Log, "grüße");
  EXPECT_EQ(ReadFileBytes(Log), "first\tline\r\nsecond\r\n\r\ngrüße\r\n");
}

TEST(AppendLine, AppendsToAnExistingFileWithoutTouchingIt) {
  TTempFolder Temp;
  std::string Log = Temp.MakeFile("old.log", "kept\n");
  AppendLine(Log, "new");
  EXPECT_EQ(ReadFileBytes(Log), "kept\nnew\r\n");
}

// Each failure raises std::system_error with the errno and the file's name,
// and leaves no descriptor open.
void ExpectFailure(const std::string& File, int Error, const std::string& Line = "line") {
  int Before = OpenDescriptors();
  try {
    AppendLine(File, Line);
    ADD_FAILURE() << "no exception for " << File;
  } catch (const std::system_error& Failure) {
    EXPECT_EQ(Failure.code().value(), Error) << Failure.what();
    EXPECT_NE(std::string(Failure.what()).find(File), std::string::npos) << Failure.what();
  }
  EXPECT_EQ(OpenDescriptors(), Before);
}

TEST(AppendLine, FailuresRaiseAfterClosing) {
  TTempFolder Temp;
  std::string Regular = Temp.MakeFile("regular.txt", "x");
  // Root may write anywhere, so failures are made by the path itself.
  ExpectFailure(Regular + "/under-a-file.log", ENOTDIR);
  ExpectFailure(Temp.MakeFolder("a-folder.log"), EISDIR);
  ExpectFailure(Temp / "missing/x.log", ENOENT);
  ExpectFailure("", ENOENT);
  EXPECT_EQ(ReadFileBytes(Regular), "x");
}

TEST(AppendLine, AFifoWithoutAReaderRaisesInsteadOfWaiting) {
  TTempFolder Temp;
  std::string Fifo = Temp / "Vorbin.log";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0644), 0);
  auto Result = std::async(std::launch::async, [&] {
    try {
      AppendLine(Fifo, "line");
    } catch (const std::system_error& Failure) {
      return Failure.code().value();
    }
    return 0;
  });
  // A bound, not a pause: the call returns at once when it does not block.
  if (Result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // Open a reader so the stuck writer can finish and the test can end.
    int Reader = open(Fifo.c_str(), O_RDONLY | O_NONBLOCK);
    Result.wait();
    if (Reader >= 0) close(Reader);
    FAIL() << "AppendLine waited for a reader";
  }
  EXPECT_EQ(Result.get(), ENXIO);
}

TEST(AppendLine, FullDiskRaises) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  ExpectFailure("/dev/full", ENOSPC);
}

// Holds this process's file size limit at Limit bytes with SIGXFSZ ignored,
// so a write that reaches it is cut short and the next fails with EFBIG, as
// on a file system that fills up, without mounting one.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t Limit) : OldAction(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &Old);
    rlimit New = Old;
    New.rlim_cur = Limit;
    Set = setrlimit(RLIMIT_FSIZE, &New) == 0;
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldAction);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
  bool Set = false;

 private:
  rlimit Old{};
  void (*OldAction)(int);
};

TEST(AppendLine, ALineThatDoesNotFitWholeLeavesTheFileAsItWas) {
  const std::string Before = "full0\tAAAA\r\n";
  const std::string Line = "full1\tBBBB";
  // Room left for: nothing, one byte, the name and its tab, all but the LF.
  for (const size_t Room : {size_t{0}, size_t{1}, size_t{6}, Line.size() + 1}) {
    SCOPED_TRACE(Room);
    TTempFolder Temp;
    const std::string Log = Temp.MakeFile("Vorbin.log", Before);
    {
      TFileSizeLimit Limit(Before.size() + Room);
      ASSERT_TRUE(Limit.Set);
      ExpectFailure(Log, EFBIG, Line);
    }
    EXPECT_EQ(ReadFileBytes(Log), Before);
    // The next result starts a line of its own.
    AppendLine(Log, "full2\tCCCC");
    EXPECT_EQ(ReadFileBytes(Log), Before + "full2\tCCCC\r\n");
  }
  // Room for exactly the line: it is written.
  TTempFolder Temp;
  const std::string Log = Temp.MakeFile("Vorbin.log", Before);
  {
    TFileSizeLimit Limit(Before.size() + Line.size() + 2);
    ASSERT_TRUE(Limit.Set);
    AppendLine(Log, Line);
  }
  EXPECT_EQ(ReadFileBytes(Log), Before + Line + "\r\n");
}

TEST(RemoveFile, DeletesReadOnlyFilesAndReportsFailures) {
  TTempFolder Temp;
  std::string ReadOnly = Temp.MakeFile("readonly.txt", "r");
  chmod(ReadOnly.c_str(), 0444);
  EXPECT_TRUE(RemoveFile(ReadOnly));
  EXPECT_NE(access(ReadOnly.c_str(), F_OK), 0);
  EXPECT_FALSE(RemoveFile(ReadOnly));
  EXPECT_FALSE(RemoveFile(Temp / "missing.txt"));
  EXPECT_FALSE(RemoveFile(""));
  std::string Folder = Temp.MakeFolder("folder");
  EXPECT_FALSE(RemoveFile(Folder));
  EXPECT_EQ(access(Folder.c_str(), F_OK), 0);
}

TEST(RemoveFile, ALinkIsDeletedAndItsTargetLeftAlone) {
  TTempFolder Temp;
  std::string Target = Temp.MakeFile("target.txt", "t");
  chmod(Target.c_str(), 0444);
  EXPECT_TRUE(RemoveFile(Temp.MakeLink("link", "target.txt")));
  struct stat Status {};
  ASSERT_EQ(stat(Target.c_str(), &Status), 0);
  EXPECT_EQ(Status.st_mode & 07777, 0444u);
  EXPECT_TRUE(RemoveFile(Temp.MakeLink("dangling", "nowhere")));
}

TEST(PriorityFromName, Table) {
  TTempFolder Temp;
  InitConfig(Temp.Path());
  const std::pair<const char*, int> Cases[] = {
      {"idle", 0},    {"Lowest", 1},       {"LOWER", 2},         {"Normal", 3}, {"higher", 4},
      {"Highest", 5}, {"TIMECRITICAL", 6}, {"TimeCritical", 6},  {"Fast", 3},   {"", 3},
      {" Idle", 3},   {"Idle ", 3},        {"Time Critical", 3},
  };
  for (const auto& [Name, Level] : Cases) EXPECT_EQ(PriorityFromName(Name), Level) << Name;
}

}  // namespace
