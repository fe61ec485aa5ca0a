// Atomic saving on Linux: a temporary file with a random name in the target's
// folder (so the final rename stays on one file system), written, synced and
// renamed into place; without leave to replace, renameat2's RENAME_NOREPLACE
// or, where the file system lacks it, a hard link refuses an existing name.
#include "AtomicSave.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "ConfigHost.h"
#include "FileDescriptor.h"

namespace {

std::string ErrorText(int Error) { return std::generic_category().message(Error); }

// Moves Temp to Path unless Path exists; 0 or the errno.
int MoveWithoutReplacing(const std::string& Temp, const std::string& Path) {
  if (::renameat2(AT_FDCWD, Temp.c_str(), AT_FDCWD, Path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(Temp.c_str(), Path.c_str()) != 0) return errno;
  ::unlink(Temp.c_str());
  return 0;
}

}  // namespace

TSaveResult SaveFileAtomically(const std::string& Path, std::string_view Content, bool Replace) {
  if (!Replace && ::access(Path.c_str(), F_OK) == 0) return {TSaveOutcome::Exists, ""};

  std::random_device Random;
  std::string Temp;
  TFileDescriptor Fd;
  for (int Try = 0; Try < 16 && !Fd.Valid(); ++Try) {
    char Suffix[16];
    std::snprintf(Suffix, sizeof Suffix, ".%08x.tmp", static_cast<unsigned>(Random()));
    const std::string Folder = FolderOf(Path);
    Temp = (Folder == "/" ? Folder : Folder + "/") + ".vorbin-list" + Suffix;
    Fd.Reset(::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
    if (!Fd.Valid() && errno != EEXIST) return {TSaveOutcome::Failed, ErrorText(errno)};
  }
  if (!Fd.Valid()) return {TSaveOutcome::Failed, ErrorText(EEXIST)};

  int Error = WriteSyncClose(Fd.Release(), Content);
  if (Error == 0) {
    if (Replace)
      Error = ::rename(Temp.c_str(), Path.c_str()) == 0 ? 0 : errno;
    else
      Error = MoveWithoutReplacing(Temp, Path);
  }
  if (Error == 0) return {TSaveOutcome::Saved, ""};
  ::unlink(Temp.c_str());
  if (Error == EEXIST) return {TSaveOutcome::Exists, ""};
  return {TSaveOutcome::Failed, ErrorText(Error)};
}
