// A later start hands its files to the running window, or brings it to the
// front when it names none; a socket left by a crash does not block the next
// start; malformed and oversized messages are refused; another local user can
// neither receive the files nor send any; a relative name from a deleted
// current folder is refused; two starts at once end with one window; a
// start with --check hands its lists over as a check request, for which the
// running program opens a check window, and so do compare and make-list
// starts. The command line: --help and --version answer without a display,
// names after --check, --make-list or -- are never taken for Qt's options,
// and a start with --check shows its check window alone and ends with it.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "CheckForm.h"
#include "FileDescriptor.h"
#include "OracleDigest.h"
#include "OtherInstance.h"
#include "ProgramWindows.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "Unprivileged.h"

extern char** environ;

namespace {

constexpr uid_t kNobody = 65534;

// A local socket bound at Path, for the caller to close; -1 when it cannot
// be made.
int BoundSocket(const std::string& Path) {
  TFileDescriptor Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  if (!Fd.Valid() || Path.size() >= sizeof Address.sun_path) return -1;
  Path.copy(Address.sun_path, Path.size());
  ::unlink(Path.c_str());
  if (::bind(Fd.Get(), reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0) return -1;
  return Fd.Release();
}

// A listener of another user ("nobody"), in a child process: it listens on
// sockets the test bound for it (the bind was root's, the listen is
// nobody's) and on sockets it binds itself at Places (after making Folders,
// mode 0700, as nobody), takes every connection, answers any bytes with the
// running window's acknowledgement and, when told to stop, reports how many
// bytes it received.
class TForeignListener {
 public:
  TForeignListener(std::vector<int> Bound, const std::vector<std::string>& Folders,
                   const std::vector<std::string>& Places) {
    int Ready[2], Stop[2], Report[2];
    if (::pipe(Ready) != 0 || ::pipe(Stop) != 0 || ::pipe(Report) != 0) return;
    Pid = ::fork();
    if (Pid == 0) {
      ::close(Ready[0]);
      ::close(Stop[1]);
      ::close(Report[0]);
      if (!DropRootPrivileges()) ::_exit(2);
      for (const std::string& Folder : Folders) ::mkdir(Folder.c_str(), 0700);
      for (const std::string& Place : Places) Bound.push_back(BoundSocket(Place));
      std::vector<pollfd> Watched{{Stop[0], POLLIN, 0}};
      for (int Fd : Bound) {
        if (Fd >= 0 && ::listen(Fd, 8) == 0) Watched.push_back({Fd, POLLIN, 0});
      }
      // Entries 1 to Listeners - 1 listen; the connections follow them.
      const size_t Listeners = Watched.size();
      const char Sockets = static_cast<char>(Listeners - 1);
      if (::write(Ready[1], &Sockets, 1) != 1) ::_exit(3);
      long Received = 0;
      while (::poll(Watched.data(), Watched.size(), 20000) > 0 && Watched[0].revents == 0) {
        for (size_t Index = 1; Index < Watched.size(); ++Index) {
          if (Watched[Index].revents == 0) continue;
          if (Index < Listeners) {
            const int Client = ::accept(Watched[Index].fd, nullptr, nullptr);
            if (Client >= 0) Watched.push_back({Client, POLLIN, 0});
            continue;
          }
          char Buffer[4096];
          const ssize_t Got = ::read(Watched[Index].fd, Buffer, sizeof Buffer);
          if (Got > 0) {
            Received += Got;
            const char Taken = 'K';
            (void)!::write(Watched[Index].fd, &Taken, 1);
          } else {
            Watched[Index].fd = -1;  // poll passes over it from now on
          }
        }
      }
      const std::string Count = std::to_string(Received);
      (void)!::write(Report[1], Count.data(), Count.size());
      ::_exit(0);
    }
    ::close(Ready[1]);
    ::close(Stop[0]);
    ::close(Report[1]);
    StopFd.Reset(Stop[1]);
    ReportFd.Reset(Report[0]);
    char Count = 0;
    if (Pid > 0 && ::read(Ready[0], &Count, 1) == 1) Listening = Count;
    ::close(Ready[0]);
  }
  ~TForeignListener() { BytesReceived(); }
  TForeignListener(const TForeignListener&) = delete;
  TForeignListener& operator=(const TForeignListener&) = delete;

  // How many sockets it listens on (-1 when it did not start).
  int Sockets() const { return Listening; }
  // Stops the listener; the bytes it received (-1 when it failed).
  long BytesReceived() {
    if (Pid <= 0) return Result;
    StopFd.Reset();
    std::string Count;
    char Buffer[64];
    for (ssize_t Got; (Got = ::read(ReportFd.Get(), Buffer, sizeof Buffer)) > 0;)
      Count.append(Buffer, static_cast<size_t>(Got));
    int Status = 0;
    ::waitpid(Pid, &Status, 0);
    Pid = -1;
    Result = WIFEXITED(Status) && WEXITSTATUS(Status) == 0 && !Count.empty() ? std::stol(Count) : -1;
    return Result;
  }

 private:
  pid_t Pid = -1;
  int Listening = -1;
  long Result = -1;
  TFileDescriptor StopFd, ReportFd;
};

// The message of a later start naming Paths.
QByteArray Message(const std::vector<std::string>& Paths) {
  QByteArray Bytes;
  const auto Number = [&Bytes](uint32_t Value) {
    for (int Shift = 0; Shift < 32; Shift += 8) Bytes.append(static_cast<char>((Value >> Shift) & 0xFF));
  };
  Number(static_cast<uint32_t>(Paths.size()));
  for (const std::string& Path : Paths) {
    Number(static_cast<uint32_t>(Path.size()));
    Bytes.append(Path.data(), static_cast<qsizetype>(Path.size()));
  }
  return Bytes;
}

// Starts the program (Program, or the built one) with Arguments in Folder;
// with RemoveFolder, Folder is deleted after the program has entered it.
// Gives its process id; Stderr gets the reading end of its stderr, Stdout
// (when given) that of its stdout.
pid_t StartProgram(const std::vector<std::string>& Arguments, const std::string& Folder,
                   TFileDescriptor& Stderr, bool RemoveFolder = false,
                   const std::string& Program = VORBIN_PROGRAM, TFileDescriptor* Stdout = nullptr) {
  std::vector<std::string> Strings{Program};
  Strings.insert(Strings.end(), Arguments.begin(), Arguments.end());
  std::vector<char*> Argv;
  for (std::string& Text : Strings) Argv.push_back(Text.data());
  Argv.push_back(nullptr);
  int Pipe[2], OutPipe[2];
  if (::pipe2(Pipe, O_CLOEXEC) != 0) return -1;
  if (::pipe2(OutPipe, O_CLOEXEC) != 0) return -1;
  const pid_t Pid = ::fork();
  if (Pid == 0) {
    ::dup2(Pipe[1], STDERR_FILENO);
    if (Stdout != nullptr) ::dup2(OutPipe[1], STDOUT_FILENO);
    if (::chdir(Folder.c_str()) != 0) ::_exit(90);
    if (RemoveFolder && ::rmdir(Folder.c_str()) != 0) ::_exit(91);
    ::execve(Program.c_str(), Argv.data(), environ);
    ::_exit(92);
  }
  ::close(Pipe[1]);
  ::close(OutPipe[1]);
  Stderr.Reset(Pipe[0]);
  if (Stdout != nullptr) {
    Stdout->Reset(OutPipe[0]);
  } else {
    ::close(OutPipe[0]);
  }
  return Pid;
}

// Waits (running the event loop) for the child's end; its exit status, -1
// when it did not end normally within Limit (it is then killed).
int WaitForExit(pid_t Pid, int LimitMs) {
  int Status = 0;
  const bool Ended = QTest::qWaitFor([&] { return ::waitpid(Pid, &Status, WNOHANG) == Pid; }, LimitMs);
  if (!Ended) {
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, &Status, 0);
    return -1;
  }
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

std::string ReadAll(int Fd) {
  std::string Text;
  char Buffer[4096];
  for (ssize_t Got; (Got = ::read(Fd, Buffer, sizeof Buffer)) > 0;)
    Text.append(Buffer, static_cast<size_t>(Got));
  return Text;
}

class OtherInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::chmod(Runtime.Path().c_str(), 0700);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }

