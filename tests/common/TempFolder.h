// A temporary folder for one test, removed with everything in it at the end,
// with makers for the files a test needs inside it: plain files, folders,
// symbolic links, unreadable files and FIFOs. Also whole-file reads and
// writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  // The folder's path, without a trailing "/".
  const std::string& Path() const { return Path_; }
  // Path of Name inside the folder.
  std::string operator/(const std::string& Name) const { return Path_ + "/" + Name; }

  // Each maker gives the path it made.
  std::string MakeFile(const std::string& Name, const std::string& Content = {}) const;
  std::string MakeFile(const std::string& Name, const std::vector<uint8_t>& Content) const;
  std::string MakeFolder(const std::string& Name) const;
  std::string MakeLink(const std::string& Name, const std::string& Target) const;
  // A file with no permissions at all (root still reads it).
  std::string MakeUnreadable(const std::string& Name, const std::string& Content = {}) const;
  std::string MakeFifo(const std::string& Name) const;

 private:
  std::string Path_;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& Path);
// Replaces the file's content; throws when it cannot be written.
void WriteFileBytes(const std::string& Path, const std::string& Bytes);
