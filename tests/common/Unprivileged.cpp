// Running part of a test as an unprivileged user.
#include "Unprivileged.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int WaitForChild(pid_t Child) {
  int Status = 0;
  // Retries while a signal interrupts the wait.
  while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
  }
  return Status;
}

bool EndedWell(int Status) { return WIFEXITED(Status) && WEXITSTATUS(Status) == 0; }

}  // namespace

bool DropRootPrivileges() {
  const uid_t Nobody = 65534;
  // The group goes first: once the user id is no longer root, setgid would be refused. A process
  // that is not root is left as it is.
  return ::geteuid() != 0 || (::setgid(Nobody) == 0 && ::setuid(Nobody) == 0);
}

std::optional<std::string> RunUnprivileged(const std::function<std::string()>& Body) {
  if (::geteuid() != 0) return Body();
  int Pipe[2];
  if (::pipe(Pipe) != 0) return std::nullopt;
  const pid_t Child = ::fork();
  if (Child < 0) {
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    return std::nullopt;
  }
  if (Child == 0) {
    ::close(Pipe[0]);
    if (!DropRootPrivileges()) ::_exit(2);
    // _exit afterwards skips the forked copy's destructors and exit handlers; a short write ends
    // with 3 and failing to give up root ends with 2, and either way the caller gets nothing.
    const std::string Out = Body();
    const ssize_t Written = ::write(Pipe[1], Out.data(), Out.size());
    ::_exit(Written == static_cast<ssize_t>(Out.size()) ? 0 : 3);
  }
  ::close(Pipe[1]);
  std::string In;
  char Buffer[4096];
  // Reads to the end before waiting, so that a long text cannot fill the pipe and stall the child;
  // end of file comes once the child's end closes, because the parent closed its own.
  for (ssize_t Got; (Got = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
    In.append(Buffer, static_cast<size_t>(Got));
  ::close(Pipe[0]);
  if (!EndedWell(WaitForChild(Child))) return std::nullopt;
  return In;
}

std::optional<std::string> UnreachableWhenUnprivileged(const std::string& Path, int Mode) {
  if (::geteuid() != 0) return std::nullopt;
  const pid_t Child = ::fork();
  if (Child < 0) return "cannot start a child process";
  if (Child == 0) {
    if (!DropRootPrivileges()) ::_exit(255);
    ::_exit(::access(Path.c_str(), Mode) == 0 ? 0 : (errno & 0x7F) + 1);
  }
  const int Status = WaitForChild(Child);
  if (EndedWell(Status)) return std::nullopt;
  // The child's exit code carries errno plus one, masked below 128 so it never reaches 255, the
  // code for failing to give up root; exit 14 reads as strerror(13). A death by signal also counts
  // as 255.
  const int Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : 255;
  return "the unprivileged user cannot reach " + Path + " (" +
         (Code == 255 ? std::string("cannot give up root") : std::strerror(Code - 1)) + ")";
}

bool RunInUnprivilegedChild(const std::function<void()>& Body) {
  const pid_t Child = ::fork();
  if (Child < 0) return false;
  if (Child == 0) {
    if (!DropRootPrivileges()) ::_exit(2);
    Body();
    ::_exit(0);
  }
  return EndedWell(WaitForChild(Child));
}
