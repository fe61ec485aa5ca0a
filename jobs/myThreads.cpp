// The thread base with its posted messages, pause and stop, and the file
// hashing worker.
#include "myThreads.h"

#include <QCoreApplication>

#include <exception>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ChunkFile.h"
#include "ChunkLoop.h"
#include "EventQueue.h"
#include "ReadAhead.h"
#include "digest_text.h"
#include "myModules.h"

namespace {

// Job numbers start at 1 and are never reused while the program runs.
std::atomic<uint64_t> NextJobNumber{1};

constexpr const char* kFailed = "FAILED";

// Every TPostedMessageEvent alive, so that a receiver can tell one from any
// other event without trusting its type number. The lock also carries the
// event's fields from the posting thread to the receiver.
std::mutex LiveEventsLock;
std::unordered_set<const QEvent*>& LiveEvents() {
  static std::unordered_set<const QEvent*> Events;
  return Events;
}

// Thread starts still to be refused by the test hook.
std::atomic<int> RefusedStartsForTests{0};

// Takes one refusal from the test hook, if one is left.
bool TakeRefusedStart() {
  int Left = RefusedStartsForTests.load();
  while (Left > 0 && !RefusedStartsForTests.compare_exchange_weak(Left, Left - 1)) {
  }
  return Left > 0;
}

}  // namespace

QEvent::Type CoderDoneEventType() { return static_cast<QEvent::Type>(WM_CODER_DONE); }
QEvent::Type CoderProgressEventType() { return static_cast<QEvent::Type>(WM_CODER_PROGRESS); }

// ---- TPostedMessageEvent ----------------------------------------------------

TPostedMessageEvent::TPostedMessageEvent(int Message, uint64_t WParam, int64_t LParam)
    : QEvent(static_cast<QEvent::Type>(Message)), Message_(Message), WParam_(WParam), LParam_(LParam) {
  Published_.store(true, std::memory_order_release);
  const std::lock_guard Guard(LiveEventsLock);
  LiveEvents().insert(this);
}

// The event is freed on the receiving thread; the acquire pairs with the
// sender's release so that the memory's last writes come before the free.
TPostedMessageEvent::~TPostedMessageEvent() {
  (void)Published_.load(std::memory_order_acquire);
  const std::lock_guard Guard(LiveEventsLock);
  LiveEvents().erase(this);
}

const TPostedMessageEvent* TPostedMessageEvent::FromEvent(const QEvent* Event) {
  if (Event == nullptr) return nullptr;
  const std::lock_guard Guard(LiveEventsLock);
  if (LiveEvents().count(Event) == 0) return nullptr;
  return static_cast<const TPostedMessageEvent*>(Event);
}

int TPostedMessageEvent::Message() const {
  (void)Published_.load(std::memory_order_acquire);
  return Message_;
}

uint64_t TPostedMessageEvent::WParam() const {
  (void)Published_.load(std::memory_order_acquire);
  return WParam_;
}

int64_t TPostedMessageEvent::LParam() const {
  (void)Published_.load(std::memory_order_acquire);
  return LParam_;
}

// ---- TBaseThread ------------------------------------------------------------

TBaseThread::TBaseThread(int PriorityLevel)
    : QThread(nullptr), JobNumber_(NextJobNumber.fetch_add(1)), PriorityLevel_(PriorityLevel) {}

TBaseThread::~TBaseThread() = default;

void TBaseThread::SetOwnerWindow(QObject* Owner) {
  OwnerWindow = Owner;
  OwnerSet = true;
}

void TBaseThread::PostToOwner(int Message, uint64_t WParam, int64_t LParam) {
  if (!OwnerSet || OwnerWindow == nullptr) return;
  // postEvent takes ownership of the event and never waits for the receiver.
  auto Event = std::make_unique<TPostedMessageEvent>(Message, WParam, LParam);
  PostToEventQueue(OwnerWindow, Event.release());
}

void TBaseThread::RequestStop() {
  requestInterruption();
  {
    std::lock_guard Guard(StateLock);
    StopFlag.store(true);
  }
  StateChanged.notify_all();
}

void TBaseThread::Pause() {
  std::lock_guard Guard(StateLock);
  PauseRequested.store(true);
}

void TBaseThread::Resume() {
  {
    std::lock_guard Guard(StateLock);
    PauseRequested.store(false);
  }
  StateChanged.notify_all();
}

