// The user of a local socket's peer, through Linux's SO_PEERCRED.
#include <sys/socket.h>
#include <unistd.h>

#include "InstancePlace.h"

bool PeerIsThisUser(int SocketFd) {
  struct ucred Peer {};
  socklen_t Size = sizeof Peer;
  if (SocketFd < 0 || ::getsockopt(SocketFd, SOL_SOCKET, SO_PEERCRED, &Peer, &Size) != 0) return false;
  return Size == sizeof Peer && Peer.uid == ::geteuid();
}
