// The sidecar lookup's thread and the hand-over of its answers.
#include "SidecarLookup.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

struct TSidecarLookup::TShared {
  struct TRequest {
    uint64_t Number = 0;
    std::string Path;
    TDigestType Type;
    std::string Digest;
  };

  TLook Look;
  std::atomic<bool> Quit{false};  // also read, without the lock, by the reading
  std::mutex Lock;
  std::condition_variable Wake;
  std::deque<TRequest> Requests;  // under Lock
};

TSidecarLookup::TSidecarLookup(TDone Done_, TLook Look)
    : Done(std::move(Done_)),
      Shared(std::make_shared<TShared>()),
      Answers([this](std::vector<TAnswer>& Found) {
        Outstanding -= Found.size();
        // Done may start another lookup: no lock is held while it runs.
        for (const TAnswer& Answer : Found) Done(Answer.Number, Answer.Verdict);
      }) {
  Shared->Look = Look ? std::move(Look)
                      : [](const std::string& Path, const TDigestType& Type, const std::string& Digest,
                           const std::atomic<bool>& Quit) {
                          TSidecarLimits Limits;
                          Limits.Quit = &Quit;
                          return LookForSidecar(Path, Type, Digest, Limits);
                        };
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
  if (!Started) {
    Started = Job.Start([State = Shared, Sender = Answers.Sender()](const TJobControl& Control) {
      Run(State, Sender, Control);
    });
    if (!Started) {
      // No thread: no answer, as when nothing lies beside the file.
      std::lock_guard Guard(Shared->Lock);
      Shared->Requests.clear();
      Outstanding = 0;
    }
  }
}

void TSidecarLookup::Run(const std::shared_ptr<TShared>& State, const TMailbox<TAnswer>::TSender& Answers,
                         const TJobControl& Control) {
  for (;;) {
    TShared::TRequest Request;
    {
      std::unique_lock Guard(State->Lock);
      State->Wake.wait(Guard, [&State] { return State->Quit || !State->Requests.empty(); });
      if (State->Quit || Control.StopRequested()) return;
      Request = std::move(State->Requests.front());
      State->Requests.pop_front();
    }
    std::optional<TVerdict> Verdict = State->Look(Request.Path, Request.Type, Request.Digest, State->Quit);
    if (State->Quit) return;
    Answers.Post({Request.Number, std::move(Verdict)});
  }
}
