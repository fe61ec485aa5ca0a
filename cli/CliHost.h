// Host file access of vorbinsum: a file opened to be hashed to its end, a
// checksum list read line by line, and whether an output stream is a
// terminal. Implemented per host (CliHost_posix.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FileDescriptor.h"

// One input to hash: a regular file, or standard input for "-". A folder,
// FIFO, device or socket named as a file is refused at once, never waited
// on. Closed by the destructor or the next Open. Used by one thread.
class TInputFile {
 public:
  TInputFile() = default;
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  // Opens Path; false with Error set to the system's short text for the
  // reason ("No such file or directory", "Is a directory", "Permission
  // denied", "Not a regular file").
  bool Open(const std::string& Path, std::string& Error);
  // True when the last Open failed because nothing has that name.
  bool WasMissing() const { return Missing; }
  // Reads up to Len bytes into Buf, retrying after a signal: the count read,
  // 0 at the end, or -1 with Error set.
  std::ptrdiff_t Read(uint8_t* Buf, size_t Len, std::string& Error);
  void Close();

 private:
  TFileDescriptor Owned;  // what this opened; not standard input
  int Fd = -1;
  bool Missing = false;
};

// A checksum list read line by line: a regular file, a pipe or FIFO, or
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

  // The next line without its newline; false at the end of the list.
  // Throws std::system_error on a read error.
  bool ReadLine(std::string& Line);

 private:
  bool Fill();

  std::string Path_;
  TFileDescriptor Owned;  // what this opened; not standard input
  int Fd = -1;
  std::string Pending;
  size_t PendingStart = 0;
  bool AtEnd = false;
};

// True when Stream is a terminal (a name must then never reach it raw).
bool IsTerminal(std::FILE* Stream);
