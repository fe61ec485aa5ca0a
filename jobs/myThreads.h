// The worker module: the thread base that posts numbered notices to its
// owner, and the file hashing worker TCoderThread with StopAndFreeThread.
//
// Threads: a worker is created, set up (SetOwnerWindow, SetFile, OnProgress),
// started, paused, resumed and destroyed on the UI thread; Execute runs on
// the worker's own thread. The worker never waits for the UI thread.
//
// How an owner (a QObject living on the UI thread) receives a worker's events:
// override QObject::customEvent and let TPostedMessageEvent::FromEvent tell a
// worker's event from any other; it synchronises with the posting thread, so
// the event's fields may be read afterwards (a plain read of type() first
// would look like a race to a detector that cannot see Qt's own locks):
//
//   void TOwner::customEvent(QEvent* Event) {
//     const TPostedMessageEvent* Message = TPostedMessageEvent::FromEvent(Event);
//     if (Message == nullptr || !Worker) return;
//     if (Message->Message() == WM_CODER_PROGRESS) {
//       if (Worker->TakeProgressReport(*Message)) ShowProgress();
//     } else if (Message->Message() == WM_CODER_DONE &&
//                Message->WParam() == Worker->JobNumber()) {
//       CoderDone();  // a stale notice (its worker already destroyed) is dropped
//     }
//   }
//
// Both events carry the worker's job number as WParam: a number unique to
// each worker for the whole run (unlike an OS thread id, never reused), so a
// notice of a worker that was already stopped and destroyed never matches a
// later one. Progress events are posted only when the owner calls
// BindProgressToOwner() before the start. Reports and the notice are posted
// in the order they are made and Qt delivers posted events of one receiver in
// that order, so every report of a worker is handled before its notice.
#pragma once

#include <QEvent>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ChunkLoop.h"
#include "catalogue.h"
#include "myConfig.h"

class TChunkFile;

// The cause beside "FAILED" when the worker's thread could not be created.
inline constexpr const char* kThreadNotCreated = "Cannot create the worker thread";

// Message numbers posted to the owner.
inline constexpr int WM_CODER_DONE = 1026;      // completion notice ($0402)
inline constexpr int WM_CODER_PROGRESS = 1027;  // progress report (coalesced)

// The Qt event types of the two messages (the type number is the message
// number; both lie in Qt's user range).
QEvent::Type CoderDoneEventType();
QEvent::Type CoderProgressEventType();

// A numbered message with two parameters, posted to an owner QObject. The
// parameters are published with release/acquire so that the receiver sees
// every write its sender made before posting (also under ThreadSanitizer,
// which cannot see Qt's own locks).
class TPostedMessageEvent : public QEvent {
 public:
  TPostedMessageEvent(int Message, uint64_t WParam, int64_t LParam);
  ~TPostedMessageEvent() override;
  TPostedMessageEvent(const TPostedMessageEvent&) = delete;
  TPostedMessageEvent& operator=(const TPostedMessageEvent&) = delete;

  // Event itself when it is a live TPostedMessageEvent, else null. Safe for
  // any event; when it gives the event, everything its sender wrote before
  // posting is visible to the caller. Any thread.
  static const TPostedMessageEvent* FromEvent(const QEvent* Event);

  int Message() const;
  uint64_t WParam() const;
  int64_t LParam() const;

 private:
  int Message_;
  uint64_t WParam_;
  int64_t LParam_;
  std::atomic<bool> Published_{false};
};

// A thread that knows the QObject to which it posts its notices.
class TBaseThread : public QThread {
  Q_OBJECT

 public:
  // Creates the thread without starting it. PriorityLevel (0..6, see
  // PriorityFromName) is applied by the thread to itself when it starts.
  explicit TBaseThread(int PriorityLevel);
  ~TBaseThread() override;

  // Stores the receiver of PostToOwner and sets OwnerSet. Before the start
  // only; Owner must outlive the thread (stop it before destroying Owner).
  void SetOwnerWindow(QObject* Owner);
  bool IsOwnerSet() const { return OwnerSet; }

