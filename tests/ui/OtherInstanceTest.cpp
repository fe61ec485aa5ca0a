// A second start with files hands them to the running window; a socket left
// by a crash does not block the next start; a malformed message is refused.
#include <QCoreApplication>
#include <QLocalSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>

#include "OtherInstance.h"
#include "TempFolder.h"

extern char** environ;

namespace {

class OtherInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", Runtime.Path().c_str(), 1); }
  TTempFolder Runtime;
  std::vector<TStringsArray> Received;
  std::function<void(const TStringsArray&)> Record = [this](const TStringsArray& Paths) {
    Received.push_back(Paths);
  };
};

TEST_F(OtherInstanceTest, ASecondStartHandsItsFilesToTheRunningWindow) {
  const TInstanceServer Server(Record);
  ASSERT_TRUE(Server.Listening());
  const std::string File = Runtime.MakeFile("a file.txt", "abc");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The second start runs in another folder and names one file by a
  // relative path: the window gets it whole.
  const std::string Program = VORBIN_PROGRAM;
  std::vector<char*> Args = {const_cast<char*>(Program.c_str()), const_cast<char*>("a file.txt"),
                             const_cast<char*>("/missing"), nullptr};
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addchdir_np(&Actions, Runtime.Path().c_str());
  pid_t Pid = 0;
  ASSERT_EQ(::posix_spawn(&Pid, Program.c_str(), &Actions, nullptr, Args.data(), environ), 0);
  posix_spawn_file_actions_destroy(&Actions);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Received.empty(); }, 20000));
  int Status = 0;
  const bool Ended = QTest::qWaitFor([&] { return ::waitpid(Pid, &Status, WNOHANG) == Pid; }, 20000);
  if (!Ended) {
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, &Status, 0);
  }
  EXPECT_TRUE(Ended && WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  ASSERT_EQ(Received.size(), 1u);
  EXPECT_EQ(Received[0], (TStringsArray{File, "/missing"}));
}

TEST_F(OtherInstanceTest, WithoutARunningWindowNothingIsHandedOver) {
  EXPECT_FALSE(HandToRunningInstance({"/tmp/x"}));
}

TEST_F(OtherInstanceTest, AStaleSocketIsReplaced) {
  // A crashed window leaves its socket file behind.
  std::ofstream(InstanceSocketPath().toStdString()) << "";
  const TInstanceServer Server(Record);
  ASSERT_TRUE(Server.Listening());
  // In-process client on the same loop: the message is taken once the loop runs.
  QLocalSocket Client;
  Client.connectToServer(InstanceSocketPath());
  ASSERT_TRUE(Client.waitForConnected(3000));
  Client.write(QByteArray("\x01\x00\x00\x00\x03\x00\x00\x00/ab", 11));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Received.empty(); }, 5000));
  EXPECT_EQ(Received[0], TStringsArray{"/ab"});
  // A second window does not take the socket from the first.
  const TInstanceServer Second(Record);
  EXPECT_FALSE(Second.Listening());
}

TEST_F(OtherInstanceTest, AMalformedMessageIsRefusedUnread) {
  const TInstanceServer Server(Record);
  const QByteArray Messages[] = {
      QByteArray("\xff\xff\xff\xff", 4),                  // too many paths
      QByteArray("\x01\x00\x00\x00\xff\xff\xff\x7f", 8),  // a path too long
      QByteArray("\x00\x00\x00\x00trailing", 12),         // bytes after the end
  };
  for (const QByteArray& Message : Messages) {
    QLocalSocket Client;
    Client.connectToServer(InstanceSocketPath());
    ASSERT_TRUE(Client.waitForConnected(3000));
    Client.write(Message);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Client.state() == QLocalSocket::UnconnectedState; }, 5000));
  }
  EXPECT_TRUE(Received.empty());
}

}  // namespace
