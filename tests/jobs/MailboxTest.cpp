// The runner of background work and its mailbox to the window: results come
// in order and coalesced, a mailbox gone first gets nothing and costs its
// senders nothing, and a paused job stops when told. Run under
// ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "BackgroundJob.h"
#include "EventWait.h"
#include "Mailbox.h"

namespace {

using namespace std::chrono_literals;

TEST(Mailbox, ManyItemsFromAJobArriveInOrderWithFewNotices) {
  std::vector<int> Got;
  size_t Deliveries = 0;
  TMailbox<int> Box([&](std::vector<int>& Items) {
    ++Deliveries;
    Got.insert(Got.end(), Items.begin(), Items.end());
  });
  constexpr int kCount = 20000;
  TBackgroundJob Job(TBackgroundJob::TAtEnd::Join);
  ASSERT_TRUE(Job.Start([Sender = Box.Sender()](const TJobControl&) {
    for (int I = 0; I < kCount; ++I) Sender.Post(I);
  }));
  ASSERT_TRUE(WaitUntil([&] { return Got.size() == kCount; }));
  for (int I = 0; I < kCount; ++I) ASSERT_EQ(Got[static_cast<size_t>(I)], I);
  // One notice waits at a time: the items gathered while it waited come
  // with it.
  EXPECT_LT(Deliveries, static_cast<size_t>(kCount));
}

TEST(Mailbox, ALargeBacklogComesInTurnsAndReplaceKeepsOnlyTheLatest) {
  std::vector<size_t> Sizes;
  TMailbox<int> Box([&](std::vector<int>& Items) { Sizes.push_back(Items.size()); }, 1000);
  for (int I = 0; I < 2500; ++I) Box.Sender().Post(I);
  ASSERT_TRUE(WaitUntil([&] { return Sizes.size() == 3; }));
  EXPECT_EQ(Sizes, (std::vector<size_t>{1000, 1000, 500}));

  std::vector<int> Latest;
  TMailbox<int> Figures([&](std::vector<int>& Items) { Latest = Items; });
  for (int I = 1; I <= 3; ++I) Figures.Sender().Replace(I);
  ASSERT_TRUE(DrainPostedEvents());
  EXPECT_EQ(Latest, (std::vector<int>{3}));
}

TEST(Mailbox, AMailboxGoneFirstGetsNothingAndItsSendersPostInVain) {
  size_t Delivered = 0;
  std::optional<TMailbox<int>::TSender> Kept;
  {
    TMailbox<int> Box([&](std::vector<int>&) { ++Delivered; });
    Kept = Box.Sender();
    Kept->Post(1);  // its notice is queued and dropped with the box
  }
  std::atomic<bool> Posted{false};
  std::thread Late([&] {
    Kept->Post(2);
    Kept->Replace(3);
    Posted = true;
  });
  Late.join();
  EXPECT_TRUE(Posted);
  ASSERT_TRUE(DrainPostedEvents());
  EXPECT_EQ(Delivered, 0u);
}

TEST(BackgroundJob, APausedJobStopsWhenToldAndALetGoJobNeverHoldsItsOwner) {
  std::atomic<int> Steps{0};
  std::atomic<bool> Ended{false};
  {
    TBackgroundJob Job(TBackgroundJob::TAtEnd::Join);
    Job.Pause();
    ASSERT_TRUE(Job.Start([&](const TJobControl& Control) {
      while (Control.WaitWhilePaused()) ++Steps;
      Ended = true;
    }));
    std::this_thread::sleep_for(20ms);  // time enough to run, were it not held
    EXPECT_EQ(Steps.load(), 0);
    Job.RequestStop();
    Job.Join();
    EXPECT_TRUE(Ended);
  }

  // A job let go keeps running after its owner, until it sees its stop.
  struct TGate {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Open = false;
    bool SawStop = false;
    bool Done = false;
  };
  const auto Gate = std::make_shared<TGate>();
  {
    TBackgroundJob Job(TBackgroundJob::TAtEnd::LetGo);
    ASSERT_TRUE(Job.Start([Gate](const TJobControl& Control) {
      std::unique_lock Guard(Gate->Lock);
      Gate->Changed.wait(Guard, [&Gate] { return Gate->Open; });
      Gate->SawStop = Control.StopRequested();
      Gate->Done = true;
      Gate->Changed.notify_all();
    }));
  }  // returns while the job waits
  std::unique_lock Guard(Gate->Lock);
  EXPECT_FALSE(Gate->Done);
  Gate->Open = true;
  Gate->Changed.notify_all();
  ASSERT_TRUE(Gate->Changed.wait_for(Guard, 30s, [&Gate] { return Gate->Done; }));
  EXPECT_TRUE(Gate->SawStop);
}

}  // namespace