  // Makes Server the running window's: it listens and records what it gets.
  void Listen(TInstanceServer& Server) {
    Server.SetReceiver(Record);
    ASSERT_EQ(HandOverOrListen({}, Server), THandOver::NoWindow);
    ASSERT_TRUE(Server.Listening());
  }

  TTempFolder Runtime;
  TScopedEnv RuntimeDir{"XDG_RUNTIME_DIR", Runtime.Path()};
  std::vector<TStringsArray> Received;
  std::function<void(const TStringsArray&)> Record = [this](const TStringsArray& Paths) {
    Received.push_back(Paths);
  };
};

TEST_F(OtherInstanceTest, ASecondStartHandsItsFilesToTheRunningWindow) {
  TInstanceServer Server;
  Listen(Server);
  const std::string File = Runtime.MakeFile("a file.txt", "abc");
  // The second start runs in another folder and names one file by a
  // relative path: the window gets it whole, as an absolute path.
  TFileDescriptor Errors;
  const pid_t Child = StartProgram({"a file.txt", "/missing"}, Runtime.Path(), Errors);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Received.empty(); }, 20000));
  EXPECT_EQ(WaitForExit(Child, 20000), 0);
  ASSERT_EQ(Received.size(), 1u);
  EXPECT_EQ(Received[0], (TStringsArray{File, "/missing"}));
}

