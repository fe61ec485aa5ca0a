// vorbinsum when the system refuses to create its worker thread (the per-user
// process limit is reached): each file is reported with the worker's cause and
// the exit status is 2; nothing hangs or aborts. The limit does not bind root,
// so the child gives up root's privileges before it starts vorbinsum.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct TLimitedRun {
  int ExitStatus = -1;  // -1 when it did not exit normally
  std::string Err;
};

// Runs vorbinsum with Args as an unprivileged user (when run as root) that may
// start no further process or thread; standard output is discarded.
TLimitedRun RunWithoutThreads(const std::vector<std::string>& Args)
{
  int Pipe[2];
  if (::pipe(Pipe) != 0)
    return {};
  std::vector<std::string> Storage{VORBINSUM_PATH};
  Storage.insert(Storage.end(), Args.begin(), Args.end());
  std::vector<char*> Argv;
  for (std::string& Arg : Storage)
    Argv.push_back(Arg.data());
  Argv.push_back(nullptr);

  const pid_t Child = ::fork();
  if (Child == 0)
  {
    ::dup2(Pipe[1], STDERR_FILENO);
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    const uid_t Nobody = 65534;
    if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
      ::_exit(120);
    // Lowered after the change of user: the system then still lets this
    // process replace itself by vorbinsum, but refuses it any new thread.
    const struct rlimit NoMoreProcesses = {0, 0};
    if (::setrlimit(RLIMIT_NPROC, &NoMoreProcesses) != 0)
      ::_exit(121);
    ::execv(Argv[0], Argv.data());
    ::_exit(122);
  }
  ::close(Pipe[1]);
  TLimitedRun Result;
  char Buffer[4096];
  for (ssize_t Got; (Got = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
    Result.Err.append(Buffer, static_cast<size_t>(Got));
  ::close(Pipe[0]);
  int Status = 0;
  if (Child > 0 && ::waitpid(Child, &Status, 0) == Child && WIFEXITED(Status))
    Result.ExitStatus = WEXITSTATUS(Status);
  return Result;
}

TEST(VorbinsumThreadLimit, FileReportedWithTheCauseAndStatus2)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' runtimes need threads of their own";
#else
  std::string Template = (fs::temp_directory_path() / "vorbinsum-limit-XXXXXX").string();
  ASSERT_NE(::mkdtemp(Template.data()), nullptr);
  const fs::path Folder = Template;
  ::chmod(Template.c_str(), 0755);  // readable by the unprivileged user
  const std::string File = (Folder / "data").string();
  std::ofstream(File) << "abc";
  ::chmod(File.c_str(), 0644);

  const TLimitedRun Result = RunWithoutThreads({"-a", "md5", File});
  std::error_code Ignored;
  fs::remove_all(Folder, Ignored);

  EXPECT_EQ(Result.ExitStatus, 2) << Result.Err;
  // The cause comes from the worker; Qt may add a warning line of its own.
  EXPECT_NE(Result.Err.find("vorbinsum: " + File + ": Cannot create the worker thread\n"), std::string::npos)
      << Result.Err;
#endif
}

}  // namespace
