// The private meeting folder and the start lock on POSIX hosts.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "InstancePlace.h"

namespace {

// A folder itself (lstat: a link to one does not count), owned by this user,
// that nobody else may read, write or enter.
bool IsPrivateFolder(const std::string& Folder) {
  struct stat Status {};
  if (Folder.empty() || Folder.front() != '/') return false;
  if (::lstat(Folder.c_str(), &Status) != 0) return false;
  return S_ISDIR(Status.st_mode) && Status.st_uid == ::geteuid() && (Status.st_mode & 07777) == 0700;
}

std::string TemporaryFolder() {
  const char* Tmp = std::getenv("TMPDIR");
  if (Tmp != nullptr && Tmp[0] == '/') return Tmp;
  return "/tmp";
}

}  // namespace

std::string PrivateRuntimeFolder() {
  if (const char* Runtime = std::getenv("XDG_RUNTIME_DIR"); Runtime != nullptr && IsPrivateFolder(Runtime)) {
    return Runtime;
  }
  std::string Folder = TemporaryFolder();
  if (Folder.back() != '/') Folder += '/';
  Folder += "vorbin-" + std::to_string(::geteuid());
  // Made here: the umask may have taken bits away, so the mode is set whole.
  // Found here: it is used only as it stands, never repaired, since someone
  // else may have made it.
  if (::mkdir(Folder.c_str(), 0700) == 0) {
    if (::chmod(Folder.c_str(), 0700) != 0) return {};
  } else if (errno != EEXIST) {
    return {};
  }
  return IsPrivateFolder(Folder) ? Folder : std::string();
}

TStartLock::TStartLock(const std::string& Path, std::chrono::milliseconds Patience)
    : Fd(::open(Path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
  if (!Fd.Valid()) return;
  // Polled rather than waited for in the kernel, so that a holder that hangs
  // cannot hang this start.
  const auto Deadline = std::chrono::steady_clock::now() + Patience;
  while (::flock(Fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= Deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Held_ = true;
}

void TStartLock::Release() {
  Fd.Reset();
  Held_ = false;
}
