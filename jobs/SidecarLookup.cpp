// The sidecar lookup's thread and the timer that hands its answers over.
#include "SidecarLookup.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

struct TSidecarLookup::TShared {
  struct TRequest {
    uint64_t Number = 0;
    std::string Path;
    TDigestType Type;
    std::string Digest;
  };
  struct TAnswer {
    uint64_t Number = 0;
    std::optional<TVerdict> Verdict;
  };

  TLook Look;
  std::atomic<bool> Quit{false};  // also read, without the lock, by the reading
  std::mutex Lock;
  std::condition_variable Wake;
  std::deque<TRequest> Requests;  // under Lock
  std::deque<TAnswer> Answers;    // under Lock
};

TSidecarLookup::TSidecarLookup(QObject& Receiver, TDone Done_, TLook Look)
    : Done(std::move(Done_)), Shared(std::make_shared<TShared>()) {
  Shared->Look = Look ? std::move(Look)
                      : [](const std::string& Path, const TDigestType& Type, const std::string& Digest,
                           const std::atomic<bool>& Quit) {
                          TSidecarLimits Limits;
                          Limits.Quit = &Quit;
                          return LookForSidecar(Path, Type, Digest, Limits);
                        };
  Timer.moveToThread(Receiver.thread());
  Timer.setInterval(kCollectInterval);
  QObject::connect(&Timer, &QTimer::timeout, [this] { Collect(); });
}

TSidecarLookup::~TSidecarLookup() {
  // Never joined: a read stuck in a slow file system must not hold up the
  // window's closing. The thread sees Quit between two reads and ends,
  // dropping its share of the state.
  {
    std::lock_guard Guard(Shared->Lock);
    Shared->Quit = true;
    Shared->Requests.clear();
  }
  Shared->Wake.notify_all();
}

void TSidecarLookup::Start(uint64_t Number, const std::string& Path, const TDigestType& Type,
                           const std::string& Digest) {
  {
    std::lock_guard Guard(Shared->Lock);
    Outstanding -= Shared->Requests.size();
    Shared->Requests.clear();
    Shared->Requests.push_back({Number, Path, Type, Digest});
    ++Outstanding;
  }
  Shared->Wake.notify_all();
  if (!ThreadStarted) {
    std::thread([State = Shared] { Run(State); }).detach();
    ThreadStarted = true;
  }
  Timer.start();
}

void TSidecarLookup::Run(const std::shared_ptr<TShared>& State) {
  for (;;) {
    TShared::TRequest Request;
    {
      std::unique_lock Guard(State->Lock);
      State->Wake.wait(Guard, [&State] { return State->Quit || !State->Requests.empty(); });
      if (State->Quit) return;
      Request = std::move(State->Requests.front());
      State->Requests.pop_front();
    }
    std::optional<TVerdict> Verdict = State->Look(Request.Path, Request.Type, Request.Digest, State->Quit);
    std::lock_guard Guard(State->Lock);
    if (State->Quit) return;
    State->Answers.push_back({Request.Number, std::move(Verdict)});
  }
}

void TSidecarLookup::Collect() {
  std::deque<TShared::TAnswer> Found;
  {
    std::lock_guard Guard(Shared->Lock);
    Found.swap(Shared->Answers);
  }
  Outstanding -= Found.size();
  if (Outstanding == 0) Timer.stop();
  // Done may start another lookup: the lock is not held while it runs.
  for (const TShared::TAnswer& Answer : Found) Done(Answer.Number, Answer.Verdict);
}
