// Posting to a window's queue.
#include "EventQueue.h"

#include <QCoreApplication>

namespace {

// The call into Qt. A race checker's unwinder, walking frame pointers through
// a library built without them, loses the frame that calls the library and
// shows its caller: this one is that frame, so that PostToEventQueue shows.
__attribute__((noinline)) void PostNow(QObject* Receiver, QEvent* Event) {
  QCoreApplication::postEvent(Receiver, Event);
  asm volatile("" ::: "memory");  // no tail call: the frame stays
}

}  // namespace

// A function of its own, never inlined, so that a race checker can tell its
// calls apart: Qt guards each thread's queue of posted events with its own
// futex-based mutex, which ThreadSanitizer cannot see in the uninstrumented
// library, so two threads posting at once look like a race on the queue's
// storage (tests/tsan.supp names this function for that reason), and so
// may the main thread taking events from it.
__attribute__((noinline)) void PostToEventQueue(QObject* Receiver, QEvent* Event) {
  PostNow(Receiver, Event);
  asm volatile("" ::: "memory");  // no tail call: the frame stays
}
