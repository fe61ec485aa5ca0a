// The hand-over of paths between two starts of the program.
//
// The message is a count and then each path, every number a 32-bit
// little-endian length; the server answers one byte once it has the whole
// message, before it queues anything, so that the sender never waits for
// work. A message that breaks the limits below closes the connection; so
// does a peer that runs as another user.
#include "OtherInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "InstancePlace.h"

namespace {

constexpr uint32_t kMaxPaths = 1u << 16;
constexpr uint32_t kMaxPathBytes = 1u << 16;
constexpr qsizetype kMaxMessageBytes = qsizetype{16} << 20;
// A listener that does not take the connection at once is busy or hung, not
// gone: it is left alone.
constexpr int kConnectMs = 3000;
// The start lock is held only while a start connects or begins to listen.
constexpr std::chrono::seconds kLockPatience{5};
constexpr char kTaken = 'K';
const char* const kSocketName = "vorbin-instance";

void AppendNumber(QByteArray& Message, uint32_t Value) {
  for (int Shift = 0; Shift < 32; Shift += 8) Message.append(static_cast<char>((Value >> Shift) & 0xFF));
}

// Reads one message as its bytes arrive, each byte looked at once, so a
// large message costs no more than its size.
class TMessageReader {
 public:
  // Complete once, when the message has become whole; Done after that.
  enum class TState { Incomplete, Complete, Done, Broken };

  TState Feed(const QByteArray& Bytes) {
    if (State == TState::Complete) State = TState::Done;
    if (State != TState::Incomplete) {
      // Nothing may follow a whole message.
      if (!Bytes.isEmpty()) State = TState::Broken;
      return State;
    }
    Received += Bytes.size();
    if (Received > kMaxMessageBytes) return State = TState::Broken;
    Buffer.append(Bytes);
    qsizetype At = 0;
    State = Parse(At);
    Buffer.remove(0, At);
    if (State == TState::Complete && !Buffer.isEmpty()) State = TState::Broken;
    return State;
  }

  TStringsArray TakePaths() { return std::move(Paths); }

 private:
  std::optional<uint32_t> NumberAt(qsizetype& At) const {
    if (Buffer.size() - At < 4) return std::nullopt;
    uint32_t Value = 0;
    for (int Index = 0; Index < 4; ++Index) {
      Value |= static_cast<uint32_t>(static_cast<uint8_t>(Buffer[At + Index])) << (8 * Index);
    }
    At += 4;
    return Value;
  }

  TState Parse(qsizetype& At) {
    if (!Count) {
      Count = NumberAt(At);
      if (!Count) return TState::Incomplete;
      if (*Count > kMaxPaths) return TState::Broken;
    }
    while (Paths.size() < *Count) {
      if (!Length) {
        Length = NumberAt(At);
        if (!Length) return TState::Incomplete;
        if (*Length > kMaxPathBytes) return TState::Broken;
      }
      if (Buffer.size() - At < static_cast<qsizetype>(*Length)) return TState::Incomplete;
      Paths.emplace_back(Buffer.constData() + At, *Length);
      At += *Length;
      Length.reset();
    }
    return TState::Complete;
  }

  QByteArray Buffer;  // the bytes not parsed yet
  qsizetype Received = 0;
  std::optional<uint32_t> Count;
  std::optional<uint32_t> Length;  // of the path being received
  TStringsArray Paths;
  TState State = TState::Incomplete;
};

QString SocketPathIn(const std::string& Folder) {
  return QString::fromLocal8Bit(Folder) + QLatin1Char('/') + QLatin1String(kSocketName);
}

QByteArray MessageOf(const TStringsArray& Paths) {
  QByteArray Message;
  AppendNumber(Message, static_cast<uint32_t>(Paths.size()));
  for (const std::string& Path : Paths) {
    AppendNumber(Message, static_cast<uint32_t>(Path.size()));
    Message.append(Path.data(), static_cast<qsizetype>(Path.size()));
  }
  return Message;
}

int MillisecondsUntil(std::chrono::steady_clock::time_point Deadline) {
  const auto Left =
      std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<int64_t>(Left.count(), 0));
}

}  // namespace

namespace {
constexpr const char* kNamesFolder = "--in";
// Whether a check request names a folder: an absolute path never is "--in".
bool NamesAFolder(const TStringsArray& Paths) {
  return Paths.size() >= 3 && Paths.front() == kCheckRequest && Paths[1] == kNamesFolder;
}
}  // namespace

TStringsArray CheckRequestOf(const TStringsArray& Lists, const std::string& NamesFolder) {
  TStringsArray Paths{kCheckRequest};
  if (!NamesFolder.empty()) Paths.insert(Paths.end(), {kNamesFolder, NamesFolder});
  Paths.insert(Paths.end(), Lists.begin(), Lists.end());
  return Paths;
}

