// posix_spawn with three pipes (or a pseudo-terminal for standard output),
// drained with poll until the child ends.
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// Passing environ to posix_spawn gives the child the test process's environment.
extern char** environ;

namespace {

// Owns both ends of a pipe. They are opened close-on-exec, so the child keeps only the ends that
// are dup2'd onto 0, 1 or 2. The destructor closes whatever is still open, including when a throw
// unwinds, and copying is deleted so no descriptor is closed twice.
struct TPipe {
  int Fd[2] = {-1, -1};
  TPipe() {
    if (::pipe2(Fd, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  }
  ~TPipe() { CloseBoth(); }
  TPipe(const TPipe&) = delete;
  TPipe& operator=(const TPipe&) = delete;
  // The end is set to -1 after closing, so closing it again, or the destructor closing it later,
  // does nothing.
  void Close(int I) {
    if (Fd[I] >= 0) ::close(Fd[I]);
    Fd[I] = -1;
  }
  void CloseBoth() {
    Close(0);
    Close(1);
  }
};

// Collects what the child writes on OutFd and ErrFd until both end, then its
// exit status; kills it after Limit. A terminal's reading end reports EIO
// instead of an end once the child has closed it.
TChildResult Drain(pid_t Pid, int OutFd, int ErrFd, std::chrono::milliseconds Limit) {
  TChildResult Result;
  const auto Deadline = std::chrono::steady_clock::now() + Limit;
  std::string* Sinks[2] = {&Result.Out, &Result.Err};
  int Fds[2] = {OutFd, ErrFd};
  // A stream that has ended is set to -1, and poll skips negative descriptors, so the loop ends
  // when both streams are -1.
  while (Fds[0] >= 0 || Fds[1] >= 0) {
    const auto Left =
        std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now());
    // On timeout the child is killed and the loop stops. The waitpid below then reaps it, and
    // ExitStatus stays -1 because it did not exit normally.
    if (Left.count() <= 0) {
      Result.TimedOut = true;
      ::kill(Pid, SIGKILL);
      break;
    }
    pollfd Polls[2] = {{Fds[0], POLLIN, 0}, {Fds[1], POLLIN, 0}};
    // A poll interrupted by a signal (EINTR) goes round the loop again. Any other poll error stops
    // reading.
    if (::poll(Polls, 2, static_cast<int>(Left.count())) < 0 && errno != EINTR) break;
    for (int I = 0; I < 2; ++I)
      if (Fds[I] >= 0 && (Polls[I].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        char Buffer[4096];
        const ssize_t N = ::read(Fds[I], Buffer, sizeof Buffer);
        // A read of 0 is an end of file. A read of -1 is EIO on a terminal whose child side has
        // closed. Either one ends that stream.
        if (N > 0)
          Sinks[I]->append(Buffer, static_cast<size_t>(N));
        else
          Fds[I] = -1;
      }
  }
  int Status = 0;
  ::waitpid(Pid, &Status, 0);
  if (WIFEXITED(Status)) Result.ExitStatus = WEXITSTATUS(Status);
  return Result;
}

}  // namespace

// Starts Program with Args and the file actions (which it destroys); the
// posix_spawn result, 0 when the child runs as Pid.
static int Spawn(const std::string& Program, const std::vector<std::string>& Args,
                 posix_spawn_file_actions_t& Actions, pid_t& Pid) {
  // Argv points into the strings held by Storage, so Storage must stay alive until posix_spawn
  // returns. Argv[0] is Program.
  std::vector<std::string> Storage;
  Storage.push_back(Program);
  Storage.insert(Storage.end(), Args.begin(), Args.end());
  std::vector<char*> Argv;
  for (std::string& Arg : Storage) Argv.push_back(Arg.data());
  Argv.push_back(nullptr);
  const int Spawned = posix_spawn(&Pid, Program.c_str(), &Actions, nullptr, Argv.data(), environ);
  // The file actions are destroyed whether or not the spawn succeeded, so callers must not use
  // Actions afterwards.
  posix_spawn_file_actions_destroy(&Actions);
  return Spawned;
}

TChildResult RunChild(const std::string& Program, const std::vector<std::string>& Args,
                      const std::string& Input, std::chrono::milliseconds Limit) {
  TPipe In, Out, Err;
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, In.Fd[0], 0);
  posix_spawn_file_actions_adddup2(&Actions, Out.Fd[1], 1);
  posix_spawn_file_actions_adddup2(&Actions, Err.Fd[1], 2);

  pid_t Pid = 0;
  const int Spawned = Spawn(Program, Args, Actions, Pid);
  if (Spawned != 0) throw std::runtime_error("cannot start " + Program + ": " + std::strerror(Spawned));
  // The parent closes the child's ends of the pipes. Without this, Drain would never see the
  // output pipes end after the child exits.
  In.Close(0);
  Out.Close(1);
  Err.Close(1);

  // Standard input is written whole up front: the tests pass small inputs.
  size_t Written = 0;
  ::signal(SIGPIPE, SIG_IGN);
  // With SIGPIPE ignored, a child that exits without reading makes write fail instead of killing
  // the test.
  while (Written < Input.size()) {
    const ssize_t N = ::write(In.Fd[1], Input.data() + Written, Input.size() - Written);
    if (N <= 0) break;
    Written += static_cast<size_t>(N);
  }
  In.Close(1);

  return Drain(Pid, Out.Fd[0], Err.Fd[0], Limit);
}

TChildResult RunChildOnTerminal(const std::string& Program, const std::vector<std::string>& Args,
                                std::chrono::milliseconds Limit) {
  int Master = -1;
  int Slave = -1;
  // Raw mode turns off output processing, so the child's "\n" is not turned into "\r\n".
  termios Raw{};
  ::cfmakeraw(&Raw);
  if (::openpty(&Master, &Slave, nullptr, &Raw, nullptr) != 0) throw std::runtime_error("openpty failed");
  ::fcntl(Master, F_SETFD, FD_CLOEXEC);
  ::fcntl(Slave, F_SETFD, FD_CLOEXEC);
  TPipe Err;
  const int DevNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, DevNull, 0);
  posix_spawn_file_actions_adddup2(&Actions, Slave, 1);
  posix_spawn_file_actions_adddup2(&Actions, Err.Fd[1], 2);

  pid_t Pid = 0;
  const int Spawned = Spawn(Program, Args, Actions, Pid);
  ::close(Slave);
  ::close(DevNull);
  Err.Close(1);
  if (Spawned != 0) {
    ::close(Master);
    throw std::runtime_error("cannot start " + Program + ": " + std::strerror(Spawned));
  }
  // Master is read as the child's standard output.
  TChildResult Result = Drain(Pid, Master, Err.Fd[0], Limit);
  ::close(Master);
  return Result;
}
