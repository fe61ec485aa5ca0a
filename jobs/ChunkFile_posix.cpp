// POSIX side of the jobs' file access: examine the path, open only a regular
// file (without blocking), examine the open file again, then read in blocking
// mode and watch its size and modification time.
#include "ChunkFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowErrno(int Error) { throw TFileFailure(std::generic_category().message(Error)); }

// The failure for a path that is no regular file: a folder gets the system's
// own text for it.
[[noreturn]] void ThrowNotRegular(mode_t Mode) {
  if (S_ISDIR(Mode)) ThrowErrno(EISDIR);
  throw TFileFailure(kNotARegularFile);
}

}  // namespace

bool IsExistingRegularFile(const std::string& Path) {
  struct stat Info {};
  return !Path.empty() && ::stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

TChunkFile::TChunkFile(const std::string& Path) {
  struct stat Info {};
  if (::stat(Path.c_str(), &Info) != 0) ThrowErrno(errno);
  if (!S_ISREG(Info.st_mode)) ThrowNotRegular(Info.st_mode);
  // O_NONBLOCK: should a FIFO or device take the file's place after the
  // check above, opening it must not hold the worker; the fstat below then
  // refuses it. Fd is a member that is already built, so it closes the file
  // even when a check below throws.
  Fd.Reset(::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!Fd.Valid()) ThrowErrno(errno);
  if (::fstat(Fd.Get(), &Info) != 0) ThrowErrno(errno);
  if (!S_ISREG(Info.st_mode)) ThrowNotRegular(Info.st_mode);
  const int Flags = ::fcntl(Fd.Get(), F_GETFL);
  if (Flags < 0 || ::fcntl(Fd.Get(), F_SETFL, Flags & ~O_NONBLOCK) != 0) ThrowErrno(errno);
  Size = static_cast<int64_t>(Info.st_size);
  // Read front to back: the kernel may read further ahead of a cold file.
  if (Size > 1024 * 1024) (void)::posix_fadvise(Fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  ModifiedSeconds = static_cast<int64_t>(Info.st_mtim.tv_sec);
  ModifiedNanoseconds = static_cast<int64_t>(Info.st_mtim.tv_nsec);
}

void TChunkFile::CheckUnchanged() const {
  struct stat Info {};
  if (::fstat(Fd.Get(), &Info) != 0) ThrowErrno(errno);
  if (static_cast<int64_t>(Info.st_size) != Size ||
      static_cast<int64_t>(Info.st_mtim.tv_sec) != ModifiedSeconds ||
      static_cast<int64_t>(Info.st_mtim.tv_nsec) != ModifiedNanoseconds) {
    throw TFileFailure(kChangedWhileRead);
  }
}

size_t TChunkFile::Read(uint8_t* Buf, size_t Len) {
  for (;;) {
    const ssize_t Got = ::read(Fd.Get(), Buf, Len);
    if (Got >= 0) return static_cast<size_t>(Got);
    if (errno != EINTR) ThrowErrno(errno);
  }
}
