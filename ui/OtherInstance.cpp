// The hand-over of paths between two starts of the program.
//
// The message is a count and then each path, every number a 32-bit
// little-endian length; the server answers one byte once it has queued them.
// A message that breaks the limits below closes the connection unread.
#include "OtherInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cstdint>
#include <optional>

namespace {

constexpr uint32_t kMaxPaths = 1u << 16;
constexpr uint32_t kMaxPathBytes = 1u << 16;
constexpr qsizetype kMaxMessageBytes = qsizetype{16} << 20;
constexpr int kWaitMs = 3000;
constexpr char kTaken = 'K';

void AppendNumber(QByteArray& Message, uint32_t Value) {
  for (int Shift = 0; Shift < 32; Shift += 8) Message.append(static_cast<char>((Value >> Shift) & 0xFF));
}

std::optional<uint32_t> NumberAt(const QByteArray& Message, qsizetype& At) {
  if (Message.size() - At < 4) return std::nullopt;
  uint32_t Value = 0;
  for (int Index = 0; Index < 4; ++Index) {
    Value |= static_cast<uint32_t>(static_cast<uint8_t>(Message[At + Index])) << (8 * Index);
  }
  At += 4;
  return Value;
}

// The paths of a whole message; nothing while it is incomplete. Sets Broken
// for a message no honest sender makes.
std::optional<TStringsArray> ParseMessage(const QByteArray& Message, bool& Broken) {
  qsizetype At = 0;
  const std::optional<uint32_t> Count = NumberAt(Message, At);
  if (!Count) return std::nullopt;
  if (*Count > kMaxPaths) {
    Broken = true;
    return std::nullopt;
  }
  TStringsArray Paths;
  for (uint32_t Index = 0; Index < *Count; ++Index) {
    const std::optional<uint32_t> Length = NumberAt(Message, At);
    if (!Length) return std::nullopt;
    if (*Length > kMaxPathBytes) {
      Broken = true;
      return std::nullopt;
    }
    if (Message.size() - At < static_cast<qsizetype>(*Length)) return std::nullopt;
    Paths.emplace_back(Message.constData() + At, *Length);
    At += *Length;
  }
  if (At != Message.size()) Broken = true;
  return Paths;
}

std::string AbsolutePath(const std::string& Path) {
  if (Path.empty() || Path.front() == '/') return Path;
  return QFile::encodeName(QDir::currentPath()).toStdString() + "/" + Path;
}

}  // namespace

QString InstanceSocketPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
      .filePath(QStringLiteral("vorbin-instance"));
}

bool HandToRunningInstance(const TStringsArray& Paths) {
  QLocalSocket Socket;
  Socket.connectToServer(InstanceSocketPath());
  if (!Socket.waitForConnected(kWaitMs)) return false;
  QByteArray Message;
  AppendNumber(Message, static_cast<uint32_t>(Paths.size()));
  for (const std::string& Path : Paths) {
    const std::string Absolute = AbsolutePath(Path);
    AppendNumber(Message, static_cast<uint32_t>(Absolute.size()));
    Message.append(Absolute.data(), static_cast<qsizetype>(Absolute.size()));
  }
  Socket.write(Message);
  if (!Socket.waitForBytesWritten(kWaitMs)) return false;
  while (Socket.bytesAvailable() < 1) {
    if (!Socket.waitForReadyRead(kWaitMs)) return false;
  }
  char Answer = 0;
  return Socket.read(&Answer, 1) == 1 && Answer == kTaken;
}

TInstanceServer::TInstanceServer(std::function<void(const TStringsArray&)> OnPaths_, QObject* Parent)
    : QObject(Parent), OnPaths(std::move(OnPaths_)), Server(std::make_unique<QLocalServer>()) {
  Server->setSocketOptions(QLocalServer::UserAccessOption);
  const QString Path = InstanceSocketPath();
  // Listening would put a new socket over a window's that still answers;
  // one that nobody answers on was left by a program that is gone.
  QLocalSocket Probe;
  Probe.connectToServer(Path);
  if (Probe.waitForConnected(500)) return;
  QLocalServer::removeServer(Path);
  if (!Server->listen(Path)) return;
  connect(Server.get(), &QLocalServer::newConnection, this, &TInstanceServer::TakeConnection);
}

TInstanceServer::~TInstanceServer() = default;

bool TInstanceServer::Listening() const { return Server->isListening(); }

void TInstanceServer::TakeConnection() {
  while (QLocalSocket* Client = Server->nextPendingConnection()) {
    Client->setParent(this);
    connect(Client, &QLocalSocket::readyRead, this, [this, Client] { ReadFrom(Client); });
    connect(Client, &QLocalSocket::disconnected, Client, &QObject::deleteLater);
    ReadFrom(Client);
  }
}

void TInstanceServer::ReadFrom(QLocalSocket* Client) {
  // The message so far lives on the socket until it is whole.
  QByteArray Message = Client->property("message").toByteArray() + Client->readAll();
  bool Broken = Message.size() > kMaxMessageBytes;
  const std::optional<TStringsArray> Paths = Broken ? std::nullopt : ParseMessage(Message, Broken);
  if (Broken) {
    Client->abort();
    return;
  }
  if (!Paths) {
    Client->setProperty("message", Message);
    return;
  }
  Client->setProperty("message", QByteArray());
  // Answer first: queuing a large folder may take longer than the sender
  // waits, and a sender without an answer would start a window of its own.
  Client->write(&kTaken, 1);
  Client->flush();
  OnPaths(*Paths);
}
