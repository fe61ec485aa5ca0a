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

bool TListReader::Fill() {
  char Buffer[16384];
  for (;;) {
    const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
    if (Got > 0) {
      Pending.append(Buffer, static_cast<size_t>(Got));
      return true;
    }
    if (Got == 0) return false;
    if (errno != EINTR) Throw(errno, Path_);
  }
}

bool TListReader::ReadLine(std::string& Line) {
  // Bytes of Pending from PendingStart on already known to hold no
  // newline: a long line is scanned once, not again after every read.
  size_t Scanned = 0;
  for (;;) {
    const size_t End = Pending.find('\n', PendingStart + Scanned);
    if (End != std::string::npos) {
      Line.assign(Pending, PendingStart, End - PendingStart);
      PendingStart = End + 1;
      return true;
    }
    // No whole line left: drop what was taken, then read more.
    Pending.erase(0, PendingStart);
    PendingStart = 0;
    Scanned = Pending.size();
    if (AtEnd || !Fill()) {
      AtEnd = true;
      if (Pending.empty()) return false;
      Line = std::move(Pending);  // a last line without a newline
      Pending.clear();
      return true;
    }
  }
}

bool IsTerminal(std::FILE* Stream) { return ::isatty(::fileno(Stream)) == 1; }
