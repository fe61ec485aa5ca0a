// Work off the window's thread: one runner for the folder walk, the lookup
// beside a file, the list check and the list maker. It owns the thread, tells
// it to stop, holds it on a pause, and gives it the thread priority the user
// chose; results go back to the window through a TMailbox, never by posting
// to the window from the work itself.
//
// Created, started, paused and destroyed on one thread (the window's).
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

// What the work is given: its stop and the pause gate, both usable after
// the job object is gone.
class TJobControl {
 public:
  bool StopRequested() const { return Token.stop_requested(); }
  const std::stop_token& StopToken() const { return Token; }
  // The thread priority the work runs at, for a job it starts itself.
  int PriorityLevel() const { return Level; }
  // Blocks while a pause is asked and no stop; true when the work may go on,
  // false once the stop has been asked.
  bool WaitWhilePaused() const;

 private:
  friend class TBackgroundJob;
  struct TGate {
    std::mutex Lock;
    std::condition_variable_any Changed;
    bool Paused = false;  // under Lock
  };
  std::stop_token Token;
  std::shared_ptr<TGate> Gate;
  int Level = 0;
};

class TBackgroundJob {
 public:
  // What the owner's end does with a thread still running. Join waits for it
  // (work that ends soon once told to stop). LetGo lets it end on its own,
  // so that a window never waits for a read stuck in a slow file system;
  // such work co-owns everything it uses and reports only through a
  // mailbox's sender.
  enum class TAtEnd { Join, LetGo };

  explicit TBackgroundJob(TAtEnd AtEnd);
  // Asks the work to stop, then joins or lets it go as AtEnd says.
  ~TBackgroundJob();
  TBackgroundJob(const TBackgroundJob&) = delete;
  TBackgroundJob& operator=(const TBackgroundJob&) = delete;

  // Runs Work on a new thread at the settings' thread priority (read now,
  // on the window's thread), or at Within's for a job that a job starts. A
  // thread of an earlier Start is first waited for (Join) or let go. False
  // when the system cannot create a thread: nothing runs then.
  bool Start(std::function<void(const TJobControl&)> Work);
  bool Start(std::function<void(const TJobControl&)> Work, const TJobControl& Within);
  // Asks the work to stop and releases a pause. Idempotent.
  void RequestStop();
  // Holds the work at its next WaitWhilePaused until Resume or a stop.
  void Pause();
  void Resume();
  // Waits for the thread of the last Start to end (never for LetGo work
  // still running: that one is only asked to stop by the destructor).
  void Join();

 private:
  void Release();  // joins or lets go of Thread, as AtEnd says
  bool StartAt(std::function<void(const TJobControl&)> Work, int Level);

  const TAtEnd AtEnd;
  std::shared_ptr<TJobControl::TGate> Gate;
  std::jthread Thread;
};