bool TBaseThread::IsPaused() const { return PauseRequested.load(); }

bool TBaseThread::IsHeld() const {
  std::lock_guard Guard(StateLock);
  return Held;
}

bool TBaseThread::WaitUntilHeld(std::chrono::milliseconds Timeout) const {
  std::unique_lock Guard(StateLock);
  StateChanged.wait_for(Guard, Timeout, [this] { return Held || Ended; });
  return Held;
}

void TBaseThread::WaitForEnd() {
  wait();
  // The hand-over of the thread's writes: see the end of run().
  std::lock_guard Guard(StateLock);
}

bool TBaseThread::StartThread() {
  if (!TakeRefusedStart()) {
    start();
    // A created thread is running, or has already finished its work.
    if (isRunning() || isFinished()) return true;
  }
  // Never created: nothing will run, so waiters must not wait for it.
  {
    std::lock_guard Guard(StateLock);
    Ended = true;
  }
  StateChanged.notify_all();
  return false;
}

void RefuseNextThreadStartsForTests(int Count) { RefusedStartsForTests.store(Count); }

bool TBaseThread::WaitWhilePaused(const std::function<void()>& BeforeHold) {
  if (!PauseRequested.load()) return !StopFlag.load();
  if (BeforeHold) BeforeHold();
  std::unique_lock Guard(StateLock);
  if (PauseRequested.load() && !StopFlag.load()) {
    Held = true;
    StateChanged.notify_all();
    // Nothing is held here that the UI thread may wait for: only this
    // condition variable, which Resume and RequestStop signal.
    StateChanged.wait(Guard, [this] { return !PauseRequested.load() || StopFlag.load(); });
    Held = false;
  }
  return !StopFlag.load();
}

void TBaseThread::run() {
  ApplyThreadPriority(PriorityLevel_);
  try {
    Execute();
  } catch (...) {
    // Execute keeps its errors; nothing may leave the thread.
  }
  // Signalled under the lock: WaitForEnd takes the same lock after Qt's
  // wait, so this last touch of the object comes before its destruction
  // also in ThreadSanitizer's view (Qt's own end-of-thread signalling is
  // invisible to it).
  std::lock_guard Guard(StateLock);
  Ended = true;
  StateChanged.notify_all();
}

// ---- TCoderThread -----------------------------------------------------------

TCoderThread::TCoderThread() : TBaseThread(PriorityFromName(Settings.ThreadPriority)) {}

TCoderThread::~TCoderThread() {
  // A worker destroyed while running (never the job cycle's way) is stopped
  // first: QThread must not be destroyed while its thread runs.
  RequestStop();
  WaitForEnd();
}

void TCoderThread::SetFile(const std::string& Path, TCodeType Type) {
  Files.assign(1, Path);
  HashType = Type;
}

bool TCoderThread::Start() {
  if (StartThread()) return true;
  EndWithoutThread();
  return false;
}

void TCoderThread::EndWithoutThread() {
  const int64_t Total = GetTotalSize(Files);
  Progress.Total.store(Total > 0 ? Total : 1);
  // Nothing was read: the job shows where it stopped, not a finished one.
  Progress.Processed.store(0);
  Progress.FileName = Files.empty() ? std::string() : NameOfPath(Files.front());
  {
    std::lock_guard Guard(ResultsLock);
    Results.assign(Files.size(), kFailed);
    Failures.assign(Files.size(), kThreadNotCreated);
  }
  Report(true);
  PostToOwner(WM_CODER_DONE, JobNumber(), 0);
}

std::string TCoderThread::GetFirstResult() const {
  std::lock_guard Guard(ResultsLock);
  return Results.empty() ? std::string() : Results.front();
}

TStringsArray TCoderThread::GetResults() const {
  std::lock_guard Guard(ResultsLock);
  return Results;
}

std::string TCoderThread::GetFirstFailure() const {
  std::lock_guard Guard(ResultsLock);
  return Failures.empty() ? std::string() : Failures.front();
}

void TCoderThread::BindProgressToOwner() {
  OnProgress = [this] { PostProgressReport(); };
}

void TCoderThread::PostProgressReport() {
  const auto Now = std::chrono::steady_clock::now();
  if (!FinalReport && LastPosted != std::chrono::steady_clock::time_point{} &&
      Now - LastPosted < kReportInterval) {
    ReportHeld = true;
    return;
  }
  ReportHeld = false;
  LastPosted = Now;
  // One report event at a time: while one is pending, it stands for this
  // report too, because its handler reads the progress record after
  // TakeProgressReport has cleared the flag.
  if (!ProgressPending.exchange(true)) PostToOwner(WM_CODER_PROGRESS, JobNumber(), 0);
}

