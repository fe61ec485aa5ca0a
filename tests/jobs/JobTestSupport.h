// Shared helpers of the job tests: file contents and a QObject owner that records the
// worker's posted messages.
#pragma once

#include <QEvent>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "OracleDigest.h"
#include "TempFolder.h"
#include "catalogue.h"

// Size bytes of a fixed, non-repeating-looking pattern (Seed varies it).
std::string PatternBytes(size_t Size, uint32_t Seed = 1);

// Records the messages a worker posts; the test's stand-in for the window.
class TRecordingOwner : public QObject {
 public:
  struct TMessage {
    int Type;
    uint64_t WParam;
    int64_t LParam;
  };
  std::vector<TMessage> Messages;
  // Called for each message as it is handled (UI thread), after recording.
  std::function<void(const TMessage&)> OnMessage;

  size_t CountOf(int Type) const;
  // Runs the event loop until Done() holds or Timeout passes; true when Done.
  bool RunUntil(const std::function<bool()>& Done,
                std::chrono::milliseconds Timeout = std::chrono::seconds(30));

 protected:
  // Only workers post custom events to the owner; the event's own accessors
  // synchronise with the posting thread, so they are read before type().
  void customEvent(QEvent* Event) override;
};

// Delivers every event already posted (no waiting).
void DeliverPostedEvents();
