// ApplyThreadPriority changes the calling thread only.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "FileHelpers.h"

namespace {

// getpriority with PRIO_PROCESS and a thread id reads that one thread's nice value on Linux. This
// lets the tests tell the calling thread apart from the process and from the main thread.
int NiceOf(pid_t Thread) { return getpriority(PRIO_PROCESS, static_cast<id_t>(Thread)); }

int PolicyOfThisThread() {
  int Policy = -1;
  sched_param Param{};
  pthread_getschedparam(pthread_self(), &Policy, &Param);
  return Policy;
}

struct TSeen {
  int Before = 0, After = 0, Policy = 0;
};

// Applies the levels in order on a new thread and reports its nice value and
// scheduling class before and after.
TSeen OnNewThread(std::initializer_list<int> Levels) {
  TSeen Seen;
  // The worker captures Seen by reference, which holds only because join below waits before Seen
  // is returned. Before is read inside the worker, so it is that thread's own starting value.
  std::thread Worker([&] {
    Seen.Before = NiceOf(gettid());
    for (int Level : Levels) ApplyThreadPriority(Level);
    Seen.After = NiceOf(gettid());
    Seen.Policy = PolicyOfThisThread();
  });
  Worker.join();
  return Seen;
}

TEST(ThreadPriority, NormalLeavesTheThreadAsItIs) {
  TSeen Seen = OnNewThread({3});
  EXPECT_EQ(Seen.After, Seen.Before);
  EXPECT_EQ(Seen.Policy, SCHED_OTHER);
}

TEST(ThreadPriority, LowerLevelsRaiseNiceOfTheCallingThreadOnly) {
  int Process = NiceOf(getpid());
  int Main = NiceOf(gettid());
  TSeen Lowest = OnNewThread({1});
  // Expected values are clamped to 19, the highest nice. With a process nice of 15, level 1 asks
  // for 25 and gets 19.
  EXPECT_EQ(Lowest.After, std::min(Process + 10, 19));
  TSeen Lower = OnNewThread({2});
  EXPECT_EQ(Lower.After, std::min(Process + 5, 19));
  // Counted from the process, not added up.
  TSeen Twice = OnNewThread({1, 1});
  EXPECT_EQ(Twice.After, std::min(Process + 10, 19));
  // Three workers each changed their own nice, yet the main thread's value is unchanged.
  EXPECT_EQ(NiceOf(gettid()), Main);
}

TEST(ThreadPriority, IdleUsesTheIdleClassAndOtherLevelsLeaveIt) {
  EXPECT_EQ(OnNewThread({0}).Policy, SCHED_IDLE);
  TSeen Back = OnNewThread({0, 2});
  EXPECT_EQ(Back.Policy, SCHED_OTHER);
  // After level 0 and then level 2, the worker is back in SCHED_OTHER with the level-2 offset
  // counted from the process nice.
  EXPECT_EQ(Back.After, std::min(NiceOf(getpid()) + 5, 19));
  EXPECT_EQ(PolicyOfThisThread(), SCHED_OTHER);
}

TEST(ThreadPriority, HigherLevelsApplyOrAreSilentlyRefused) {
  int Process = NiceOf(getpid());
  for (auto [Level, Offset] : {std::pair{4, -5}, {5, -10}, {6, -15}}) {
    TSeen Seen = OnNewThread({Level});
    // Clamped at -20, the lowest nice. A process at nice -18 asking for level 4 wants -23 and so
    // expects -20.
    int Wanted = std::max(Process + Offset, -20);
    // Raising needs privilege (or a nice limit); without it nothing changes.
    EXPECT_TRUE(Seen.After == Wanted || Seen.After == Seen.Before) << Level << ": " << Seen.After;
    // As root no refusal is allowed, so the exact value must be reached.
    if (geteuid() == 0) {
      EXPECT_EQ(Seen.After, Wanted) << Level;
    }
  }
}

TEST(ThreadPriority, LevelsOutsideTheRangeChangeNothing) {
  for (int Level : {-1, 7, 1000}) {
    TSeen Seen = OnNewThread({Level});
    EXPECT_EQ(Seen.After, Seen.Before);
    EXPECT_EQ(Seen.Policy, SCHED_OTHER);
  }
}

}  // namespace
