// Host file access of vorbinsum: a file opened to be hashed to its end, a
// checksum list's bytes, and whether an output stream is a
// terminal. Implemented per host (CliHost_posix.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "FileDescriptor.h"

// What a stream is on its host (device and inode numbers): two opens of one
// pipe, FIFO or terminal are the same stream, and reading either takes bytes
// from the other.
struct TStreamId {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  bool operator==(const TStreamId&) const = default;
};

// One input to hash: a file, or standard input for "-". A regular file is
// read to its end, and so are a FIFO (its open waits for a writer), a pipe
// and a character or block device, as coreutils reads them; a folder is
// refused. Closed by the destructor or the next Open. Used by one thread.
class TInputFile {
 public:
  TInputFile() = default;
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  // Opens Path; false with Error set to the system's short text for the
  // reason ("No such file or directory", "Is a directory", "Permission
  // denied"). When Path is the stream Refused (the checksum list being
  // read), it is refused before it is opened and again after, with the
  // text "Is the checksum list being checked".
  bool Open(const std::string& Path, std::string& Error, const std::optional<TStreamId>& Refused = {});
  // True when the last Open failed because nothing has that name.
  bool WasMissing() const { return Missing; }
  // Reads up to Len bytes into Buf, retrying after a signal: the count read,
  // 0 at the end, or -1 with Error set.
  std::ptrdiff_t Read(uint8_t* Buf, size_t Len, std::string& Error);
  // The size of a regular file when it was opened: such a file may also be
  // read at any place, by several threads at once (ReadAt). Nothing for a
  // pipe, FIFO or device, nor for standard input, which is read from
  // wherever its shared place stands.
  std::optional<int64_t> RegularSize() const { return Size; }
  // Reads up to Len bytes at Offset into Buf, retrying after a signal, as
  // Read does; leaves the place Read reads from alone. Only for a regular
  // file.
  std::ptrdiff_t ReadAt(uint8_t* Buf, size_t Len, uint64_t Offset, std::string& Error) const;
  void Close();

 private:
  TFileDescriptor Owned;  // what this opened; not standard input
  int Fd = -1;
  bool Missing = false;
  std::optional<int64_t> Size;
};

// The bytes of a checksum list: a regular file, a pipe or FIFO, or
// standard input for "-". A folder or device is refused (it could never end
// as a list); a FIFO waits for its writer, as a shell user expects when
// feeding it from another command. Used by one thread.
class TListReader {
 public:
  // Throws std::system_error naming the reason when the list cannot be opened.
  explicit TListReader(const std::string& Path);
  ~TListReader();
  TListReader(const TListReader&) = delete;
  TListReader& operator=(const TListReader&) = delete;

  // Reads up to Size bytes of the list into Buffer, retrying after a
  // signal: the count, 0 at its end. Throws std::system_error on a read
  // error. (support's TChecksumListReader cuts the bytes into lines.)
  size_t Read(char* Buffer, size_t Size);
  // The stream the list is read from when opening it again would take lines
  // from it (a pipe, FIFO or device); nothing for a regular file, which each
  // open reads from its own start.
  std::optional<TStreamId> SharedStream() const { return Shared; }

 private:
  std::string Path_;
  TFileDescriptor Owned;  // what this opened; not standard input
  int Fd = -1;
  std::optional<TStreamId> Shared;
};

// True when Stream is a terminal (a name must then never reach it raw).
bool IsTerminal(std::FILE* Stream);
