// POSIX side of the checksum list reader: a list file opened for reading.
#include <cerrno>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChecksumList.h"
#include "FileDescriptor.h"

namespace {

[[noreturn]] void Throw(int Error, const std::string& Path) {
  throw std::system_error(Error, std::generic_category(), Path);
}

}  // namespace

TListSource OpenListFile(const std::string& Path) {
  // Opened without waiting (a FIFO would wait for a writer that may never
  // come); what was opened is then examined, so a name changed in between
  // is refused too.
  auto File =
      std::make_shared<TFileDescriptor>(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!File->Valid()) Throw(errno, Path);
  struct stat Info {};
  if (::fstat(File->Get(), &Info) != 0) Throw(errno, Path);
  if (S_ISDIR(Info.st_mode)) Throw(EISDIR, Path);
  if (!S_ISREG(Info.st_mode)) Throw(EINVAL, Path);
  return [File, Path](char* Buffer, size_t Size) -> size_t {
    for (;;) {
      const ssize_t Got = ::read(File->Get(), Buffer, Size);
      if (Got >= 0) return static_cast<size_t>(Got);
      if (errno != EINTR) Throw(errno, Path);
    }
  };
}
