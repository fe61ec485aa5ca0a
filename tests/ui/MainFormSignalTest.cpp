// The real program ended by a signal during a job (SIGTERM at log-out, SIGINT
// from Ctrl+C, SIGHUP when its terminal goes): it stops the worker, writes
// Vorbin.ini once and exits 0, also when a second signal comes during the
// shut-down.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FileDescriptor.h"
#include "TempFolder.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// True once process Pid holds File open (its worker is reading it).
bool HoldsOpen(pid_t Pid, const std::string& File) {
  std::error_code Error;
  for (const auto& Entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(Pid) + "/fd", Error)) {
    if (std::filesystem::read_symlink(Entry.path(), Error) == File) return true;
  }
  return false;
}

// Waits for Pid's end, at most Limit; its exit status, -1 when it did not
// exit normally or in time (it is then killed).
int WaitForExit(pid_t Pid, std::chrono::milliseconds Limit) {
  const auto Deadline = std::chrono::steady_clock::now() + Limit;
  int Status = 0;
  while (::waitpid(Pid, &Status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > Deadline) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, &Status, 0);
      return -1;
    }
    std::this_thread::sleep_for(10ms);
  }
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

// How many times Vorbin.ini was written into the watched folder: replaced
// by a rename, or written in place.
int IniWrites(int Watch) {
  int Writes = 0;
  alignas(inotify_event) char Buffer[16384];
  ssize_t Length;
  while ((Length = ::read(Watch, Buffer, sizeof Buffer)) > 0) {
    for (char* At = Buffer; At < Buffer + Length;) {
      const auto* Event = reinterpret_cast<const inotify_event*>(At);
      if (Event->len > 0 && std::string(Event->name) == "Vorbin.ini" &&
          (Event->mask & (IN_MOVED_TO | IN_CLOSE_WRITE))) {
        ++Writes;
      }
      At += sizeof(inotify_event) + Event->len;
    }
  }
  return Writes;
}

// The signal, and how many times it is sent.
struct TSignalCase {
  int Signal;
  const char* Name;
  int Count;
};

void PrintTo(const TSignalCase& Case, std::ostream* Out) {
  *Out << "SIG" << Case.Name << (Case.Count == 1 ? " once" : " twice");
}

class SignalTest : public ::testing::TestWithParam<TSignalCase> {};

TEST_P(SignalTest, ASignalDuringAJobClosesTheWindowCleanly) {
  const TTempFolder Dir;
  const std::string Folder = Dir.Path();
  // The program keeps its settings beside itself when that folder is
  // writable: a copy in the temporary folder keeps the test's to itself.
  const std::string Program = Folder + "/vorbin";
  std::filesystem::copy_file(VORBIN_PROGRAM, Program);
  const std::string Big = Folder + "/big.bin";
  std::ofstream(Big).close();
  std::filesystem::resize_file(Big, 64ull << 30);

  const TFileDescriptor Watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  ASSERT_TRUE(Watch.Valid());
  ASSERT_GE(::inotify_add_watch(Watch.Get(), Folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);

  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // A runtime folder of its own: no other Vorbin window takes the file.
  ::setenv("XDG_RUNTIME_DIR", Folder.c_str(), 1);
  std::vector<char*> Args = {const_cast<char*>(Program.c_str()), const_cast<char*>(Big.c_str()), nullptr};
  pid_t Pid = 0;
  ASSERT_EQ(::posix_spawn(&Pid, Program.c_str(), nullptr, nullptr, Args.data(), environ), 0);

  const auto Deadline = std::chrono::steady_clock::now() + 30s;
  while (!HoldsOpen(Pid, Big) && std::chrono::steady_clock::now() < Deadline)
    std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(HoldsOpen(Pid, Big)) << "the job did not start";

  for (int Count = 0; Count < GetParam().Count; ++Count) ::kill(Pid, GetParam().Signal);
  // 64 GiB would take a minute to hash: ending in time means the worker was
  // stopped, not waited for.
  EXPECT_EQ(WaitForExit(Pid, 20s), 0);
  EXPECT_EQ(IniWrites(Watch.Get()), 1);
  const std::string Text = ReadFileBytes(Folder + "/Vorbin.ini");
  EXPECT_NE(Text.find("[Formats]\r\nCodeType=SHA1\r\n"), std::string::npos);
}

// Log-out or shutdown (SIGTERM), Ctrl+C in the terminal (SIGINT), the
// terminal closed (SIGHUP).
const TSignalCase SignalCases[] = {
    {SIGTERM, "TERM", 1}, {SIGTERM, "TERM", 2}, {SIGINT, "INT", 1},
    {SIGINT, "INT", 2},   {SIGHUP, "HUP", 1},   {SIGHUP, "HUP", 2},
};

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::ValuesIn(SignalCases), [](const auto& Info) {
  return "SIG" + std::string(Info.param.Name) + (Info.param.Count == 1 ? "Once" : "Twice");
});

}  // namespace