TEST_F(OtherInstanceTest, ASecondStartWithoutFilesBringsTheWindowToTheFront) {
  TInstanceServer Server;
  Listen(Server);
  TFileDescriptor Errors;
  const pid_t Child = StartProgram({}, Runtime.Path(), Errors);
  EXPECT_EQ(WaitForExit(Child, 20000), 0);
  EXPECT_EQ(Received, std::vector<TStringsArray>{TStringsArray{}});
}

TEST_F(OtherInstanceTest, ACheckStartHandsItsListsOverAsACheckRequest) {
  TInstanceServer Server;
  Listen(Server);
  const std::string List = Runtime.MakeFile("SHA256SUMS", "");
  TFileDescriptor Errors;
  const pid_t Child = StartProgram({"--check", "SHA256SUMS"}, Runtime.Path(), Errors);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Received.empty(); }, 20000));
  EXPECT_EQ(WaitForExit(Child, 20000), 0);
  ASSERT_EQ(Received.size(), 1u);
  EXPECT_EQ(Received[0], (TStringsArray{"--check", List}));
  EXPECT_EQ(ListsOfCheckRequest(Received[0]), TStringsArray{List});
  // A plain start's paths are no check request.
  EXPECT_EQ(ListsOfCheckRequest({List}), std::nullopt);
  EXPECT_EQ(ListsOfCheckRequest({}), std::nullopt);
}

// A compare start, and a check whose names are looked for in another
// folder, reach the running program whole and open their windows there.
TEST_F(OtherInstanceTest, CompareAndCheckInAFolderStartsOpenTheirWindowsInTheRunningProgram) {
  Settings = TSettingsRecord{};
  TInstanceServer Server;
  ASSERT_EQ(HandOverOrListen({}, Server), THandOver::NoWindow);
  TProgramWindows Windows(&Server);
  const std::string Source = Runtime.MakeFolder("source");
  const std::string Copy = Runtime.MakeFolder("-copy");  // a name like an option
  Runtime.MakeFile("source/a.txt", "abc");
  Runtime.MakeFile("-copy/a.txt", "abd");
  const std::string List = Runtime.MakeFile("source/MD5SUMS", OracleDigest("MD5", "abc") + "  a.txt\n");
  const struct {
    std::vector<std::string> Arguments;
    QString Title;
    QString Report;
  } Cases[] = {
      {{"--compare", "source", "-copy"},
       QStringLiteral("Compare source and -copy - Vorbin"),
       QStringLiteral("MD5SUMS: only in source\na.txt: DIFFERENT\n")},
      {{"--check", List, "--in", "-copy"},
       QStringLiteral("Check MD5SUMS in -copy - Vorbin"),
       QStringLiteral("a.txt: FAILED\n")},
  };
  for (const auto& Case : Cases) {
    TFileDescriptor Errors;
    const pid_t Child = StartProgram(Case.Arguments, Runtime.Path(), Errors);
    EXPECT_EQ(WaitForExit(Child, 20000), 0);
    TForm_Check* Window = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          for (TForm_Check* Each : Windows.Main().findChildren<TForm_Check*>())
            if (Each->windowTitle() == Case.Title) Window = Each;
          return Window != nullptr;
        },
        20000))
        << Case.Title.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Window->Running(); }, 20000));
    EXPECT_EQ(Window->ReportText(), Case.Report);
  }
  // What a start refuses before it looks for a window.
  for (const std::vector<std::string>& Wrong :
       {std::vector<std::string>{"--compare", "source"}, {"--check", List, "--in", "a.txt-missing"}}) {
    TFileDescriptor Errors;
    EXPECT_EQ(WaitForExit(StartProgram(Wrong, Runtime.Path(), Errors), 20000), 2) << Wrong[0];
  }
}

