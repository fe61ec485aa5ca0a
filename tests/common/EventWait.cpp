// Event-loop waits of the tests.
#include "EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

bool WaitUntil(const std::function<bool()>& Done, std::chrono::milliseconds Timeout) {
  const QDeadlineTimer Deadline(Timeout);
  // The timer only wakes the loop so that the deadline is seen.
  QTimer Wake;
  Wake.start(20);
  while (!Done()) {
    if (Deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

bool DrainPostedEvents(std::chrono::milliseconds Timeout) {
  bool Reached = false;
  // A queued call is posted behind every event posted so far.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [&Reached] { Reached = true; }, Qt::QueuedConnection);
  return WaitUntil([&Reached] { return Reached; }, Timeout);
}
