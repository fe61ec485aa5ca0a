// The runner of the window's background work.
#include "BackgroundJob.h"

#include <system_error>
#include <utility>

#include "FileHelpers.h"
#include "myConfig.h"

bool TJobControl::WaitWhilePaused() const {
  std::unique_lock Guard(Gate->Lock);
  Gate->Changed.wait(Guard, Token, [this] { return !Gate->Paused; });
  return !Token.stop_requested();
}

TBackgroundJob::TBackgroundJob(TAtEnd AtEnd_) : AtEnd(AtEnd_), Gate(std::make_shared<TJobControl::TGate>()) {}

TBackgroundJob::~TBackgroundJob() {
  RequestStop();
  Release();
}

void TBackgroundJob::Release() {
  if (!Thread.joinable()) return;
  if (AtEnd == TAtEnd::Join)
    Thread.join();
  else
    Thread.detach();  // it holds what it uses, and ends once it sees its stop
}

bool TBackgroundJob::Start(std::function<void(const TJobControl&)> Work) {
  return StartAt(std::move(Work), PriorityFromName(Settings.ThreadPriority));
}

bool TBackgroundJob::Start(std::function<void(const TJobControl&)> Work, const TJobControl& Within) {
  return StartAt(std::move(Work), Within.PriorityLevel());
}

bool TBackgroundJob::StartAt(std::function<void(const TJobControl&)> Work, int Level) {
  Release();
  try {
    Thread = std::jthread([Work = std::move(Work), Gate = Gate, Level](std::stop_token Token) {
      ApplyThreadPriority(Level);
      TJobControl Control;
      Control.Token = std::move(Token);
      Control.Gate = Gate;
      Control.Level = Level;
      Work(Control);
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void TBackgroundJob::RequestStop() {
  // The flag is set under the gate's lock, so a work between its look at
  // the stop and its wait cannot miss the wake-up (the wait also wakes on
  // the token itself).
  std::lock_guard Guard(Gate->Lock);
  Thread.request_stop();
}

void TBackgroundJob::Pause() {
  std::lock_guard Guard(Gate->Lock);
  Gate->Paused = true;
}

void TBackgroundJob::Resume() {
  {
    std::lock_guard Guard(Gate->Lock);
    Gate->Paused = false;
  }
  Gate->Changed.notify_all();
}

void TBackgroundJob::Join() {
  if (AtEnd == TAtEnd::Join && Thread.joinable()) Thread.join();
}
