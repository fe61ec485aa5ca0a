// Shared helpers of the job tests.
#include "JobTestSupport.h"

#include <QCoreApplication>

#include "EventWait.h"
#include "myThreads.h"

// Fills Size bytes from a xorshift generator, so the same Size and Seed give the same bytes on
// every run.
std::string PatternBytes(size_t Size, uint32_t Seed) {
  std::string Bytes(Size, '\0');
  // The seed is scrambled and offset so that nearby seeds start far apart; Seed 0 starts the state
  // at 12345 rather than at zero, where xorshift would stay at zero.
  uint32_t X = Seed * 2654435761u + 12345u;
  for (auto& B : Bytes) {
    X ^= X << 13;
    X ^= X >> 17;
    X ^= X << 5;
    // Each byte is the top eight bits of the state after one shift round.
    B = static_cast<char>(X >> 24);
  }
  return Bytes;
}

size_t TRecordingOwner::CountOf(int Type) const {
  size_t Count = 0;
  for (const auto& M : Messages) Count += M.Type == Type ? 1 : 0;
  return Count;
}

void TRecordingOwner::customEvent(QEvent* Event) {
  const TPostedMessageEvent* Posted = TPostedMessageEvent::FromEvent(Event);
  if (Posted == nullptr) return;
  const int Type = Posted->Message();
  // Only done and progress messages are recorded; any other posted message is dropped.
  if (Type != WM_CODER_DONE && Type != WM_CODER_PROGRESS) return;
  Messages.push_back({Type, Posted->WParam(), Posted->LParam()});
  // The callback runs after push_back, so it already sees this message in Messages and in CountOf.
  if (OnMessage) OnMessage(Messages.back());
}

bool TRecordingOwner::RunUntil(const std::function<bool()>& Done, std::chrono::milliseconds Timeout) {
  return WaitUntil(Done, Timeout);
}

// Handles only events already queued on this thread and returns without waiting for more.
void DeliverPostedEvents() { QCoreApplication::sendPostedEvents(); }