  // Posts (queues without waiting) the message with the two parameters to
  // OwnerWindow when OwnerSet; otherwise does nothing. Any thread.
  void PostToOwner(int Message, uint64_t WParam, int64_t LParam);

  // This worker's number: unique for the whole run, never 0.
  uint64_t JobNumber() const { return JobNumber_; }
  // The priority level the thread applies to itself when it starts.
  int PriorityLevel() const { return PriorityLevel_; }

  // Asks the thread to stop (QThread::requestInterruption) and releases it
  // when it is paused. Any thread; idempotent.
  void RequestStop();
  // Holds the thread between two steps of its work until Resume or
  // RequestStop. Any thread; idempotent.
  void Pause();
  void Resume();
  bool IsPaused() const;
  // True while the thread sits held by a pause (for tests and diagnostics).
  bool IsHeld() const;
  // Waits (on a condition variable) until the thread is held by a pause or
  // has ended its work, at most Timeout. True when held.
  bool WaitUntilHeld(std::chrono::milliseconds Timeout) const;

  // Waits for the end of the thread; afterwards everything the thread wrote
  // is visible to the caller. Not on the thread itself. Returns at once for a
  // thread that never started.
  void WaitForEnd();

  // Starts the thread (QThread::start) and tells whether it runs: false when
  // the system refused to create it (for example when the per-user process
  // limit is reached). QThread::start only warns then and leaves the thread
  // neither running nor finished; such a thread never runs Execute and counts
  // as ended.
  bool StartThread();

 protected:
  // The body of the thread, run by run() after the priority has been set.
  virtual void Execute() = 0;

  // For Execute: blocks while a pause is requested and no stop; returns true
  // when the thread may go on, false when the stop has been requested.
  // BeforeHold (may be empty) runs on this thread, holding no lock, when a
  // pause has been seen and before the thread is held.
  bool WaitWhilePaused(const std::function<void()>& BeforeHold = {});
  bool StopRequested() const { return StopFlag.load(); }

  QObject* OwnerWindow = nullptr;
  bool OwnerSet = false;

 private:
  void run() final;

  const uint64_t JobNumber_;
  const int PriorityLevel_;
  mutable std::mutex StateLock;
  mutable std::condition_variable StateChanged;
  // Written under StateLock (so that a waiter cannot miss the change), read
  // without it between chunks.
  std::atomic<bool> PauseRequested{false};
  std::atomic<bool> StopFlag{false};  // set with the Qt interruption request
  bool Held = false;                  // guarded by StateLock
  bool Ended = false;                 // guarded by StateLock
};

// Test hook: the next Count thread starts fail as when the system cannot
// create a thread, without asking it. Any thread.
void RefuseNextThreadStartsForTests(int Count);

// The file hashing worker: hashes the paths of Files with HashType in
// 16384-byte chunks and posts WM_CODER_DONE when it ends without a stop.
class TCoderThread : public TBaseThread {
  Q_OBJECT

 public:
  static constexpr size_t kChunkSize = kLoopChunkSize;
  static constexpr uint16_t kTicksPerReport = 50;
  // HashStream reads kReadSlotSize bytes a call and hashes them chunk by
  // chunk. For the types where it pays (ReadAheadPays) a reader thread reads
  // up to kReadSlots reads ahead while the worker hashes, and holds still
  // once the ring is full (a paused worker takes no further chunk).
  static constexpr size_t kReadSlotSize = kLoopSlotSize;
  static constexpr size_t kReadSlots = kLoopSlots;

  // Creates the worker without starting it; its priority level is
  // PriorityFromName(Settings.ThreadPriority), read now (UI thread).
  TCoderThread();
  ~TCoderThread() override;

  // Files becomes exactly {Path}; HashType takes Type. Before the start.
  void SetFile(const std::string& Path, TCodeType Type);