std::optional<TStringsArray> ListsOfCheckRequest(const TStringsArray& Paths) {
  if (Paths.empty() || Paths.front() != kCheckRequest) return std::nullopt;
  return TStringsArray(Paths.begin() + (NamesAFolder(Paths) ? 3 : 1), Paths.end());
}

std::string NamesFolderOfCheckRequest(const TStringsArray& Paths) {
  return NamesAFolder(Paths) ? Paths[2] : std::string();
}

TStringsArray CompareRequestOf(const std::string& A, const std::string& B) { return {kCompareRequest, A, B}; }

std::optional<std::pair<std::string, std::string>> FoldersOfCompareRequest(const TStringsArray& Paths) {
  if (Paths.size() != 3 || Paths.front() != kCompareRequest) return std::nullopt;
  return std::pair(Paths[1], Paths[2]);
}

TStringsArray MakeListRequestOf(const std::string& Folder) { return {kMakeListRequest, Folder}; }

std::optional<std::string> FolderOfMakeListRequest(const TStringsArray& Paths) {
  if (Paths.size() != 2 || Paths.front() != kMakeListRequest) return std::nullopt;
  return Paths[1];
}

QString InstanceSocketPath() {
  const std::string Folder = PrivateRuntimeFolder();
  return Folder.empty() ? QString() : SocketPathIn(Folder);
}

THandOver HandOverOrListen(const TStringsArray& Paths, TInstanceServer& Server,
                           std::chrono::milliseconds Patience) {
  const std::string Folder = PrivateRuntimeFolder();
  if (Folder.empty()) return THandOver::NoWindow;
  TStartLock Lock(Folder + "/" + kSocketName + ".lock", kLockPatience);
  if (!Lock.Held()) return THandOver::NoWindow;
  const QString Path = SocketPathIn(Folder);

  QLocalSocket Socket;
  Socket.connectToServer(Path);
  if (!Socket.waitForConnected(kConnectMs)) {
    // Nobody listens: a socket left by a window that has ended gives way.
    const QLocalSocket::LocalSocketError Error = Socket.error();
    if (Error == QLocalSocket::ServerNotFoundError || Error == QLocalSocket::ConnectionRefusedError) {
      Server.Listen(Path);
    }
    return THandOver::NoWindow;
  }
  // Not a byte to a listener of another user.
  if (!PeerIsThisUser(static_cast<int>(Socket.socketDescriptor()))) {
    Socket.abort();
    return THandOver::NoWindow;
  }
  Lock.Release();

  const auto Deadline = std::chrono::steady_clock::now() + Patience;
  Socket.write(MessageOf(Paths));
  while (Socket.bytesToWrite() > 0) {
    if (!Socket.waitForBytesWritten(MillisecondsUntil(Deadline))) {
      // Cut off, the message is dropped whole by the window: this start
      // hashes the files itself.
      Socket.abort();
      return THandOver::NoWindow;
    }
  }
  while (Socket.bytesAvailable() < 1) {
    if (!Socket.waitForReadyRead(MillisecondsUntil(Deadline))) return THandOver::Unconfirmed;
  }
  char Answer = 0;
  return Socket.read(&Answer, 1) == 1 && Answer == kTaken ? THandOver::Taken : THandOver::Unconfirmed;
}

TInstanceServer::TInstanceServer(QObject* Parent)
    : QObject(Parent), Server(std::make_unique<QLocalServer>()) {
  Server->setSocketOptions(QLocalServer::UserAccessOption);
  connect(Server.get(), &QLocalServer::newConnection, this, &TInstanceServer::TakeConnection);
}

TInstanceServer::~TInstanceServer() = default;

void TInstanceServer::SetReceiver(std::function<void(const TStringsArray&)> OnPaths_) {
  OnPaths = std::move(OnPaths_);
}

bool TInstanceServer::Listening() const { return Server->isListening(); }

bool TInstanceServer::Listen(const QString& Path) {
  QLocalServer::removeServer(Path);
  return Server->listen(Path);
}

void TInstanceServer::TakeConnection() {
  while (QLocalSocket* Client = Server->nextPendingConnection()) {
    Client->setParent(this);
    connect(Client, &QLocalSocket::disconnected, Client, &QObject::deleteLater);
    // The folder keeps other users out; the peer's user is checked as well,
    // before a byte of it is read.
    if (!PeerIsThisUser(static_cast<int>(Client->socketDescriptor()))) {
      Client->abort();
      Client->deleteLater();
      continue;
    }
    auto Reader = std::make_shared<TMessageReader>();
    const auto Read = [this, Client, Reader] {
      const TMessageReader::TState State = Reader->Feed(Client->readAll());
      if (State == TMessageReader::TState::Incomplete || State == TMessageReader::TState::Done) return;
      if (State == TMessageReader::TState::Broken || !OnPaths) {
        Client->abort();
        return;
      }
      // Answer first: the sender must not wait for the queuing.
      Client->write(&kTaken, 1);
      Client->flush();
      OnPaths(Reader->TakePaths());
    };
    connect(Client, &QLocalSocket::readyRead, this, Read);
    Read();
  }
}
