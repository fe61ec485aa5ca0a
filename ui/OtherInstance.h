// One window per user for files opened from a file manager: a second start
// with files hands them to the window that already runs, which queues them
// as a drop would, and the second process ends.
//
// The two meet on a local socket in the user's own runtime folder
// ($XDG_RUNTIME_DIR, or a private folder Qt makes), which only that user can
// reach. UI thread only.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "myConfig.h"

class QLocalServer;
class QLocalSocket;

// The socket's full path for this user.
QString InstanceSocketPath();

// Hands Paths (bytes; relative ones are made absolute against the current
// folder first) to the running window. True when a running window has taken
// them; false when none runs or it did not answer in time (the caller then
// starts normally).
bool HandToRunningInstance(const TStringsArray& Paths);

// The running window's side: listens on the socket and gives every complete
// list of paths it receives to OnPaths. A socket left by a program that
// ended without closing it is replaced.
class TInstanceServer : public QObject {
  Q_OBJECT

 public:
  explicit TInstanceServer(std::function<void(const TStringsArray&)> OnPaths, QObject* Parent = nullptr);
  ~TInstanceServer() override;
  // True while it listens (another window may already be listening).
  bool Listening() const;

 private:
  void TakeConnection();
  void ReadFrom(QLocalSocket* Client);

  std::function<void(const TStringsArray&)> OnPaths;
  std::unique_ptr<QLocalServer> Server;
};