// A make-list start, its folder named as a file manager names it, opens the
// making of a list of that folder, with the settings' type, in the running
// program.
TEST_F(OtherInstanceTest, AMakeListStartOpensTheMakingOfAListInTheRunningProgram) {
  Settings = TSettingsRecord{};
  Settings.CodeType = "MD5";
  TInstanceServer Server;
  ASSERT_EQ(HandOverOrListen({}, Server), THandOver::NoWindow);
  TProgramWindows Windows(&Server);
  const std::string Folder = Runtime.MakeFolder("-rf it's");
  TFileDescriptor Errors;
  const pid_t Child = StartProgram({"--make-list", "--", "-rf it's"}, Runtime.Path(), Errors);
  EXPECT_EQ(WaitForExit(Child, 20000), 0) << ReadAll(Errors.Get());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Windows.Main().findChildren<TForm_Check*>().size() == 1; }, 20000));
  TForm_Check* Window = Windows.Main().findChildren<TForm_Check*>().front();
  EXPECT_EQ(Window->windowTitle(), QStringLiteral("Make a checksum list - Vorbin"));
  EXPECT_TRUE(Window->Making());
  EXPECT_FALSE(Window->Running());
  EXPECT_EQ(Window->Controls().MakeFolder->text().toStdString(), Folder);
  EXPECT_EQ(Window->Controls().MakeType->currentData().toInt(), static_cast<int>(CodeTypeMD5));
  // One folder, and only one, or the start is refused before it looks for a
  // window.
  for (const std::vector<std::string>& Wrong :
       {std::vector<std::string>{"--make-list"}, {"--make-list", "--"}, {"--make-list", Folder, Folder}}) {
    TFileDescriptor WrongErrors;
    EXPECT_EQ(WaitForExit(StartProgram(Wrong, Runtime.Path(), WrongErrors), 20000), 2) << Wrong.size();
    EXPECT_EQ(ReadAll(WrongErrors.Get()), "vorbin: --make-list takes one folder, named after it\n");
  }
  EXPECT_EQ(Windows.Main().findChildren<TForm_Check*>().size(), 1u);
}

TEST_F(OtherInstanceTest, TheRunningProgramOpensACheckWindowForACheckRequest) {
  Settings = TSettingsRecord{};
  TInstanceServer Server;
  ASSERT_EQ(HandOverOrListen({}, Server), THandOver::NoWindow);
  TProgramWindows Windows(&Server);
  Runtime.MakeFile("a.txt", "abc");
  const std::string List = Runtime.MakeFile("MD5SUMS", OracleDigest("MD5", "abc") + "  a.txt\n");
  TFileDescriptor Errors;
  const pid_t Child = StartProgram({"--check", List}, Runtime.Path(), Errors);
  EXPECT_EQ(WaitForExit(Child, 20000), 0);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Windows.Main().findChildren<TForm_Check*>().size() == 1; }, 20000));
  TForm_Check* Check = Windows.Main().findChildren<TForm_Check*>().front();
  EXPECT_EQ(Check->windowTitle(), QStringLiteral("Check MD5SUMS - Vorbin"));
  EXPECT_TRUE(Check->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Check->Running(); }, 20000));
  EXPECT_EQ(Check->ReportText(), QStringLiteral("a.txt: OK\n"));
}

