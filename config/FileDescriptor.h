// The owner of a POSIX file descriptor, shared by every library that opens
// files (config, support, jobs, vorbinsum), so every path out of a function
// closes what it opened.
#pragma once

#include <unistd.h>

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
    const int Fd = Fd_;
    Fd_ = -1;
    return Fd;
  }
  // Closes the descriptor held (if any) and takes Fd instead.
  void Reset(int Fd = -1) {
    if (Fd_ >= 0) ::close(Fd_);
    Fd_ = Fd;
  }
  // Closes now and tells whether the close (the last chance for a delayed
  // write error) succeeded.
  bool Close() {
    const int Result = ::close(Release());
    return Result == 0;
  }

 private:
  int Fd_;
};
