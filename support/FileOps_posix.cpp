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

// Takes the Written bytes of a line that could not be appended whole off the
// end of the file again, so the log holds whole lines only and the next
// result does not start inside this one. After an append the file offset is
// the end of our bytes; they are cut only while they are still the file's
// end, so a line another program appended since is never touched.
void CutOffPartLine(int Fd, size_t Written) {
  const off_t End = lseek(Fd, 0, SEEK_CUR);
  struct stat Info {};
  if (End < 0 || static_cast<size_t>(End) < Written || fstat(Fd, &Info) != 0 || Info.st_size != End) return;
  while (ftruncate(Fd, End - static_cast<off_t>(Written)) != 0 && errno == EINTR) {
  }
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
  // The whole line goes to one write call, which O_APPEND places at the end
  // in one piece. A write cut short (the disk filled, a file size limit)
  // is followed by one for the rest, which then tells why it fails.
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
  if (WriteError != 0 && Written > 0) CutOffPartLine(File.Get(), Written);

  // Closed before any error leaves; on Linux the descriptor is gone even when
  // close is interrupted, so EINTR is no failure.
  const bool Closed = File.Close();
  const int CloseError = !Closed && errno != EINTR ? errno : 0;
  if (WriteError != 0) ThrowFileError(WriteError, "Could not write to", FileName);
  if (CloseError != 0) ThrowFileError(CloseError, "Could not close", FileName);
}