  // Starts the worker. When its thread cannot be created, the job ends at
  // once as if every file had failed: each result is "FAILED" with the cause
  // kThreadNotCreated, Processed stays 0 (nothing was read), and the final report and
  // WM_CODER_DONE are made on the calling thread, so that the owner finishes
  // the job the usual way. Returns false then. Once, on the owner's thread.
  bool Start();

  // Results entry 0 (the digest text, "FAILED", or empty), or an empty text
  // while Results has no entry (before Execute has sized it). Any thread;
  // final once the notice has been posted.
  std::string GetFirstResult() const;
  // A copy of every result, in the order of Files. Any thread.
  TStringsArray GetResults() const;
  // Why Results entry 0 is "FAILED": the system's text for the error or a
  // short cause (see ChunkFile.h and kThreadNotCreated); empty when the entry
  // is not "FAILED". Read as GetFirstResult.
  std::string GetFirstFailure() const;

  // OnProgress becomes a coalescing poster of WM_CODER_PROGRESS events to the
  // owner: a report posts an event unless one is still pending (the pending
  // one then stands for it) or one was posted less than kReportInterval ago.
  // A report held back by the interval is posted with the next report that
  // may go, or before the worker is held by a pause, so the owner's figures
  // never stand more than one report behind; the final report before the
  // notice is never held back. Before the start.
  void BindProgressToOwner();
  // The shortest time between two posted progress events: the window paints
  // at most 50 times a second, and a fast file would otherwise wake the UI
  // thread some 2000 times a second for figures no one sees.
  static constexpr std::chrono::milliseconds kReportInterval{20};
  // For the owner's handler of a WM_CODER_PROGRESS event (UI thread): true
  // when the event is this worker's; it is then no longer pending, and the
  // handler reads Progress afterwards (so no report is lost). False for
  // another worker's event, which the handler drops.
  bool TakeProgressReport(const TPostedMessageEvent& Event);
  // The same, given the event's WParam.
  bool TakeProgressReport(uint64_t EventJobNumber);

  // Paths of the job and the hash type; set before the start.
  TStringsArray Files;
  TCodeType HashType = 0;
  // Progress report, raised on the worker thread before and after each file,
  // after the job's first chunk and every further 50 chunks, and once at the
  // end. It must not wait for the UI thread. Empty: no reports. Set before
  // the start.
  std::function<void()> OnProgress;
  // Processed and Total are read whole by any thread at any time; FileName
  // only while the worker is held or has ended. Read Processed first, then
  // Total: when a file opens larger than the job's size, Total is raised before
  // Processed, so such a pair never shows more than 100 %. Neither ever
  // decreases during a run.
  TProgressStorage Progress;

 protected:
  void Execute() override;
  // Hashes one opened file; the digest text, or empty for hash type 0 or a
  // stop. Throws TFileFailure on a read failure, a change of the file's size
  // or times since it was opened (asked after each read of the ring and after
  // the last chunk), or content that is not its size; hash engine errors pass
  // on as they are.
  std::string HashStream(TChunkFile& File);

 private:
  // Raises OnProgress. Final: the job's last report, which is never held
  // back by the poster's interval.
  void Report(bool Final = false);
  void PostProgressReport();
  // Posts the report held back by the interval, if any (worker thread).
  void PostHeldReport();
  // Start's ending of a job whose thread was never created.
  void EndWithoutThread();

  uint16_t ProgressTicks = 0;  // worker thread only
  // The poster's state; the thread that makes the reports only (the worker,
  // or Start's caller when the thread could not be created).
  bool FinalReport = false;
  bool ReportHeld = false;
  std::chrono::steady_clock::time_point LastPosted{};
  mutable std::mutex ResultsLock;
  TStringsArray Results;   // guarded by ResultsLock
  TStringsArray Failures;  // the cause beside each "FAILED"; guarded by ResultsLock
  std::atomic<bool> ProgressPending{false};
};

// Stops the worker held by Worker (releasing it when paused), waits for its
// end, destroys it and empties Worker. Returns false, doing nothing, when
// Worker is empty. UI thread (never the worker's own).
bool StopAndFreeThread(std::unique_ptr<TCoderThread>& Worker);
