// Host file access of the hashing jobs: a file opened for hashing (its type
// checked before it is opened, read in chunks, watched for changes) and the
// regular-file test of the queue. Every failure of an opened file is a thrown
// TFileFailure whose text is the short cause shown beside "FAILED".
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FileDescriptor.h"

struct stat;

// True when Path names an existing regular file now (a symbolic link is
// followed). False for an empty or missing path, a folder, FIFO, socket or
// device. Any thread.
bool IsExistingRegularFile(const std::string& Path);

// The kinds of failure code acts on; the words shown come with each.
enum class TFailureKind {
  Missing,            // nothing has that name
  SystemError,        // any other error the system gave
  NotARegularFile,    // a FIFO, socket or device: never opened
  ChangedWhileRead,   // its size or times moved while it was read
  ContentNotItsSize,  // more or fewer bytes than its size said
};

// Why a file could not be hashed: Kind for code, what() for people: the
// system's text for the error ("No such file or directory", "Permission
// denied", ...) or a short cause of the worker's own ("Not a regular file",
// "The file changed while it was read"), without the path.
class TFileFailure : public std::runtime_error {
 public:
  // One of the worker's own causes, with its words (below).
  explicit TFileFailure(TFailureKind Kind);
  // An error of the system: Missing for ENOENT.
  static TFileFailure FromErrno(int Error);
  TFailureKind Kind() const { return Kind_; }

 private:
  TFileFailure(TFailureKind Kind, const std::string& Text) : std::runtime_error(Text), Kind_(Kind) {}
  TFailureKind Kind_;
};

// One open regular file, read only; closed when the object ends. Used by one
// thread at a time.
//
// Linux has no share mode that keeps writers out while the file is read, so
// the file's size, modification time and status change time are taken before
// it is opened, and a change of any of them ends the file as failed instead of
// giving a digest of bytes that no single version of the file held. The status
// change time is the one a writer cannot put back: size and modification time
// can be restored (touch -d, rsync -t, any utimensat), and doing so moves it.
// What no check can see without mandatory locks: a single write already under
// way when the file is opened, whose times were set before they were taken.
class TChunkFile {
 public:
  // Examines Path first and opens it only when it is a regular file: opening
  // a FIFO would let a waiting writer through, and opening a device runs its
  // driver. The opened file is examined again, so that a FIFO or device put
  // in its place in between is refused too (it is opened without blocking, so
  // it cannot hold the worker either). A file that is no longer the one
  // examined, or whose size or times changed in between, fails as changed.
  // Throws TFileFailure.
  explicit TChunkFile(const std::string& Path);

  // The size in bytes the file had when it was opened.
  int64_t SizeAtOpen() const { return Stamp.Size; }
  // Asks the open file for its size, modification time and status change time
  // again; throws TFileFailure when any differs from its value before the
  // open, or when the file can no longer be examined. Any thread (it only
  // reads the state the constructor set).
  void CheckUnchanged() const;
  // Reads up to Len bytes into Buf (retrying after a signal); 0 at the end of
  // the file. Throws TFileFailure on a read error.
  size_t Read(uint8_t* Buf, size_t Len);
  // Reads up to Len bytes at Offset into Buf, as Read does, leaving the place
  // Read reads from alone. Any thread, several at once.
  size_t ReadAt(uint8_t* Buf, size_t Len, uint64_t Offset) const;

 private:
  // What must stay as it was while the file is read.
  struct TStamp {
    int64_t Size = 0;
    int64_t ModifiedSeconds = 0;
    int64_t ModifiedNanoseconds = 0;
    int64_t ChangedSeconds = 0;
    int64_t ChangedNanoseconds = 0;
    bool operator==(const TStamp&) const = default;
  };
  static TStamp StampOf(const struct stat& Info);

  TFileDescriptor Fd;
  TStamp Stamp;
};

// The causes of a failure that are not a system error.
inline constexpr const char* kNotARegularFile = "Not a regular file";
inline constexpr const char* kChangedWhileRead = "The file changed while it was read";
inline constexpr const char* kContentNotItsSize = "The file's content does not match its size";
