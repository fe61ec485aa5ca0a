// The sidecar lookup's thread and the timer that hands its answers over.
#include "SidecarLookup.h"

#include <QObject>

#include <utility>

TSidecarLookup::TSidecarLookup(QObject& Receiver, TDone Done_) : Done(std::move(Done_)) {
  Timer.moveToThread(Receiver.thread());
  Timer.setInterval(kCollectInterval);
  QObject::connect(&Timer, &QTimer::timeout, [this] { Collect(); });
}

TSidecarLookup::~TSidecarLookup() {
  {
    std::lock_guard Guard(Lock);
    Quit = true;
    Requests.clear();
  }
  Wake.notify_all();
  if (Thread.joinable()) Thread.join();
}

void TSidecarLookup::Start(uint64_t Number, const std::string& Path, const TDigestType& Type,
                           const std::string& Digest) {
  {
    std::lock_guard Guard(Lock);
    Outstanding -= Requests.size();
    Requests.clear();
    Requests.push_back({Number, Path, Type, Digest});
    ++Outstanding;
  }
  Wake.notify_all();
  if (!Thread.joinable()) Thread = std::thread([this] { Run(); });
  Timer.start();
}

void TSidecarLookup::Run() {
  for (;;) {
    TRequest Request;
    {
      std::unique_lock Guard(Lock);
      Wake.wait(Guard, [this] { return Quit || !Requests.empty(); });
      if (Quit) return;
      Request = std::move(Requests.front());
      Requests.pop_front();
    }
    std::optional<TVerdict> Verdict = LookForSidecar(Request.Path, Request.Type, Request.Digest);
    std::lock_guard Guard(Lock);
    Answers.push_back({Request.Number, std::move(Verdict)});
  }
}

void TSidecarLookup::Collect() {
  std::deque<TAnswer> Found;
  {
    std::lock_guard Guard(Lock);
    Found.swap(Answers);
    Outstanding -= Found.size();
    if (Outstanding == 0) Timer.stop();
  }
  // Done may start another lookup: the lock is not held while it runs.
  for (const TAnswer& Answer : Found) Done(Answer.Number, Answer.Verdict);
}