void TCoderThread::PostHeldReport() {
  if (!ReportHeld) return;
  ReportHeld = false;
  LastPosted = std::chrono::steady_clock::now();
  if (!ProgressPending.exchange(true)) PostToOwner(WM_CODER_PROGRESS, JobNumber(), 0);
}

bool TCoderThread::TakeProgressReport(const TPostedMessageEvent& Event) {
  return TakeProgressReport(Event.WParam());
}

bool TCoderThread::TakeProgressReport(uint64_t EventJobNumber) {
  if (EventJobNumber != JobNumber()) return false;
  ProgressPending.store(false);
  return true;
}

void TCoderThread::Report(bool Final) {
  FinalReport = Final;
  if (OnProgress) OnProgress();
  FinalReport = false;
}

void TCoderThread::Execute() {
  ProgressTicks = 64;  // the job's first chunk reports at once
  Progress.Processed.store(0);
  Progress.Total.store(0);
  Progress.FileName.clear();
  bool AnyFailed = false;
  try {
    const int64_t Total = GetTotalSize(Files);
    Progress.Total.store(Total > 0 ? Total : 1);
    {
      std::lock_guard Guard(ResultsLock);
      Results.assign(Files.size(), std::string());
      Failures.assign(Files.size(), std::string());
    }
    for (size_t Index = 0; Index < Files.size(); ++Index) {
      Progress.FileName = NameOfPath(Files[Index]);
      Report();
      std::string Text;
      std::string Failure;
      try {
        TChunkFile File(Files[Index]);
        Text = HashStream(File);
      } catch (const std::exception& Error) {
        Text = kFailed;
        Failure = Error.what();
      } catch (...) {
        Text = kFailed;
        Failure = "Unknown error";
      }
      AnyFailed = AnyFailed || Text == kFailed;
      {
        std::lock_guard Guard(ResultsLock);
        Results[Index] = std::move(Text);
        Failures[Index] = std::move(Failure);
      }
      Report();
      if (StopRequested()) break;
    }
  } catch (...) {
    // A failure in the loop's own bookkeeping ends the loop; the files not
    // reached keep empty results and the job still ends below.
  }
  if (StopRequested()) return;
  // A job that ends well shows all of it done. A file that failed keeps the
  // position really reached, so that the final figures do not show a failed
  // file as read to its end (nor a speed it never had).
  if (!AnyFailed) Progress.Processed.store(Progress.Total.load());
  Report(true);
  PostToOwner(WM_CODER_DONE, JobNumber(), 0);
}

std::string TCoderThread::HashStream(TChunkFile& File) {
  if (HashType == 0) return std::string();
  const std::unique_ptr<AHash> Hash = CreateHashByType(HashType);
  std::vector<uint8_t> Digest(static_cast<size_t>(Hash->GetDigestSize()));
  TChunkLoopHooks Hooks;
  // A report held back by the poster's interval goes out before a pause
  // holds the worker, so the figures stand where the worker stopped; a
  // worker released by a stop takes no further chunk.
  Hooks.MayGoOn = [this] { return WaitWhilePaused([this] { PostHeldReport(); }); };
  Hooks.ChunkHashed = [this](size_t Got) {
    // A file that grew between the job's size and its open raises Total
    // first, so that Processed never passes it and never has to step back.
    const int64_t Processed = Progress.Processed.load() + static_cast<int64_t>(Got);
    if (Processed > Progress.Total.load()) Progress.Total.store(Processed);
    Progress.Processed.store(Processed);
    ++ProgressTicks;
    if (OnProgress && ProgressTicks >= kTicksPerReport) {
      Report();
      ProgressTicks = 0;
    }
    return !StopRequested();
  };
  std::string Result = HashChunkFile(File, *Hash, HashType, Digest.data(), Hooks, nullptr, true);
  if (StopRequested()) return std::string();
  return Result;
}

bool StopAndFreeThread(std::unique_ptr<TCoderThread>& Worker) {
  if (!Worker) return false;
  Worker->RequestStop();
  Worker->WaitForEnd();
  Worker.reset();
  return true;
}
