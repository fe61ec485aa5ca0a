// POSIX side of vorbinsum's own file access.
#include "CliHost.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Throw(int Error, const std::string& Path)
{
  throw std::system_error(Error, std::generic_category(), Path);
}

}  // namespace

TListReader::TListReader(const std::string& Path) : Path_(Path)
{
  if (Path == "-")
  {
    Fd = STDIN_FILENO;
    return;
  }
  // O_NONBLOCK: opening a FIFO that has no writer must not wait for one.
  Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (Fd < 0)
    Throw(errno, Path);
  OwnsFd = true;
  struct stat Info {};
  int Error = 0;
  if (::fstat(Fd, &Info) != 0)
    Error = errno;
  else if (S_ISDIR(Info.st_mode))
    Error = EISDIR;
  else if (!S_ISREG(Info.st_mode) && !S_ISFIFO(Info.st_mode))
    Error = EINVAL;
  else
  {
    // Blocking reads from here on: a FIFO with a writer is read as it comes;
    // one without a writer reads as empty.
    const int Flags = ::fcntl(Fd, F_GETFL);
    if (Flags < 0 || ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) != 0)
      Error = errno;
  }
  if (Error != 0)
  {
    ::close(Fd);
    Fd = -1;
    OwnsFd = false;
    Throw(Error, Path);
  }
}

TListReader::~TListReader()
{
  if (OwnsFd)
    ::close(Fd);
}

bool TListReader::Fill()
{
  char Buffer[16384];
  for (;;)
  {
    const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
    if (Got > 0)
    {
      Pending.append(Buffer, static_cast<size_t>(Got));
      return true;
    }
    if (Got == 0)
      return false;
    if (errno != EINTR)
      Throw(errno, Path_);
  }
}

bool TListReader::ReadLine(std::string& Line)
{
  // Bytes of Pending from PendingStart on already known to hold no newline:
  // a long line is scanned once, not again after every read.
  size_t Scanned = 0;
  for (;;)
  {
    const size_t End = Pending.find('\n', PendingStart + Scanned);
    if (End != std::string::npos)
    {
      Line.assign(Pending, PendingStart, End - PendingStart);
      PendingStart = End + 1;
      return true;
    }
    // No whole line left: drop what was taken, then read more.
    Pending.erase(0, PendingStart);
    PendingStart = 0;
    Scanned = Pending.size();
    if (AtEnd || !Fill())
    {
      AtEnd = true;
      if (Pending.empty())
        return false;
      Line = std::move(Pending);  // a last line without a newline
      Pending.clear();
      return true;
    }
  }
}