// A command line and what the start reads from it.
struct TArgumentsCase {
  std::vector<const char*> Argv;
  bool Help, Version, Check, MakeList;
  int QtCount;
  std::vector<std::string> Names;
};

TEST(StartArgumentsTest, QtReadsOnlyTheArgumentsBeforeCheckAndTheSeparator) {
  const TArgumentsCase Cases[] = {
      {{"vorbin", "--help"}, true, false, false, false, 2, {}},
      {{"vorbin", "-style", "fusion", "--version"}, false, true, false, false, 4, {}},
      {{"vorbin", "--check", "-reverse", "--platform", "x", "--help"},
       false,
       false,
       true,
       false,
       1,
       {"-reverse", "--platform", "x", "--help"}},
      {{"vorbin", "-platform", "offscreen", "--check", "--", "-style"},
       false,
       false,
       true,
       false,
       3,
       {"-style"}},
      {{"vorbin", "a", "--", "-reverse", "--check", "--version"},
       false,
       false,
       false,
       false,
       2,
       {"-reverse", "--check", "--version"}},
      {{"vorbin", "a", "-reverse"}, false, false, false, false, 3, {}},
      {{"vorbin", "--check", "L1", "L2", "--in", "F"}, false, false, true, false, 1, {"L1", "L2"}},
      {{"vorbin", "--check", "--in"}, false, false, true, false, 1, {"--in"}},
      {{"vorbin", "--make-list", "--", "-rf"}, false, false, false, true, 1, {"-rf"}},
      {{"vorbin", "-style", "fusion", "--make-list", "--check", "--help"},
       false,
       false,
       false,
       true,
       3,
       {"--check", "--help"}},
      {{"vorbin", "--check", "--make-list"}, false, false, true, false, 1, {"--make-list"}},
  };
  for (const TArgumentsCase& Case : Cases) {
    const TStartArguments Start = ReadStartArguments(static_cast<int>(Case.Argv.size()), Case.Argv.data());
    SCOPED_TRACE(Case.Argv[1]);
    EXPECT_EQ(Start.Help, Case.Help);
    EXPECT_EQ(Start.Version, Case.Version);
    EXPECT_EQ(Start.Check, Case.Check);
    EXPECT_EQ(Start.MakeList, Case.MakeList);
    EXPECT_EQ(Start.QtCount, Case.QtCount);
    EXPECT_EQ(Start.Names, Case.Names);
  }
}

TEST_F(OtherInstanceTest, HelpAndVersionArePrintedWithoutADisplay) {
  const TScopedEnv NoPlatform("QT_QPA_PLATFORM", nullptr);
  const TScopedEnv NoX("DISPLAY", nullptr);
  const TScopedEnv NoWayland("WAYLAND_DISPLAY", nullptr);
  const std::pair<const char*, std::string> Cases[] = {{"--help", UsageText()}, {"--version", VersionText()}};
  for (const auto& [Option, Text] : Cases) {
    SCOPED_TRACE(Option);
    TFileDescriptor Errors, Output;
    const pid_t Child = StartProgram({Option}, Runtime.Path(), Errors, false, VORBIN_PROGRAM, &Output);
    EXPECT_EQ(WaitForExit(Child, 20000), 0);
    EXPECT_EQ(ReadAll(Output.Get()), Text);
    EXPECT_EQ(ReadAll(Errors.Get()), "");
  }
  EXPECT_TRUE(UsageText().starts_with("Usage: vorbin [FILE]...\n"));
  EXPECT_TRUE(VersionText().starts_with("vorbin (Vorbin) "));
}

