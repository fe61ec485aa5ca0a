// Host file access of vorbinsum beyond what the worker does: reading a
// checksum list without ever hanging on something that is not a file.
// Implemented per host (CliHost_posix.cpp).
#pragma once

#include <cstddef>
#include <string>

// A checksum list read line by line: a regular file, a pipe or FIFO, or
// standard input for "-". A folder or device is refused (it could never end
// as a list); a FIFO without a writer reads as empty instead of waiting for
// one. Used by one thread.
class TListReader {
 public:
  // Throws std::system_error naming the reason when the list cannot be opened.
  explicit TListReader(const std::string& Path);
  ~TListReader();
  TListReader(const TListReader&) = delete;
  TListReader& operator=(const TListReader&) = delete;

  // The next line without its newline; false at the end of the list. Throws
  // std::system_error on a read error.
  bool ReadLine(std::string& Line);

 private:
  bool Fill();

  std::string Path_;
  int Fd = -1;
  bool OwnsFd = false;
  std::string Pending;
  size_t PendingStart = 0;
  bool AtEnd = false;
};
