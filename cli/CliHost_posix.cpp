// POSIX side of vorbinsum's own file access.
#include "CliHost.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrorText(int Error) { return std::generic_category().message(Error); }

[[noreturn]] void Throw(int Error, const std::string& Path) {
  throw std::system_error(Error, std::generic_category(), Path);
}

TStreamId IdOf(const struct stat& Info) {
  return {static_cast<uint64_t>(Info.st_dev), static_cast<uint64_t>(Info.st_ino)};
}

const char* const SameAsListText = "Is the checksum list being checked";

}  // namespace

TInputFile::~TInputFile() { Close(); }

void TInputFile::Close() {
  Owned.Reset();
  Fd = -1;
  Size.reset();
}

bool TInputFile::Open(const std::string& Path, std::string& Error, const std::optional<TStreamId>& Refused) {
  Close();
  Missing = false;
  struct stat Info {};
  // The list's own stream is refused before it is opened: its FIFO opened
  // again would wait for a writer that may be gone, and reading it would
  // take the lines still to be checked.
  if (Refused && (Path == "-" ? ::fstat(STDIN_FILENO, &Info) : ::stat(Path.c_str(), &Info)) == 0 &&
      IdOf(Info) == *Refused) {
    Error = SameAsListText;
    return false;
  }
  if (Path == "-") {
    Fd = STDIN_FILENO;
    return true;
  }
  // Opened as coreutils opens it: a FIFO waits for its writer, and a pipe or
  // device is read until it ends, as a regular file is.
  Owned.Reset(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  Fd = Owned.Get();
  if (Fd < 0) {
    Missing = errno == ENOENT;
    Error = ErrorText(errno);
    return false;
  }
  if (::fstat(Fd, &Info) != 0)
    Error = ErrorText(errno);
  else if (S_ISDIR(Info.st_mode))
    Error = ErrorText(EISDIR);
  else if (Refused && IdOf(Info) == *Refused)
    Error = SameAsListText;  // the name was changed to it in between
  else {
    // A large file is read front to back: the kernel may read further ahead
    // of a cold one (a small file is not worth the call).
    if (S_ISREG(Info.st_mode) && Info.st_size > 1024 * 1024)
      (void)::posix_fadvise(Fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (S_ISREG(Info.st_mode)) Size = Info.st_size;
    return true;
  }
  Close();
  return false;
}

std::ptrdiff_t TInputFile::Read(uint8_t* Buf, size_t Len, std::string& Error) {
  for (;;) {
    const ssize_t Got = ::read(Fd, Buf, Len);
    if (Got >= 0) return Got;
    if (errno != EINTR) {
      Error = ErrorText(errno);
      return -1;
    }
  }
}

std::ptrdiff_t TInputFile::ReadAt(uint8_t* Buf, size_t Len, uint64_t Offset, std::string& Error) const {
  for (;;) {
    const ssize_t Got = ::pread(Fd, Buf, Len, static_cast<off_t>(Offset));
    if (Got >= 0) return Got;
    if (errno != EINTR) {
      Error = ErrorText(errno);
      return -1;
    }
  }
}

TListReader::TListReader(const std::string& Path) : Path_(Path) {
  struct stat Info {};
  if (Path == "-") {
    Fd = STDIN_FILENO;
    if (::fstat(Fd, &Info) == 0 && !S_ISREG(Info.st_mode)) Shared = IdOf(Info);
    return;
  }
  // A FIFO is opened waiting for its writer, as a shell user feeding it from
  // another command expects; anything else without ever waiting (O_NONBLOCK),
  // so a device is refused instead of holding the program. What was opened is
  // examined again below: a name that changed in between is refused too.
  struct stat Named {};
  const bool Fifo = ::stat(Path.c_str(), &Named) == 0 && S_ISFIFO(Named.st_mode);
  Owned.Reset(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (Fifo ? 0 : O_NONBLOCK)));
  Fd = Owned.Get();
  if (Fd < 0) Throw(errno, Path);
  int Error = 0;
  if (::fstat(Fd, &Info) != 0)
    Error = errno;
  else if (S_ISDIR(Info.st_mode))
    Error = EISDIR;
  else if (S_ISFIFO(Info.st_mode) != Fifo || (!S_ISREG(Info.st_mode) && !S_ISFIFO(Info.st_mode)))
    Error = EINVAL;
  else if (!Fifo) {
    const int Flags = ::fcntl(Fd, F_GETFL);
    if (Flags < 0 || ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) != 0) Error = errno;
  }
  if (Error != 0) {
    Owned.Reset();
    Fd = -1;
    Throw(Error, Path);
  }
  if (Fifo) Shared = IdOf(Info);
}

TListReader::~TListReader() = default;

size_t TListReader::Read(char* Buffer, size_t Size) {
  for (;;) {
    const ssize_t Got = ::read(Fd, Buffer, Size);
    if (Got >= 0) return static_cast<size_t>(Got);
    if (errno != EINTR) Throw(errno, Path_);
  }
}

bool IsTerminal(std::FILE* Stream) { return ::isatty(::fileno(Stream)) == 1; }