TEST_F(OtherInstanceTest, NamesAfterCheckOrTheSeparatorAreNeverQtOptions) {
  TInstanceServer Server;
  Listen(Server);
  const std::string Folder = Runtime.Path() + "/";
  const std::pair<std::vector<std::string>, TStringsArray> Cases[] = {
      {{"--check", "-reverse", "--platform", "x"},
       {"--check", Folder + "-reverse", Folder + "--platform", Folder + "x"}},
      {{"-reverse", "--", "-style", "x", "--check"}, {Folder + "-style", Folder + "x", Folder + "--check"}},
  };
  for (const auto& [Arguments, Sent] : Cases) {
    SCOPED_TRACE(Arguments[0]);
    Received.clear();
    TFileDescriptor Errors;
    const pid_t Child = StartProgram(Arguments, Runtime.Path(), Errors);
    EXPECT_EQ(WaitForExit(Child, 20000), 0) << ReadAll(Errors.Get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Received.empty(); }, 20000));
    EXPECT_EQ(Received, std::vector<TStringsArray>{Sent});
  }
}

TEST_F(OtherInstanceTest, ACheckStartShowsItsCheckWindowAloneAndEndsWithIt) {
  Settings = TSettingsRecord{};
  Runtime.MakeFile("a.txt", "abc");
  const std::string List = Runtime.MakeFile("MD5SUMS", OracleDigest("MD5", "abc") + "  a.txt\n");
  TProgramWindows Windows;
  Windows.OpenCheckAlone({List});
  ASSERT_EQ(Windows.Main().findChildren<TForm_Check*>().size(), 1u);
  TForm_Check* Check = Windows.Main().findChildren<TForm_Check*>().front();
  EXPECT_TRUE(Check->isVisible());
  EXPECT_FALSE(Windows.Main().isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Check->Running(); }, 20000));
  EXPECT_EQ(Check->ReportText(), QStringLiteral("a.txt: OK\n"));
  // The program's event loop ends once the window is closed; the watchdog
  // only keeps a failing test from hanging.
  QTimer::singleShot(0, Check, &QWidget::close);
  QTimer Watchdog;
  Watchdog.setSingleShot(true);
  QObject::connect(&Watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  Watchdog.start(30000);
  EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(OtherInstanceTest, ACheckStartWithoutListsIsRefused) {
  TFileDescriptor Errors;
  const pid_t Child = StartProgram({"--check"}, Runtime.Path(), Errors);
  EXPECT_EQ(WaitForExit(Child, 20000), 2);
  EXPECT_EQ(ReadAll(Errors.Get()), "vorbin: --check needs the checksum lists to check\n");
}

TEST_F(OtherInstanceTest, WithoutARunningWindowThisStartListens) {
  TInstanceServer Server;
  EXPECT_EQ(HandOverOrListen({"/tmp/x"}, Server), THandOver::NoWindow);
  EXPECT_TRUE(Server.Listening());
}

TEST_F(OtherInstanceTest, AStaleSocketIsReplaced) {
  // A crashed window leaves its socket file behind.
  std::ofstream(InstanceSocketPath().toStdString()) << "";
  TInstanceServer Server;
  Listen(Server);
  // In-process client on the same loop: the message is taken once the loop runs.
  QLocalSocket Client;
  Client.connectToServer(InstanceSocketPath());
  ASSERT_TRUE(Client.waitForConnected(3000));
  Client.write(Message({"/ab"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Received.empty(); }, 5000));
  EXPECT_EQ(Received[0], TStringsArray{"/ab"});
}

TEST_F(OtherInstanceTest, ABusyWindowGetsTheFilesLaterAndNoSecondWindowOpens) {
  TInstanceServer First;
  Listen(First);
  // First's event loop does not run while the second start waits: it sends
  // the files, gets no acknowledgement, and neither listens nor says to
  // open a window.
  TInstanceServer Second;
  EXPECT_EQ(HandOverOrListen({"/a", "/b"}, Second, std::chrono::milliseconds(300)), THandOver::Unconfirmed);
  EXPECT_FALSE(Second.Listening());
  // Once the first window answers again, it takes them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Received.empty(); }, 5000));
  EXPECT_EQ(Received[0], (TStringsArray{"/a", "/b"}));
}

TEST_F(OtherInstanceTest, AMalformedOrOversizedMessageIsRefused) {
  TInstanceServer Server;
  Listen(Server);
  // Well formed, but more than 16 MiB: 65536 paths of 65536 bytes each.
  QByteArray Huge("\x00\x00\x01\x00", 4);
  const QByteArray Path = QByteArray("\x00\x00\x01\x00", 4) + QByteArray(65536, 'a');
  while (Huge.size() <= (qsizetype{17} << 20)) Huge += Path;
  const QByteArray Messages[] = {
      QByteArray("\xff\xff\xff\xff", 4),                  // too many paths
      QByteArray("\x01\x00\x00\x00\xff\xff\xff\x7f", 8),  // a path too long
      QByteArray("\x00\x00\x00\x00trailing", 12),         // bytes after the end
      Huge,
  };
  for (const QByteArray& Bytes : Messages) {
    QLocalSocket Client;
    Client.connectToServer(InstanceSocketPath());
    ASSERT_TRUE(Client.waitForConnected(3000));
    Client.write(Bytes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Client.state() == QLocalSocket::UnconnectedState; }, 20000))
        << Bytes.size();
  }
  EXPECT_TRUE(Received.empty());
}

