// Where the starts of the program meet: a folder that only this user can
// enter, a lock that lets one start at a time decide whether it is the first,
// and the check that the process at the other end of a local socket runs as
// this user. Another local user must never learn the names of the files a
// start hands over, nor answer in place of the running window.
//
// Plain functions and one RAII class; any thread. Host calls are in
// InstancePlace_posix.cpp and PeerUser_linux.cpp.
#pragma once

#include <chrono>
#include <string>

#include "FileDescriptor.h"

// A folder that only this process's effective user can enter: its own
// $XDG_RUNTIME_DIR when that is a real folder (not a symbolic link) owned by
// this user with mode 0700; otherwise "vorbin-<uid>" in $TMPDIR (or /tmp when
// $TMPDIR is unset or relative), made with mode 0700 when missing and taken
// only when it passes the same checks. Empty when neither qualifies: then
// there is no safe place to meet.
std::string PrivateRuntimeFolder();

// True when the process at the other end of the connected local socket
// SocketFd runs as this process's effective user (for a listening peer: as
// it was when it began to listen). False when that cannot be told.
bool PeerIsThisUser(int SocketFd);

// An exclusive lock on the file Path (made with mode 0600 when missing, never
// through a symbolic link), held while the owner lives. It waits at most
// Patience for another holder to let go.
class TStartLock {
 public:
  TStartLock(const std::string& Path, std::chrono::milliseconds Patience);
  TStartLock(const TStartLock&) = delete;
  TStartLock& operator=(const TStartLock&) = delete;

  bool Held() const { return Held_; }
  // Lets go early (the file stays for the next start).
  void Release();

 private:
  TFileDescriptor Fd;
  bool Held_ = false;
};
