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

}  // namespace

TInputFile::~TInputFile() { Close(); }

void TInputFile::Close() {
  Owned.Reset();
  Fd = -1;
}

bool TInputFile::Open(const std::string& Path, std::string& Error) {
  Close();
  Missing = false;
  if (Path == "-") {
    Fd = STDIN_FILENO;
    return true;
  }
  // O_NONBLOCK: opening a FIFO without a writer, or a device that waits,
  // must not hold the program; the fstat below refuses both.
  Owned.Reset(::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  Fd = Owned.Get();
  if (Fd < 0) {
    Missing = errno == ENOENT;
    Error = ErrorText(errno);
    return false;
  }
  struct stat Info {};
  if (::fstat(Fd, &Info) != 0)
    Error = ErrorText(errno);
  else if (S_ISDIR(Info.st_mode))
    Error = ErrorText(EISDIR);
  else if (!S_ISREG(Info.st_mode))
    Error = "Not a regular file";
  else {
    // O_NONBLOCK stays set: reads of a regular file ignore it on this host,
    // and two system calls per file count when thousands of small files
    // are hashed. Read turns it off should a file system ever answer EAGAIN.
    // A large file is read front to back: the kernel may read further ahead
    // of a cold one (a small file is not worth the call).
    if (Info.st_size > 1024 * 1024) (void)::posix_fadvise(Fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
  }
  Close();
  return false;
}

std::ptrdiff_t TInputFile::Read(uint8_t* Buf, size_t Len, std::string& Error) {
  for (;;) {
    const ssize_t Got = ::read(Fd, Buf, Len);
    if (Got >= 0) return Got;
    if (errno == EAGAIN && Owned.Valid()) {
      const int Flags = ::fcntl(Fd, F_GETFL);
      if (Flags >= 0 && ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) == 0) continue;
    }
    if (errno != EINTR) {
      Error = ErrorText(errno);
      return -1;
    }
  }
}

TListReader::TListReader(const std::string& Path) : Path_(Path) {
  if (Path == "-") {
    Fd = STDIN_FILENO;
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
  struct stat Info {};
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
