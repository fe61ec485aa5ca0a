// Owners of POSIX handles (file descriptors, open folders) for the host
// helpers, so every path out of a function closes what it opened.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <memory>

// An open file descriptor, closed when the owner ends unless Release()d.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int Fd = -1) : Fd_(Fd) {}
  ~TFileDescriptor() {
    if (Fd_ >= 0) ::close(Fd_);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;

  int Get() const { return Fd_; }
  bool Valid() const { return Fd_ >= 0; }
  // Gives up ownership: the caller closes the descriptor itself.
  int Release() {
    int Fd = Fd_;
    Fd_ = -1;
    return Fd;
  }

 private:
  int Fd_;
};

struct TFolderCloser {
  void operator()(DIR* Folder) const { ::closedir(Folder); }
};
// An open folder listing, closed when the owner ends.
using TFolderHandle = std::unique_ptr<DIR, TFolderCloser>;
