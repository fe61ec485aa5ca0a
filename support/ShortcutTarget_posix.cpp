// Shortcut targets on POSIX hosts: symbolic links through realpath, Windows
// shell links (.lnk) read from the file and handed to the portable reader.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AsciiCase.h"
#include "FileHelpers.h"
#include "PosixHandles.h"
#include "ShellLink.h"

namespace {

bool HasLinkExtension(const std::string& Path) {
  size_t NameStart = Path.rfind('/');
  NameStart = NameStart == std::string::npos ? 0 : NameStart + 1;
  size_t Dot = Path.rfind('.');
  if (Dot == std::string::npos || Dot < NameStart || Path.size() - Dot != 4) return false;
  return AsciiLowerText(Path.substr(Dot)) == ".lnk";
}

// The bytes of the regular file Path, at most MaxShellLinkSize of them;
// false when it cannot be read or is bigger.
bool ReadLinkFile(const std::string& Path, std::vector<uint8_t>& Bytes) {
  // Non-blocking, so a FIFO named like a link cannot hold the caller.
  TFileDescriptor File(open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat Status {};
  if (!File.Valid() || fstat(File.Get(), &Status) != 0 || !S_ISREG(Status.st_mode)) return false;
  // One byte more than allowed tells an oversized file, even a growing one.
  Bytes.resize(MaxShellLinkSize + 1);
  size_t Filled = 0;
  while (Filled < Bytes.size()) {
    ssize_t Got = read(File.Get(), Bytes.data() + Filled, Bytes.size() - Filled);
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) return false;
    if (Got == 0) break;
    Filled += static_cast<size_t>(Got);
  }
  if (Filled > MaxShellLinkSize) return false;
  Bytes.resize(Filled);
  return true;
}

// The link's folder joined with its relative path, "." parts and doubled
// separators dropped.
std::string ResolveRelative(const std::string& LinkPath, const std::string& Relative) {
  size_t Slash = LinkPath.rfind('/');
  std::string Joined = Slash == std::string::npos ? std::string() : LinkPath.substr(0, Slash + 1);
  size_t Start = 0;
  while (Start <= Relative.size()) {
    size_t End = Relative.find_first_of("\\/", Start);
    if (End == std::string::npos) End = Relative.size();
    std::string Part = Relative.substr(Start, End - Start);
    if (!Part.empty() && Part != ".") {
      if (!Joined.empty() && Joined.back() != '/') Joined += '/';
      Joined += Part;
    }
    Start = End + 1;
  }
  return Joined;
}

bool IsExistingFile(const std::string& Path) {
  struct stat Status {};
  return !Path.empty() && stat(Path.c_str(), &Status) == 0 && S_ISREG(Status.st_mode);
}

// Target, unless it exists as something other than a regular file (folder,
// FIFO, device, socket): a shortcut to such a thing is refused with an empty
// path, so that nothing ever opens it. A missing target stays as it is.
std::string RefuseNonRegular(std::string Target) {
  struct stat Status {};
  if (!Target.empty() && stat(Target.c_str(), &Status) == 0 && !S_ISREG(Status.st_mode)) return {};
  return Target;
}

std::string ShellLinkTarget(const std::string& Path) {
  std::vector<uint8_t> Bytes;
  TShellLinkPaths Paths;
  if (!ReadLinkFile(Path, Bytes) || !ParseShellLink(Bytes, Paths)) return {};
  if (!Paths.RelativePath.empty()) {
    std::string Candidate = ResolveRelative(Path, Paths.RelativePath);
    if (IsExistingFile(Candidate)) return Candidate;
  }
  return RefuseNonRegular(Paths.LocalBasePath);
}

struct TFreeDeleter {
  void operator()(char* Text) const { std::free(Text); }
};

}  // namespace

std::string GetShortcutTarget(const std::string& Path) {
  // Symbolic links first, so that a shell link is read from its real place
  // (its relative path is relative to the real file's folder) and judged by
  // its real name. Folder links inside Path need no help: the system resolves
  // them whenever the path is used.
  std::string Real = Path;
  struct stat Entry {};
  bool ThroughLink = false;
  if (lstat(Path.c_str(), &Entry) == 0 && S_ISLNK(Entry.st_mode)) {
    // realpath follows the whole chain; a dangling link or a loop fails.
    std::unique_ptr<char, TFreeDeleter> Target(realpath(Path.c_str(), nullptr));
    if (!Target) return {};
    Real = Target.get();
    ThroughLink = true;
  }
  if (HasLinkExtension(Real)) return ShellLinkTarget(Real);
  return ThroughLink ? RefuseNonRegular(Real) : Real;
}
