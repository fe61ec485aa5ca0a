// The side-by-side walk of two folder trees on POSIX: each folder is listed
// whole, its names examined without following links, and the two listings
// merged in byte order.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "ChecksumOutput.h"
#include "FolderPairWalk.h"
#include "PosixHandles.h"

namespace {

using TListing = std::vector<std::pair<std::string, TSideEntry>>;

std::string ReadLinkAt(int FolderFd, const char* Name, int& Error) {
  std::string Target(256, '\0');
  for (;;) {
    const ssize_t Length = ::readlinkat(FolderFd, Name, Target.data(), Target.size());
    if (Length < 0) {
      Error = errno;
      return {};
    }
    if (static_cast<size_t>(Length) < Target.size()) {
      Target.resize(static_cast<size_t>(Length));
      return Target;
    }
    // A target may be longer than PATH_MAX on some file systems; grow until
    // it fits rather than cut it, since a cut target would compare wrongly.
    Target.resize(Target.size() * 2);
  }
}

TSideEntry EntryOf(int FolderFd, const char* Name) {
  TSideEntry Entry;
  struct stat Info {};
  if (::fstatat(FolderFd, Name, &Info, AT_SYMLINK_NOFOLLOW) != 0) {
    // Listed a moment ago: something is there, but it cannot be examined.
    Entry.Kind = TEntryKind::Other;
    Entry.Error = errno;
    return Entry;
  }
  if (S_ISREG(Info.st_mode)) {
    Entry.Kind = TEntryKind::File;
    Entry.Size = static_cast<int64_t>(Info.st_size);
  } else if (S_ISDIR(Info.st_mode)) {
    Entry.Kind = TEntryKind::Folder;
  } else if (S_ISLNK(Info.st_mode)) {
    Entry.Kind = TEntryKind::Link;
    Entry.LinkTarget = ReadLinkAt(FolderFd, Name, Entry.Error);
  } else {
    Entry.Kind = TEntryKind::Other;
  }
  return Entry;
}

// Every name in Folder with what it is, sorted by bytes; the errno when the
// folder cannot be listed.
int ListFolder(const std::string& Folder, TListing& Listing) {
  Listing.clear();
  const TFolderHandle Handle(::opendir(Folder.c_str()));
  if (!Handle) return errno;
  const int Fd = ::dirfd(Handle.get());
  for (;;) {
    errno = 0;
    const dirent* Item = ::readdir(Handle.get());
    if (Item == nullptr) {
      if (errno != 0) return errno;
      break;
    }
    if (std::strcmp(Item->d_name, ".") == 0 || std::strcmp(Item->d_name, "..") == 0) continue;
    Listing.emplace_back(Item->d_name, EntryOf(Fd, Item->d_name));
  }
  std::sort(Listing.begin(), Listing.end(), [](const auto& L, const auto& R) { return L.first < R.first; });
  return 0;
}

std::string Quoted(const std::string& Path) { return "\u201c" + NameForDisplay(Path) + "\u201d"; }

}  // namespace

