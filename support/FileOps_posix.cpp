// Deleting a file and appending a line to a text file on POSIX hosts.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "FileHelpers.h"
#include "PosixHandles.h"

namespace {

[[noreturn]] void ThrowFileError(int Error, const std::string& What, const std::string& FileName) {
  throw std::system_error(Error, std::generic_category(), What + " \"" + FileName + "\"");
}

}  // namespace

bool RemoveFile(const std::string& FileName) {
  struct stat Entry {};
  if (FileName.empty() || lstat(FileName.c_str(), &Entry) != 0) return false;
  // Deleting a read-only file is allowed: give the owner write permission
  // first. A symbolic link's own mode means nothing, and chmod would change
  // its target, so a link is deleted as it is.
  if (!S_ISLNK(Entry.st_mode) && !(Entry.st_mode & S_IWUSR))
    chmod(FileName.c_str(), (Entry.st_mode & 07777) | S_IWUSR);
  return unlink(FileName.c_str()) == 0;
}

void AppendLine(const std::string& FileName, const std::string& Line) {
  int Fd = -1;
  // Non-blocking open: a FIFO standing at the name with no reader fails at
  // once (ENXIO) instead of holding the caller until someone reads it.
  do {
    Fd = open(FileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  } while (Fd < 0 && errno == EINTR);
  if (Fd < 0) ThrowFileError(errno, "Could not open", FileName);

  TFileDescriptor File(Fd);
  // The writes themselves block as usual.
  const int Flags = fcntl(File.Get(), F_GETFL);
  if (Flags >= 0) (void)fcntl(File.Get(), F_SETFL, Flags & ~O_NONBLOCK);
  const std::string Text = Line + "\r\n";
  size_t Written = 0;
  int WriteError = 0;
  while (Written < Text.size()) {
    ssize_t Done = write(File.Get(), Text.data() + Written, Text.size() - Written);
    if (Done < 0 && errno == EINTR) continue;
    if (Done <= 0) {
      WriteError = Done < 0 ? errno : EIO;
      break;
    }
    Written += static_cast<size_t>(Done);
  }

  // Closed before any error leaves; on Linux the descriptor is gone even when
  // close is interrupted, so EINTR is no failure.
  const bool Closed = File.Close();
  const int CloseError = !Closed && errno != EINTR ? errno : 0;
  if (WriteError != 0) ThrowFileError(WriteError, "Could not write to", FileName);
  if (CloseError != 0) ThrowFileError(CloseError, "Could not close", FileName);
}
