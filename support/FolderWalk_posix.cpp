// The folder walk on POSIX hosts. Each folder is read whole and closed before
// its sub-folders are walked, and the walk keeps its own stack, so neither a
// deep tree nor a wide one runs out of descriptors or call stack.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "FileHelpers.h"
#include "PosixHandles.h"

namespace {

struct TFolderEntry {
  std::string Name;
  bool IsFolder = false;
};

// One folder being walked: the prefix of its paths and its entries.
struct TFolderFrame {
  std::string Prefix;
  std::vector<TFolderEntry> Entries;
  size_t Next = 0;
};

// The kind of the entry Name of the open folder FolderFd, when the listing
// does not tell it.
enum class TEntryKind { File, Folder, Skip };

TEntryKind KindOfLink(int FolderFd, const char* Name) {
  // A symbolic link to a folder is not followed (links can make cycles) and,
  // being no file, is not listed either. Any other link, dangling ones
  // included, counts as a file, as for any entry that is not a folder.
  struct stat Target {};
  if (fstatat(FolderFd, Name, &Target, 0) == 0 && S_ISDIR(Target.st_mode)) return TEntryKind::Skip;
  return TEntryKind::File;
}

TEntryKind KindOf(int FolderFd, const struct dirent& Entry) {
  switch (Entry.d_type) {
    case DT_DIR:
      return TEntryKind::Folder;
    case DT_LNK:
      return KindOfLink(FolderFd, Entry.d_name);
    case DT_UNKNOWN: {
      struct stat Status {};
      if (fstatat(FolderFd, Entry.d_name, &Status, AT_SYMLINK_NOFOLLOW) != 0) return TEntryKind::File;
      if (S_ISDIR(Status.st_mode)) return TEntryKind::Folder;
      if (S_ISLNK(Status.st_mode)) return KindOfLink(FolderFd, Entry.d_name);
      return TEntryKind::File;
    }
    default:
      return TEntryKind::File;
  }
}

// The entries of Folder in listing order, "." and ".." left out; 0, or the
// errno when the folder cannot be opened.
int ReadFolder(const std::string& Folder, std::vector<TFolderEntry>& Entries) {
  TFolderHandle Listing(opendir(Folder.c_str()));
  if (!Listing) return errno;
  int FolderFd = dirfd(Listing.get());
  while (const struct dirent* Entry = readdir(Listing.get())) {
    std::string_view Name = Entry->d_name;
    if (Name == "." || Name == "..") continue;
    TEntryKind Kind = KindOf(FolderFd, *Entry);
    if (Kind != TEntryKind::Skip) Entries.push_back({std::string(Name), Kind == TEntryKind::Folder});
  }
  return 0;
}

}  // namespace

bool WalkFolderFiles(const std::string& Folder, bool Recurse,
                     const std::function<bool(std::string&&)>& OnFile) {
  return WalkFolderFiles(Folder, Recurse, OnFile, {});
}

bool WalkFolderFiles(const std::string& Folder, bool Recurse,
                     const std::function<bool(std::string&&)>& OnFile,
                     const std::function<void(const std::string&, int)>& OnFolderError) {
  // An empty name would otherwise become "/", the whole file system.
  if (Folder.empty()) return true;
  const auto Unlisted = [&OnFolderError](const std::string& Path, int Error) {
    if (Error != 0 && OnFolderError) OnFolderError(Path, Error);
    return Error != 0;
  };

  std::vector<TFolderFrame> Stack(1);
  Stack[0].Prefix = Folder.back() == '/' ? Folder : Folder + '/';
  if (Unlisted(Folder, ReadFolder(Folder, Stack[0].Entries))) return true;

  while (!Stack.empty()) {
    TFolderFrame& Top = Stack.back();
    if (Top.Next == Top.Entries.size()) {
      Stack.pop_back();
      continue;
    }
    const TFolderEntry& Entry = Top.Entries[Top.Next++];
    std::string Path = Top.Prefix + Entry.Name;
    if (!Entry.IsFolder) {
      if (!OnFile(std::move(Path))) return false;
    } else if (Recurse) {
      TFolderFrame Sub;
      if (!Unlisted(Path, ReadFolder(Path, Sub.Entries))) {
        Sub.Prefix = std::move(Path) + '/';
        Stack.push_back(std::move(Sub));  // Top is not used past this point
      }
    }
  }
  return true;
}

TStringsArray ListFolderFiles(const std::string& Folder, bool Recurse) {
  TStringsArray Files;
  WalkFolderFiles(Folder, Recurse, [&Files](std::string&& File) {
    Files.push_back(std::move(File));
    return true;
  });
  return Files;
}
