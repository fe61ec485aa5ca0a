// Host file access of the hashing jobs: a file opened for hashing (read in
// chunks, its size asked again on demand) and the regular-file test of the
// queue. Every failure is a thrown std::system_error naming the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// True when Path names an existing regular file now (a symbolic link is
// followed). False for an empty or missing path, a folder, FIFO, socket or
// device. Any thread.
bool IsExistingRegularFile(const std::string& Path);

// One open file, read only; closed by the destructor. Used by one thread at a
// time.
class TChunkFile {
 public:
  // Opens Path for reading without ever blocking: a FIFO or device is opened
  // without waiting, then refused because it is not a regular file. Throws
  // std::system_error when the path cannot be opened or is not a regular file.
  explicit TChunkFile(const std::string& Path);
  ~TChunkFile();
  TChunkFile(const TChunkFile&) = delete;
  TChunkFile& operator=(const TChunkFile&) = delete;

  // The file's size now, as the open file reports it. Throws on failure.
  int64_t QuerySize() const;
  // Reads up to Len bytes into Buf (retrying after a signal); 0 at the end of
  // the file. Throws on a read error.
  size_t Read(uint8_t* Buf, size_t Len);

 private:
  int Fd = -1;
  std::string Path_;
};
