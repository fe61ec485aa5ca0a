// POSIX side of the jobs' file access: open without blocking, refuse what is
// not a regular file, then read in blocking mode.
#include "ChunkFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowErrno(int Error, const char* What, const std::string& Path) {
  throw std::system_error(Error, std::generic_category(), std::string(What) + " \"" + Path + "\"");
}

}  // namespace

bool IsExistingRegularFile(const std::string& Path) {
  struct stat Info {};
  return !Path.empty() && ::stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

TChunkFile::TChunkFile(const std::string& Path) : Path_(Path) {
  // O_NONBLOCK: opening a FIFO without a writer (or a device that waits)
  // must not hold the worker; the fstat below then refuses it.
  Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (Fd < 0) ThrowErrno(errno, "cannot open", Path);
  // The destructor does not run for a constructor that throws: close here.
  auto Fail = [this](int Error, const char* What) {
    ::close(Fd);
    Fd = -1;
    ThrowErrno(Error, What, Path_);
  };
  struct stat Info {};
  if (::fstat(Fd, &Info) != 0) Fail(errno, "cannot examine");
  if (!S_ISREG(Info.st_mode)) Fail(EINVAL, "not a regular file:");
  const int Flags = ::fcntl(Fd, F_GETFL);
  if (Flags < 0 || ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) != 0) Fail(errno, "cannot set up");
}

TChunkFile::~TChunkFile() {
  if (Fd >= 0) ::close(Fd);
}

int64_t TChunkFile::QuerySize() const {
  struct stat Info {};
  if (::fstat(Fd, &Info) != 0) ThrowErrno(errno, "cannot examine", Path_);
  return static_cast<int64_t>(Info.st_size);
}

size_t TChunkFile::Read(uint8_t* Buf, size_t Len) {
  for (;;) {
    const ssize_t Got = ::read(Fd, Buf, Len);
    if (Got >= 0) return static_cast<size_t>(Got);
    if (errno != EINTR) ThrowErrno(errno, "cannot read", Path_);
  }
}