bool WalkFolderPair(const std::string& RootA, const std::string& RootB,
                    const std::function<bool(TPairEntry&&)>& OnEntry) {
  // Folders still to walk, as names relative to the roots; the last is next,
  // so the subfolders of a folder are pushed in reverse order.
  std::vector<std::string> Pending{std::string()};
  TListing ListingA;
  TListing ListingB;
  std::vector<std::string> Subfolders;
  while (!Pending.empty()) {
    const std::string Folder = std::move(Pending.back());
    Pending.pop_back();
    const int ErrorA = ListFolder(PathInFolder(RootA, Folder), ListingA);
    const int ErrorB = ListFolder(PathInFolder(RootB, Folder), ListingB);
    if (ErrorA != 0 || ErrorB != 0) {
      // Neither side's files can be named for sure: the folder is one entry.
      TPairEntry Entry;
      Entry.Name = Folder;
      Entry.A = {TEntryKind::Folder, 0, {}, ErrorA};
      Entry.B = {TEntryKind::Folder, 0, {}, ErrorB};
      if (!OnEntry(std::move(Entry))) return false;
      continue;
    }
    Subfolders.clear();
    auto ItemA = ListingA.begin();
    auto ItemB = ListingB.begin();
    while (ItemA != ListingA.end() || ItemB != ListingB.end()) {
      TPairEntry Entry;
      if (ItemB == ListingB.end() || (ItemA != ListingA.end() && ItemA->first < ItemB->first)) {
        Entry.Name = PathInFolder(Folder, ItemA->first);
        Entry.A = std::move(ItemA->second);
        ++ItemA;
      } else if (ItemA == ListingA.end() || ItemB->first < ItemA->first) {
        Entry.Name = PathInFolder(Folder, ItemB->first);
        Entry.B = std::move(ItemB->second);
        ++ItemB;
      } else {
        Entry.Name = PathInFolder(Folder, ItemA->first);
        Entry.A = std::move(ItemA->second);
        Entry.B = std::move(ItemB->second);
        ++ItemA;
        ++ItemB;
      }
      if (Entry.A.Kind == TEntryKind::Folder && Entry.B.Kind == TEntryKind::Folder) {
        Subfolders.push_back(std::move(Entry.Name));
        continue;
      }
      if (!OnEntry(std::move(Entry))) return false;
    }
    std::move(Subfolders.rbegin(), Subfolders.rend(), std::back_inserter(Pending));
  }
  return true;
}

std::string CheckFolderPair(const std::string& RootA, const std::string& RootB) {
  struct stat Info[2]{};
  const std::string* Roots[2] = {&RootA, &RootB};
  for (int Side = 0; Side < 2; ++Side) {
    const std::string& Root = *Roots[Side];
    if (Root.empty() || ::stat(Root.c_str(), &Info[Side]) != 0) {
      if (!Root.empty() && errno != ENOENT) return Quoted(Root) + " cannot be read: " + std::strerror(errno);
      return Quoted(Root) + " does not exist";
    }
    if (!S_ISDIR(Info[Side].st_mode)) return Quoted(Root) + " is not a folder";
    if (!TFolderHandle(::opendir(Root.c_str())))
      return Quoted(Root) + " cannot be read: " + std::strerror(errno);
  }
  if (Info[0].st_dev == Info[1].st_dev && Info[0].st_ino == Info[1].st_ino)
    return Quoted(RootA) + " and " + Quoted(RootB) + " are the same folder";
  // One inside the other: look for either root among the other's parents,
  // by device and inode, so that a link or a second mount of the same
  // folder is seen too.
  for (int Side = 0; Side < 2; ++Side) {
    const std::unique_ptr<char, decltype(&std::free)> Real(::realpath(Roots[Side]->c_str(), nullptr),
                                                           &std::free);
    if (!Real) return Quoted(*Roots[Side]) + " cannot be read: " + std::strerror(errno);
    std::string Parent = Real.get();
    const struct stat& Other = Info[1 - Side];
    while (Parent.size() > 1) {
      Parent.resize(std::max<size_t>(Parent.rfind('/'), 1));
      struct stat ParentInfo {};
      if (::stat(Parent.c_str(), &ParentInfo) == 0 && ParentInfo.st_dev == Other.st_dev &&
          ParentInfo.st_ino == Other.st_ino)
        return Quoted(*Roots[Side]) + " is inside " + Quoted(*Roots[1 - Side]);
    }
  }
  return {};
}

std::string PathInFolder(const std::string& Folder, const std::string& Name) {
  if (Name.empty()) return Folder;
  if (Folder.empty()) return Name;
  return Folder.back() == '/' ? Folder + Name : Folder + '/' + Name;
}

std::string FolderDisplayName(const std::string& Path) {
  size_t End = Path.size();
  while (End > 1 && Path[End - 1] == '/') --End;
  const size_t Slash = Path.rfind('/', End - 1);
  if (End <= 1 || Slash == std::string::npos) return Path.substr(0, End);
  return Path.substr(Slash + 1, End - Slash - 1);
}
