// Walks two folder trees side by side, name by name, for comparing a folder
// with its copy: every name found under either root is given once, with what
// it is on each side. Symbolic links are never followed (a link is an entry
// of its own, with its target), hidden names count like any other, and a
// folder present on one side only is one entry, not one per file inside it.
// POSIX only; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class TEntryKind : uint8_t {
  None,    // nothing of that name on this side
  File,    // a regular file
  Folder,  // a folder
  Link,    // a symbolic link (not followed)
  Other,   // a FIFO, socket or device: never opened
};

// What one side holds under a name.
struct TSideEntry {
  TEntryKind Kind = TEntryKind::None;
  int64_t Size = 0;        // a regular file's size
  std::string LinkTarget;  // a link's target, as the link holds it
  // The errno when the name could not be examined, its link not read, or
  // (a folder on both sides) the folder not listed; 0 otherwise.
  int Error = 0;
};

struct TPairEntry {
  std::string Name;  // relative to both roots, '/' between folders
  TSideEntry A;
  TSideEntry B;
};

// Calls OnEntry for every name under either root, in byte order within a
// folder and each folder's own entries before those of its subfolders.
// A name that is a folder on both sides is not given but walked into; when
// one side of it cannot be listed, it is given (with that side's Error) and
// not walked into. The roots themselves must be folders (see
// CheckFolderPair). The walk ends early when OnEntry gives false; the result
// is then false, otherwise true.
bool WalkFolderPair(const std::string& RootA, const std::string& RootB,
                    const std::function<bool(TPairEntry&&)>& OnEntry);

// Why RootA and RootB cannot be compared, in words for the window, or empty
// when they can: a root that does not exist, is not a folder or cannot be
// listed, both naming the same folder, or one inside the other (also through
// a link or a second mount of the same folder), since a compare would then
// meet its own files on both sides.
std::string CheckFolderPair(const std::string& RootA, const std::string& RootB);

// Name (relative, as the walk gives it) below Folder; Folder itself for an
// empty Name.
std::string PathInFolder(const std::string& Folder, const std::string& Name);

// The last part of Path ("photos" for "/home/ann/photos/"), or Path itself
// when it has none ("/").
std::string FolderDisplayName(const std::string& Path);
