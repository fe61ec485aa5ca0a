// The sidecar lookup's thread: its answers handed over on the test's thread,
// a lookup asked while another waits replacing it with nothing left to
// collect, destruction that never waits for a lookup stuck in a read, and
// the real lookup in a folder of many large lists.
#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EventWait.h"
#include "SidecarLookup.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;

TDigestType Sha256() { return *DigestTypeFromName("SHA256"); }

// A lookup of the path "/held" stays in it, whatever Quit says, until the
// test lets it go: a read stuck in a slow file system. Other paths answer
// at once with a match naming them.
struct TGate {
  std::mutex Lock;
  std::condition_variable Changed;
  std::vector<std::string> Looked;  // the paths looked at
  bool Entered = false;
  bool Released = false;
  bool Finished = false;
  bool LetGoByTheTest = false;  // rather than by the safeguard below
  bool SawQuit = false;

  // Waits until Done holds; false only when something is badly wrong.
  template <typename TDoneTest>
  bool Wait(TDoneTest Done) {
    std::unique_lock Guard(Lock);
    return Changed.wait_for(Guard, 60s, Done);
  }
  void Release() {
    std::lock_guard Guard(Lock);
    Released = true;
    Changed.notify_all();
  }
};

TSidecarLookup::TLook HeldLook(const std::shared_ptr<TGate>& Gate) {
  return
      [Gate](const std::string& Path, const TDigestType&, const std::string&, const std::atomic<bool>& Quit) {
        std::unique_lock Guard(Gate->Lock);
        Gate->Looked.push_back(Path);
        if (Path == "/held") {
          Gate->Entered = true;
          Gate->Changed.notify_all();
          // The safeguard only ends a test that would otherwise never end.
          Gate->LetGoByTheTest = Gate->Changed.wait_for(Guard, 30s, [&Gate] { return Gate->Released; });
          Gate->SawQuit = Quit;
          Gate->Finished = true;
          Gate->Changed.notify_all();
        }
        return std::optional<TVerdict>(TVerdict{TVerdictKind::Match, Path, {}});
      };
}

TEST(SidecarLookup, DestroyingItWhileALookupIsStuckReturnsAtOnce) {
  const auto Gate = std::make_shared<TGate>();
  size_t Answers = 0;
  auto Lookup = std::make_unique<TSidecarLookup>(
      [&Answers](uint64_t, const std::optional<TVerdict>&) { ++Answers; }, HeldLook(Gate));
  Lookup->Start(1, "/held", Sha256(), "00");
  ASSERT_TRUE(Gate->Wait([&Gate] { return Gate->Entered; }));

  Lookup.reset();  // must not wait for the lookup
  Gate->Release();
  ASSERT_TRUE(Gate->Wait([&Gate] { return Gate->Finished; }));
  EXPECT_TRUE(Gate->LetGoByTheTest);
  EXPECT_TRUE(Gate->SawQuit);
  ASSERT_TRUE(DrainPostedEvents());
  EXPECT_EQ(Answers, 0u);
}

TEST(SidecarLookup, ALookupReplacedWhileWaitingLeavesNothingToCollect) {
  const auto Gate = std::make_shared<TGate>();
  std::vector<uint64_t> Given;
  TSidecarLookup Lookup(
      [&Given](uint64_t Number, const std::optional<TVerdict>&) { Given.push_back(Number); }, HeldLook(Gate));
  Lookup.Start(1, "/held", Sha256(), "00");
  ASSERT_TRUE(Gate->Wait([&Gate] { return Gate->Entered; }));
  Lookup.Start(2, "/dropped", Sha256(), "00");
  Lookup.Start(3, "/newest", Sha256(), "00");
  EXPECT_TRUE(Lookup.Collecting());
  Gate->Release();

  ASSERT_TRUE(WaitUntil([&Given] { return Given.size() == 2; }));
  EXPECT_EQ(Given, (std::vector<uint64_t>{1, 3}));
  EXPECT_EQ(Gate->Looked, (std::vector<std::string>{"/held", "/newest"}));
  // Nothing is outstanding: the timer no longer wakes the thread.
  EXPECT_FALSE(Lookup.Collecting());
}

// Hard links to one large list, under many names a list may have: the
// real lookup reads a few of them and says it stopped.
TEST(SidecarLookup, AFolderOfManyLargeListsGetsAnAnswer) {
  TTempFolder Dir;
  const std::string File = Dir.MakeFile("f.iso", "content");
  std::string Lines;
  for (int Number = 0; Lines.size() < 1024 * 1024; ++Number)
    Lines += std::string(64, '0') + "  other-" + std::to_string(Number) + ".iso\n";
  const std::string List = Dir.MakeFile("list", Lines);
  for (int Number = 0; Number < 64; ++Number) {
    std::string Name = Number % 2 == 0 ? "sha256sums" : "checksums";
    for (size_t I = 0; I < Name.size(); ++I)
      if (((Number >> (I % 5)) & 1) != 0 && Name[I] >= 'a') Name[I] = static_cast<char>(Name[I] - 'a' + 'A');
    if (Number % 3 == 0) Name += ".txt";
    std::error_code Error;  // names repeat: a few are made once
    std::filesystem::create_hard_link(List, Dir / Name, Error);
  }

  std::optional<std::optional<TVerdict>> Answer;
  TSidecarLookup Lookup([&Answer](uint64_t, const std::optional<TVerdict>& Verdict) { Answer = Verdict; });
  Lookup.Start(1, File, Sha256(), std::string(64, '1'));
  ASSERT_TRUE(WaitUntil([&Answer] { return Answer.has_value(); }));
  // Sixteen lists are read, unless the time runs out first on a slow build
  // (the sanitizers'): either way the lookup ends and says why.
  ASSERT_TRUE(Answer->has_value());
  EXPECT_EQ((*Answer)->Kind, TVerdictKind::ReadInPart);
  if ((*Answer)->Limit == TReadLimit::Count)
    EXPECT_EQ((*Answer)->Amount, kSidecarCountLimit);
  else
    EXPECT_EQ((*Answer)->Limit, TReadLimit::Time);
}

}  // namespace
