// File helpers: the file information record, shortcut targets, folder walks,
// sizes, deleting and appending to files, and thread priority levels.
//
// Plain functions without state between calls. Unless a function says
// otherwise it may be called from any thread. Failures are reported by the
// result (false, an empty text, 0); only AppendLine raises. The Qt-based
// desktop helpers (clipboard, icons, opening a file in the text editor) are in
// desktop/myDesktop.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "myConfig.h"

// Attribute bits as the folder listing reports them. On this host the bits
// are made up from the file's mode (see GetFileInfo); the values are the
// Windows ones so that the attributes text keeps its positions.
enum : uint32_t {
  FILE_ATTR_READONLY = 0x1,
  FILE_ATTR_HIDDEN = 0x2,
  FILE_ATTR_SYSTEM = 0x4,
  FILE_ATTR_VOLUME = 0x8,
  FILE_ATTR_DIRECTORY = 0x10,
  FILE_ATTR_ARCHIVE = 0x20,
  FILE_ATTR_LINK = 0x40,
  FILE_ATTR_NORMAL = 0x80,
  FILE_ATTR_TEMPORARY = 0x100,
  FILE_ATTR_COMPRESSED = 0x800,
  FILE_ATTR_OFFLINE = 0x1000,
};

// The name part of Path: the text after its last "/" (on this host "/" alone
// separates folders; a backslash or a colon is an ordinary character of a
// name). The whole path when it has no "/"; an empty text for an empty path
// or one that ends in "/". Used for the file information record, the
// worker's progress record and the results log.
std::string NameOfPath(const std::string& Path);

// Fills Info for the file at Path (followed through symbolic links) and gives
// true; gives false for a missing path, a folder, or one that cannot be
// examined (Info is then unspecified). Info.Path is Path unchanged, Info.Name
// its last component, Info.DosName that name with a..z in capitals.
// Attribute bits: r the owner may not write, h the name begins with ".",
// s not a regular file, l Path itself is a symbolic link, c the file system
// reports the file compressed, n none of these.
// The creation time is the file system's birth time where it records one,
// else the last status-change time.
bool GetFileInfo(const std::string& Path, TFileInfoRecord& Info);

// The 11-character attributes text of Bits: "-----------" with the letter of
// each set bit (r h s v d a l n t c o) at its position. Bits 0x200, 0x400 and
// above 0x1000 do not show.
std::string AttrToText(uint32_t Bits);

// A file time counts 100-nanosecond intervals since 1601-01-01 00:00 UTC.
inline constexpr int64_t FileTicksPerSecond = 10'000'000;
// Seconds from 1601-01-01 to 1970-01-01, both 00:00 UTC.
inline constexpr int64_t FileTimeEpochToUnix = 11'644'473'600;

// Converts a file time (100-nanosecond intervals since 1601-01-01 00:00 UTC)
// into the local date-time, using the local time zone's offset in force at
// that moment (daylight saving included), as other tools on the system show
// it. Never fails: a moment before 1601-01-01 local time gives 1601-01-01
// 00:00:00.000; a moment the C library cannot place in the local zone is
// given in UTC. Reads the TZ setting of the process.
TLocalDateTime FileTimeToLocal(int64_t FileTime);

// The file time of a POSIX time stamp (seconds and nanoseconds since
// 1970-01-01 00:00 UTC), clamped to the range of a signed 64-bit file time.
int64_t FileTimeFromUnix(int64_t Seconds, uint32_t Nanoseconds);

// The target of a shortcut. A symbolic link is resolved first to its final
// target (absolute, chains followed; a dangling link or a loop gives ""), and
// what follows applies to that real file. A file whose name ends in ".lnk"
// (any letter case) is read as a Windows shell link: its relative path,
// resolved against the link file's own folder, when that names an existing
// file, else its local base path as stored; an unreadable or malformed link
// gives "". A target of either kind that exists but is not a regular file
// (folder, FIFO, device, socket) gives "". Any other path is given back
// unchanged (a symbolic link: its final target).
std::string GetShortcutTarget(const std::string& Path);

// The files under Folder, depth first in the order the folder listing gives
// them: each sub-folder's files follow directly after the entries listed
// before it. Only files, never folders; hidden files included. With Recurse
// unset only Folder's own files. Symbolic links to folders are neither listed
// nor descended, so every walk ends; other symbolic links (to files, dangling)
// are listed as files. Folders that cannot be listed add nothing. An empty
// Folder gives an empty list. Each path is Folder, a "/" unless Folder ends in
// one, and the names below it.
TStringsArray ListFolderFiles(const std::string& Folder, bool Recurse);

// The walk of ListFolderFiles, one file at a time: OnFile gets each path in
// the same order, as soon as it is found (a folder's entries are read whole
// before its first file is given). The walk ends early when OnFile gives
// false; the result then is false, otherwise true. Runs on any thread.
bool WalkFolderFiles(const std::string& Folder, bool Recurse,
                     const std::function<bool(std::string&&)>& OnFile);
// The same walk, and OnFolderError (may be empty) gets each folder that
// cannot be listed, Folder itself included, as its path and the errno: a
// caller that must account for every file learns what it did not see.
bool WalkFolderFiles(const std::string& Folder, bool Recurse,
                     const std::function<bool(std::string&&)>& OnFile,
                     const std::function<void(const std::string&, int)>& OnFolderError);

// Path made absolute against the current folder: an absolute or empty path
// is given back as it is, a relative one follows the current folder and a
// "/" (nothing is resolved or shortened). Nothing when Path is relative and
// the current folder cannot be had (it was deleted, or cannot be read).
std::optional<std::string> AbsolutePath(const std::string& Path);

// The size in bytes of the file at FileName (through symbolic links); 0 for a
// folder or when it cannot be examined.
int64_t GetFileSizeByName(const std::string& FileName);

// The sum of GetFileSizeByName over List (0 for an empty list), saturating
// instead of overflowing. Runs on the hashing worker's thread.
int64_t GetTotalSize(const TStringsArray& List);

// Deletes the file FileName, first giving the owner write permission when it
// lacks it. True when the file was deleted; false for a missing file, a
// folder or any other failure.
bool RemoveFile(const std::string& FileName);

// Appends Line and CR LF to the file FileName, creating it (mode 0644 less the
// umask) when missing. The file is opened and closed for this one line. A
// line that cannot be written whole (a full disk) is taken off again, so a
// regular file is left holding the whole line or as it was.
// Throws std::system_error (its code the errno, its text naming the file) when
// opening, writing or closing fails; the file is closed before it throws.
void AppendLine(const std::string& FileName, const std::string& Line);

// The level (0..6) of Name in ThreadPriorityList, letter case ignored; 3
// ("Normal") for any other name, the empty text included.
int PriorityFromName(const std::string& Name);

// Applies priority level Level (0..6) to the calling thread only: 0 the idle
// scheduling class; 1..6 the process's nice value plus +10, +5, 0, -5, -10 or
// -15 (clamped to the system's range). A level the system refuses (raising
// needs privilege) or a level outside 0..6 leaves the thread as it is,
// silently. Meant to be called once by a thread on itself when it starts.
void ApplyThreadPriority(int Level);