// Where another user listens first, and what the environment says.
struct TForeignCase {
  const char* Name;
  const char* RuntimeDir;  // "unset", "nobody's" (0700, nobody's) or "open" (root's, 0777)
};

TEST_F(OtherInstanceTest, AnotherUserCannotReceiveTheFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be another user";
  const TForeignCase Cases[] = {{"no runtime folder", "unset"},
                                {"a runtime folder of another user", "nobody's"},
                                {"a runtime folder others may write", "open"}};
  // A shared temporary folder that every user may write, as /tmp is.
  const TTempFolder Shared;
  ::chmod(Shared.Path().c_str(), 01777);
  if (const std::optional<std::string> Why = UnreachableWhenUnprivileged(Shared.Path(), X_OK))
    GTEST_SKIP() << *Why;
  const std::string Nobodys = Shared.Path() + "/nobodys-runtime";
  const std::string Open = Shared.MakeFolder("open-runtime");
  ::chmod(Open.c_str(), 0777);
  const std::string Squatted = Shared.Path() + "/vorbin-" + std::to_string(::geteuid());
  const TScopedEnv Tmp("TMPDIR", Shared.Path());
  // The other user is there first, wherever a start might look: in the
  // shared folder (also under the names the runtime folder Qt would make and
  // this program's private folder would have there), and in the runtime
  // folders.
  TForeignListener Listener({}, {Nobodys, Squatted, Shared.Path() + "/runtime-root"},
                            {Shared.Path() + "/vorbin-instance", Squatted + "/vorbin-instance",
                             Nobodys + "/vorbin-instance", Open + "/vorbin-instance"});
  ASSERT_EQ(Listener.Sockets(), 4);
  const std::string File = Shared.MakeFile("secret name.txt", "abc");
  for (const TForeignCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Which = Case.RuntimeDir;
    const TScopedEnv RuntimeEnv("XDG_RUNTIME_DIR", Which == "unset"      ? std::nullopt
                                                   : Which == "nobody's" ? std::optional(Nobodys)
                                                                         : std::optional(Open));
    // No private folder: no hand-over and no listening, a window of its own.
    TInstanceServer Server;
    EXPECT_EQ(HandOverOrListen({File}, Server, std::chrono::seconds(3)), THandOver::NoWindow);
    EXPECT_FALSE(Server.Listening());
  }
  EXPECT_EQ(Listener.BytesReceived(), 0);
}

TEST_F(OtherInstanceTest, AListenerOfAnotherUserInThePrivateFolderGetsNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be another user";
  // Bound by root, listening as nobody: the peer check sees nobody.
  TFileDescriptor Bound(BoundSocket(InstanceSocketPath().toStdString()));
  ASSERT_TRUE(Bound.Valid());
  TForeignListener Listener({Bound.Get()}, {}, {});
  ASSERT_EQ(Listener.Sockets(), 1);
  TInstanceServer Server;
  EXPECT_EQ(HandOverOrListen({"/secret"}, Server, std::chrono::seconds(3)), THandOver::NoWindow);
  EXPECT_FALSE(Server.Listening());
  EXPECT_EQ(Listener.BytesReceived(), 0);
}

