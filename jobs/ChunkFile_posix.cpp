// POSIX side of the jobs' file access: examine the path, open only a regular
// file (without blocking), examine the open file again, then read in blocking
// mode and watch its size, modification time and status change time.
#include "ChunkFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowErrno(int Error) { throw TFileFailure::FromErrno(Error); }

// The failure for a path that is no regular file: a folder gets the system's
// own text for it.
[[noreturn]] void ThrowNotRegular(mode_t Mode) {
  if (S_ISDIR(Mode)) ThrowErrno(EISDIR);
  throw TFileFailure(TFailureKind::NotARegularFile);
}

}  // namespace

TChunkFile::TStamp TChunkFile::StampOf(const struct stat& Info) {
  TStamp Stamp;
  Stamp.Size = static_cast<int64_t>(Info.st_size);
  Stamp.ModifiedSeconds = static_cast<int64_t>(Info.st_mtim.tv_sec);
  Stamp.ModifiedNanoseconds = static_cast<int64_t>(Info.st_mtim.tv_nsec);
  Stamp.ChangedSeconds = static_cast<int64_t>(Info.st_ctim.tv_sec);
  Stamp.ChangedNanoseconds = static_cast<int64_t>(Info.st_ctim.tv_nsec);
  return Stamp;
}

bool IsExistingRegularFile(const std::string& Path) {
  struct stat Info {};
  return !Path.empty() && ::stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

TChunkFile::TChunkFile(const std::string& Path) {
  struct stat Info {};
  if (::stat(Path.c_str(), &Info) != 0) ThrowErrno(errno);
  if (!S_ISREG(Info.st_mode)) ThrowNotRegular(Info.st_mode);
  // Taken before the open: a write that ends between this look and the
  // open moves the times as well, and is then seen below.
  Stamp = StampOf(Info);
  const dev_t Device = Info.st_dev;
  const ino_t Inode = Info.st_ino;
  // O_NONBLOCK: should a FIFO or device take the file's place after the
  // check above, opening it must not hold the worker; the fstat below then
  // refuses it. Fd is a member that is already built, so it closes the file
  // even when a check below throws.
  Fd.Reset(::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!Fd.Valid()) ThrowErrno(errno);
  if (::fstat(Fd.Get(), &Info) != 0) ThrowErrno(errno);
  if (!S_ISREG(Info.st_mode)) ThrowNotRegular(Info.st_mode);
  if (Info.st_dev != Device || Info.st_ino != Inode || !(StampOf(Info) == Stamp))
    throw TFileFailure(TFailureKind::ChangedWhileRead);
  const int Flags = ::fcntl(Fd.Get(), F_GETFL);
  if (Flags < 0 || ::fcntl(Fd.Get(), F_SETFL, Flags & ~O_NONBLOCK) != 0) ThrowErrno(errno);
  // Read front to back: the kernel may read further ahead of a cold file.
  if (Stamp.Size > 1024 * 1024) (void)::posix_fadvise(Fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

void TChunkFile::CheckUnchanged() const {
  struct stat Info {};
  if (::fstat(Fd.Get(), &Info) != 0) ThrowErrno(errno);
  if (!(StampOf(Info) == Stamp)) throw TFileFailure(TFailureKind::ChangedWhileRead);
}

size_t TChunkFile::Read(uint8_t* Buf, size_t Len) {
  for (;;) {
    const ssize_t Got = ::read(Fd.Get(), Buf, Len);
    if (Got >= 0) return static_cast<size_t>(Got);
    if (errno != EINTR) ThrowErrno(errno);
  }
}

size_t TChunkFile::ReadAt(uint8_t* Buf, size_t Len, uint64_t Offset) const {
  for (;;) {
    const ssize_t Got = ::pread(Fd.Get(), Buf, Len, static_cast<off_t>(Offset));
    if (Got >= 0) return static_cast<size_t>(Got);
    if (errno != EINTR) ThrowErrno(errno);
  }
}
