// POSIX host calls of the settings store (see ConfigHost.h).
#include "ConfigHost.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FileDescriptor.h"

namespace {

// Where the new content must go: a symbolic link is followed to its final
// target so that the link itself survives the rename, and a dangling link to
// its missing target, which the save then creates in place of replacing the
// link. Each link's text is read against the link's own folder, as the
// system reads it. False when the links do not end (a loop, or more than 40
// in a row, where the system gives up too).
bool FinalTarget(const std::string& FileName, std::string& Target) {
  std::string Path = FileName;
  for (int Links = 0; Links <= 40; ++Links) {
    struct stat Info {};
    if (::lstat(Path.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) {
      Target = Path;
      return true;
    }
    std::vector<char> Buffer(static_cast<std::size_t>(std::max<off_t>(Info.st_size, 0)) + 256);
    const ssize_t Length = ::readlink(Path.c_str(), Buffer.data(), Buffer.size());
    if (Length <= 0 || static_cast<std::size_t>(Length) >= Buffer.size()) return false;
    const std::string Text(Buffer.data(), static_cast<std::size_t>(Length));
    Path = Text.front() == '/' ? Text : FolderOf(Path) + "/" + Text;
  }
  return false;
}

// Reads the rest of an open file whose size is known to be at most
// MaxSettingsFileSize; the size may change while it is read, so it reads to
// the end, but never past the bound.
bool ReadToEnd(int Fd, std::size_t SizeHint, std::string& Text) {
  std::string Buffer;
  Buffer.resize(SizeHint + 1);
  std::size_t Used = 0;
  for (;;) {
    if (Used == Buffer.size()) {
      if (Buffer.size() > MaxSettingsFileSize) return false;
      Buffer.resize(std::min(Buffer.size() * 2, MaxSettingsFileSize + 1));
    }
    const ssize_t Got = ::read(Fd, Buffer.data() + Used, Buffer.size() - Used);
    if (Got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (Got == 0) break;
    Used += static_cast<std::size_t>(Got);
  }
  Buffer.resize(Used);
  Text = std::move(Buffer);
  return true;
}

bool WriteAllAt(int Fd, std::string_view Content, off_t Offset) {
  while (!Content.empty()) {
    const ssize_t Written = ::pwrite(Fd, Content.data(), Content.size(), Offset);
    if (Written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    Content.remove_prefix(static_cast<std::size_t>(Written));
    Offset += Written;
  }
  return true;
}

// Writes Content into Target itself, for a file the user may write in a
// folder where no replacement can be made beside it (a link to a shared
// file, a file in a locked folder). It cannot be all-or-nothing, so it keeps
// the old content at hand, writes the new one over it from the start, then
// cuts the file to length and flushes it: overwriting the blocks the file
// already has needs no new space, so a full disk rarely stops the write, and
// on any failure the old content is written back the same way.
bool WriteInPlace(const std::string& Target, std::string_view Content) {
  // O_NONBLOCK: a FIFO swapped in since the check must not block the open.
  TFileDescriptor File(::open(Target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (File.Get() < 0) return false;
  struct stat Info {};
  if (::fstat(File.Get(), &Info) != 0 || !S_ISREG(Info.st_mode)) return false;
  if (static_cast<std::size_t>(Info.st_size) > MaxSettingsFileSize) return false;
  std::string Old;
  if (!ReadToEnd(File.Get(), static_cast<std::size_t>(Info.st_size), Old)) return false;

  const bool Ok = WriteAllAt(File.Get(), Content, 0) &&
                  ::ftruncate(File.Get(), static_cast<off_t>(Content.size())) == 0 &&
                  ::fsync(File.Get()) == 0;
  if (!Ok) {
    (void)WriteAllAt(File.Get(), Old, 0);
    // glibc's fortified header marks ftruncate so that a (void) cast does not
    // quiet it; the put-back is best effort, the save has failed either way.
    [[maybe_unused]] const int Truncated = ::ftruncate(File.Get(), static_cast<off_t>(Old.size()));
    (void)::fsync(File.Get());
    return false;
  }
  return File.Close();
}

// Failures that mean this process may not make or rename files in the folder.
bool FolderRefused(int Error) { return Error == EACCES || Error == EPERM; }

std::string WithSlash(std::string Folder) {
  if (!Folder.empty() && Folder.back() != '/') Folder += '/';
  return Folder;
}

// The name a save gives its new file beside Target's name Name.
std::string NewFileName(const std::string& Name, pid_t Pid, unsigned Number) {
  return Name + ".new-" + std::to_string(Pid) + "-" + std::to_string(Number);
}

// Digits as NewFileName writes them: no sign, no leading zero.
template <typename T>
bool ReadNumber(std::string_view Text, T& Value) {
  if (Text.empty() || Text.front() == '0') return false;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return Error == std::errc() && End == Text.data() + Text.size();
}

// The process id in Entry when it is a name NewFileName gives for Name.
bool NewFileOwner(std::string_view Entry, std::string_view Name, pid_t& Pid) {
  if (Entry.size() <= Name.size() || Entry.substr(0, Name.size()) != Name) return false;
  Entry.remove_prefix(Name.size());
  constexpr std::string_view Marker = ".new-";
  if (Entry.substr(0, Marker.size()) != Marker) return false;
  Entry.remove_prefix(Marker.size());
  const std::size_t Dash = Entry.find('-');
  unsigned Number = 0;
  return Dash != std::string_view::npos && ReadNumber(Entry.substr(0, Dash), Pid) && Pid > 0 &&
         ReadNumber(Entry.substr(Dash + 1), Number);
}

struct TFolderCloser {
  void operator()(DIR* Listing) const { ::closedir(Listing); }
};

// A save killed between making its new file and renaming it over the old
// one leaves that file behind, and nothing else would ever remove it. Removes
// the new files of earlier saves of Name whose process no longer runs. A
// running process's file may be its save under way, and a file of another
// name, another user's file or anything but a regular file is not such a
// leftover: all of them stay.
void RemoveLeftNewFiles(const std::string& Folder, const std::string& Name) {
  const std::unique_ptr<DIR, TFolderCloser> Listing(::opendir(Folder.c_str()));
  if (!Listing) return;
  const int FolderFd = ::dirfd(Listing.get());
  while (const dirent* Entry = ::readdir(Listing.get())) {
    pid_t Pid = 0;
    if (!NewFileOwner(Entry->d_name, Name, Pid)) continue;
    if (::kill(Pid, 0) == 0 || errno != ESRCH) continue;  // it runs (EPERM: another user's)
    struct stat Info {};
    if (::fstatat(FolderFd, Entry->d_name, &Info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(Info.st_mode) ||
        Info.st_uid != ::geteuid())
      continue;
    (void)::unlinkat(FolderFd, Entry->d_name, 0);
  }
}

}  // namespace

std::string FolderOf(const std::string& Path) {
  const std::size_t Slash = Path.rfind('/');
  if (Slash == std::string::npos) return ".";
  if (Slash == 0) return "/";
  return Path.substr(0, Slash);
}

int WriteSyncClose(int Fd, std::string_view Content) {
  TFileDescriptor File(Fd);
  int Error = 0;
  while (!Content.empty() && Error == 0) {
    const ssize_t Written = ::write(File.Get(), Content.data(), Content.size());
    if (Written > 0)
      Content.remove_prefix(static_cast<std::size_t>(Written));
    else if (Written == 0)
      Error = ENOSPC;  // no progress: never loop on it
    else if (errno != EINTR)
      Error = errno;
  }
  if (Error == 0 && ::fsync(File.Get()) != 0) Error = errno;
  if (!File.Close() && Error == 0) Error = errno;
  return Error;
}

TReadResult ReadSettingsText(const std::string& FileName, std::string& Text) {
  // O_NONBLOCK: opening a FIFO planted at the path must not wait for a writer.
  TFileDescriptor File(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (File.Get() < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? TReadResult::Missing : TReadResult::Failed;
  }
  struct stat Info {};
  if (::fstat(File.Get(), &Info) != 0 || !S_ISREG(Info.st_mode)) return TReadResult::Failed;
  if (static_cast<std::size_t>(Info.st_size) > MaxSettingsFileSize) return TReadResult::Failed;

  if (!ReadToEnd(File.Get(), static_cast<std::size_t>(Info.st_size), Text)) return TReadResult::Failed;
  return TReadResult::Read;
}

bool ReplaceFileContent(const std::string& FileName, std::string_view Content) {
  std::string Target;
  if (!FinalTarget(FileName, Target)) return false;
  const std::string Folder = FolderOf(Target);

  struct stat OldInfo {};
  const bool HasOld = ::stat(Target.c_str(), &OldInfo) == 0;
  if (HasOld && !S_ISREG(OldInfo.st_mode)) return false;
  // A read-only file (its owner may not write it) cannot be written, so the
  // save is dropped, as an in-place write would be: the rename below must not
  // get round a file the user has locked.
  if (HasOld && ((OldInfo.st_mode & S_IWUSR) == 0 || ::access(Target.c_str(), W_OK) != 0)) return false;

  RemoveLeftNewFiles(Folder, Target.substr(Target.rfind('/') + 1));

  // A name of our own beside the target; O_EXCL guarantees no one else's
  // file is reused, and the mode 0666 lets the umask decide as for any new file.
  static unsigned Counter = 0;
  std::string TempName;
  int Fd = -1;
  for (int Attempt = 0; Attempt < 100 && Fd < 0; ++Attempt) {
    TempName = NewFileName(Target, ::getpid(), ++Counter);
    Fd = ::open(TempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (Fd < 0 && errno != EEXIST) return HasOld && FolderRefused(errno) && WriteInPlace(Target, Content);
  }
  if (Fd < 0) return false;
  TFileDescriptor File(Fd);

  if (HasOld) {
    // Keeping the permissions is a courtesy; a refusal does not stop the save.
    (void)::fchmod(File.Get(), OldInfo.st_mode & 07777);
  }
  if (WriteSyncClose(File.Release(), Content) != 0) {
    ::unlink(TempName.c_str());
    return false;
  }
  if (::rename(TempName.c_str(), Target.c_str()) != 0) {
    // A folder with the sticky bit lets us make files but not replace
    // another user's file that we may write: write that one in place.
    const int Error = errno;
    ::unlink(TempName.c_str());
    return HasOld && FolderRefused(Error) && WriteInPlace(Target, Content);
  }
  // Make the rename itself durable; the file is already complete either way.
  TFileDescriptor Dir(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (Dir.Get() >= 0) (void)::fsync(Dir.Get());
  return true;
}

bool MakeFolders(const std::string& Folder) {
  if (Folder.empty()) return true;
  struct stat Info {};
  if (::stat(Folder.c_str(), &Info) == 0) return S_ISDIR(Info.st_mode);
  // Make each missing component from the top down.
  std::size_t Pos = 0;
  while (Pos != std::string::npos) {
    Pos = Folder.find('/', Pos + 1);
    const std::string Part = Folder.substr(0, Pos);
    if (Part.empty() || Part.back() == '/') continue;
    if (::mkdir(Part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return ::stat(Folder.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
}

std::string ExecutableFolder() {
#if !defined(__linux__)
  // Linux names the running program in /proc/self/exe; other systems need
  // their own call here (sysctl KERN_PROC_PATHNAME, _NSGetExecutablePath).
  // Until then the settings live in the per-user folder.
  return "";
#endif
  std::vector<char> Buffer(PATH_MAX);
  for (;;) {
    const ssize_t Length = ::readlink("/proc/self/exe", Buffer.data(), Buffer.size());
    if (Length < 0) return "";
    if (static_cast<std::size_t>(Length) < Buffer.size()) {
      const std::string Path(Buffer.data(), static_cast<std::size_t>(Length));
      const std::size_t Slash = Path.rfind('/');
      return Slash == std::string::npos ? "" : Path.substr(0, Slash + 1);
    }
    Buffer.resize(Buffer.size() * 2);
  }
}

std::string UserConfigFolder() {
  const char* ConfigHome = std::getenv("XDG_CONFIG_HOME");
  if (ConfigHome != nullptr && ConfigHome[0] == '/') return WithSlash(ConfigHome) + "Vorbin/";
  std::string Home;
  if (const char* Env = std::getenv("HOME"); Env != nullptr && Env[0] != '\0') {
    Home = Env;
  } else if (const passwd* Entry = ::getpwuid(::getuid()); Entry != nullptr && Entry->pw_dir != nullptr) {
    Home = Entry->pw_dir;
  }
  if (Home.empty()) return "";
  return WithSlash(Home) + ".config/Vorbin/";
}

std::string InstallMarker() { return VORBIN_INSTALL_MARKER; }

bool IsInstalledCopy(const std::string& ExecutableFolder) {
  if (ExecutableFolder.empty()) return false;
  struct stat Info {};
  return ::stat((WithSlash(ExecutableFolder) + InstallMarker()).c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

std::string ProgramFolderFor(const std::string& ExecutableFolder) {
  if (!ExecutableFolder.empty() && !IsInstalledCopy(ExecutableFolder) &&
      ::access(ExecutableFolder.c_str(), W_OK) == 0)
    return WithSlash(ExecutableFolder);
  return UserConfigFolder();
}

std::string FindProgramFolder() { return ProgramFolderFor(ExecutableFolder()); }
