// One window per user for files opened from a file manager: a second start
// with files hands them to the window that already runs, which queues them
// as a drop would; a second start without files brings that window to the
// front. Either way the second process ends without a window of its own.
//
// The two meet on a local socket in a folder only this user can enter
// (PrivateRuntimeFolder), and each end checks that the other runs as this
// user before it trusts a byte. Where no such folder can be had, there is
// no hand-over and every start opens its own window. UI thread only.
#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "myConfig.h"

class QLocalServer;
class QLocalSocket;
class TInstanceServer;

// The socket's full path for this user; empty when there is no private
// folder.
QString InstanceSocketPath();

// How a start met the running window.
enum class THandOver {
  // No window of this user runs (or none can be reached safely): this start
  // opens the window.
  NoWindow,
  // The running window acknowledged the paths: this start ends.
  Taken,
  // The paths were sent whole but the running window did not acknowledge
  // them within Patience (it may be busy, and will queue them when it reads
  // them): this start ends too, rather than queue them a second time.
  Unconfirmed,
};

// The start's decision, taken under a per-user lock so that two starts at
// the same moment end with one window: when a window of this user listens,
// Paths (absolute) go to it and the result tells how that went; otherwise
// Server starts listening for later starts and the result is NoWindow. With
// no private folder, no lock within a few seconds, or a peer of another user
// on the socket, the result is NoWindow and Server does not listen.
THandOver HandOverOrListen(const TStringsArray& Paths, TInstanceServer& Server,
                           std::chrono::milliseconds Patience = std::chrono::seconds(15));

// A start with --check hands its lists over as a list of paths led by
// kCheckRequest, which no path a start sends can be (those are absolute), so
// the message of a plain start stays as it always was.
inline constexpr const char* kCheckRequest = "--check";
// The paths to send for a check of Lists (absolute), their names looked
// for in NamesFolder (absolute) when it is given: then "--in" and the folder
// follow kCheckRequest.
TStringsArray CheckRequestOf(const TStringsArray& Lists, const std::string& NamesFolder = {});
// The lists of a check request, or nothing for a plain list of files.
std::optional<TStringsArray> ListsOfCheckRequest(const TStringsArray& Paths);
// The folder a check request names for the lists' names; empty for none.
std::string NamesFolderOfCheckRequest(const TStringsArray& Paths);
// A start with --compare hands its two folders over the same way, led by
// kCompareRequest.
inline constexpr const char* kCompareRequest = "--compare";
TStringsArray CompareRequestOf(const std::string& A, const std::string& B);
// The two folders of a compare request, or nothing for anything else.
std::optional<std::pair<std::string, std::string>> FoldersOfCompareRequest(const TStringsArray& Paths);
// A start with --make-list hands its folder over the same way, led by
// kMakeListRequest.
inline constexpr const char* kMakeListRequest = "--make-list";
TStringsArray MakeListRequestOf(const std::string& Folder);
// The folder of a make-list request, or nothing for anything else.
std::optional<std::string> FolderOfMakeListRequest(const TStringsArray& Paths);

// The running window's side: once listening, it gives every complete list of
// paths a later start sends to the receiver (an empty list: the later start
// named no file), after it has acknowledged the list.
class TInstanceServer : public QObject {
  Q_OBJECT

 public:
  explicit TInstanceServer(QObject* Parent = nullptr);
  ~TInstanceServer() override;

  // Lists that arrive while no receiver is set are refused unacknowledged.
  void SetReceiver(std::function<void(const TStringsArray&)> OnPaths);
  // True while it listens.
  bool Listening() const;

 private:
  friend THandOver HandOverOrListen(const TStringsArray&, TInstanceServer&, std::chrono::milliseconds);
  // Listens on Path, in place of a socket that nobody answers on any more.
  // The caller holds the start lock.
  bool Listen(const QString& Path);
  void TakeConnection();

  std::function<void(const TStringsArray&)> OnPaths;
  std::unique_ptr<QLocalServer> Server;
};