TEST_F(OtherInstanceTest, TheWindowRefusesAClientOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be another user";
  TInstanceServer Server;
  Listen(Server);
  const std::string Path = InstanceSocketPath().toStdString();
  // The client runs as nobody (its effective user, which the peer check
  // sees) but reaches root's private folder (its file-system user stays
  // root): it stands for any way another user might get a connection.
  int Report[2];
  ASSERT_EQ(::pipe(Report), 0);
  const pid_t Child = ::fork();
  if (Child == 0) {
    ::close(Report[0]);
    if (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0) ::_exit(2);
    ::setfsuid(0);
    TFileDescriptor Fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    Path.copy(Address.sun_path, sizeof Address.sun_path - 1);
    if (::connect(Fd.Get(), reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0) ::_exit(3);
    const QByteArray Bytes = Message({"/from another user"});
    // The window may close the connection before the last byte is sent: no
    // SIGPIPE, which would end this child before it reports.
    (void)!::send(Fd.Get(), Bytes.constData(), static_cast<size_t>(Bytes.size()), MSG_NOSIGNAL);
    pollfd Wait{Fd.Get(), POLLIN, 0};
    char Answer = 'n';
    if (::poll(&Wait, 1, 10000) > 0 && ::read(Fd.Get(), &Answer, 1) != 1) Answer = 'c';  // closed
    (void)!::write(Report[1], &Answer, 1);
    ::_exit(0);
  }
  ::close(Report[1]);
  int Status = 0;
  ASSERT_TRUE(QTest::qWaitFor([&] { return ::waitpid(Child, &Status, WNOHANG) == Child; }, 20000));
  ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << WEXITSTATUS(Status);
  const std::string Answer = ReadAll(Report[0]);
  ::close(Report[0]);
  EXPECT_EQ(Answer, "c");  // closed without an acknowledgement
  EXPECT_TRUE(Received.empty());
}

TEST_F(OtherInstanceTest, ARelativeNameFromADeletedFolderIsRefused) {
  for (const bool WindowRuns : {false, true}) {
    SCOPED_TRACE(WindowRuns ? "second start" : "first start");
    TInstanceServer Server;
    if (WindowRuns) Listen(Server);
    const std::string Gone = Runtime.MakeFolder(WindowRuns ? "gone2" : "gone1");
    TFileDescriptor Stderr;
    const pid_t Child = StartProgram({"notes.txt"}, Gone, Stderr, true);
    EXPECT_EQ(WaitForExit(Child, 20000), 1);
    const std::string Errors = ReadAll(Stderr.Get());
    EXPECT_NE(Errors.find("notes.txt"), std::string::npos) << Errors;
    EXPECT_NE(Errors.find("current folder"), std::string::npos) << Errors;
    EXPECT_TRUE(Received.empty());
  }
}

TEST_F(OtherInstanceTest, TwoFirstStartsAtOnceEndWithOneWindow) {
  // Copies of the program keep their settings beside themselves, here.
  const std::string Program = Runtime.Path() + "/vorbin";
  std::filesystem::copy_file(VORBIN_PROGRAM, Program);
  const std::string File = Runtime.MakeFile("a.txt", "abc");
  TFileDescriptor Errors[2];
  const pid_t Starts[] = {StartProgram({File}, Runtime.Path(), Errors[0], false, Program),
                          StartProgram({File}, Runtime.Path(), Errors[1], false, Program)};
  // The one that lost the race to listen hands its file over and ends.
  int Ended = -1;
  int Status = 0;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (int Index = 0; Index < 2 && Ended < 0; ++Index) {
          if (::waitpid(Starts[Index], &Status, WNOHANG) == Starts[Index]) Ended = Index;
        }
        return Ended >= 0;
      },
      30000));
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  // The other one is the window; a termination signal closes it cleanly.
  const pid_t Window = Starts[1 - Ended];
  EXPECT_EQ(::waitpid(Window, &Status, WNOHANG), 0);
  ::kill(Window, SIGTERM);
  EXPECT_EQ(WaitForExit(Window, 20000), 0);
}

}  // namespace
