// How work off the window's thread hands its results to the window: the one
// place in the program, besides the file hashing worker's own notices, that
// posts to the window's event queue.
//
// Why one place, and this way: a job that posted an event for every result
// would flood the queue (a folder of a million small files, a list check
// reading a file a millisecond), and the window would answer no key until it
// had worked through them; a result posted to a window already closed must
// never run. So a job appends its results to a mailbox under a lock, at
// most one notice waits in the queue for each mailbox, and the owner takes
// everything that has gathered when the notice runs on its own thread. The
// notice is queued on an object the mailbox owns: Qt drops the posted events
// of an object when it is destroyed, so a mailbox destroyed first (its
// window closed) gets none, and a sender that outlives it posts nothing more.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "EventQueue.h"

// The object a mailbox's notices are posted to, on the owner's thread. A
// notice is made under the mailbox's lock; the receiver takes that lock
// before it looks at an event, so that everything the sender wrote (the
// event itself included) is seen as written, also by a race checker that
// cannot see Qt's own locks.
class TMailboxReceiver : public QObject {
 public:
  TMailboxReceiver(std::mutex& Lock_, std::function<void()> OnNotice_)
      : Lock(Lock_), OnNotice(std::move(OnNotice_)) {}
  static QEvent::Type NoticeType() {
    static const auto Type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return Type;
  }

 protected:
  bool event(QEvent* Event) override {
    bool Notice = false;
    {
      std::lock_guard Guard(Lock);
      Notice = Event->type() == NoticeType();
    }
    if (!Notice) return QObject::event(Event);
    OnNotice();
    return true;
  }

 private:
  std::mutex& Lock;
  std::function<void()> OnNotice;
};

template <class TItem>
class TMailbox {
  struct TShared {
    std::mutex Lock;
    std::deque<TItem> Items;      // under Lock
    QObject* Receiver = nullptr;  // under Lock; null once the mailbox is gone
    bool NoticePending = false;   // under Lock
  };

 public:
  // Deliver gets the items on the thread that made the mailbox (which has an
  // event loop), in the order they were posted, up to MaxPerDelivery at a
  // time: the rest come with a later turn of the event loop, behind the keys
  // and clicks that came in meanwhile.
  explicit TMailbox(std::function<void(std::vector<TItem>&)> Deliver_,
                    size_t MaxPerDelivery_ = std::numeric_limits<size_t>::max())
      : Deliver(std::move(Deliver_)),
        MaxPerDelivery(std::max<size_t>(MaxPerDelivery_, 1)),
        Shared(std::make_shared<TShared>()) {
    Receiver = std::make_unique<TMailboxReceiver>(Shared->Lock, [this] { Take(); });
    Shared->Receiver = Receiver.get();
  }
  // Items posted and not yet delivered are dropped, and so is everything
  // posted afterwards. Does not wait for any sender.
  ~TMailbox() {
    {
      std::lock_guard Guard(Shared->Lock);
      Shared->Receiver = nullptr;
      Shared->Items.clear();
    }
    Receiver.reset();  // removes its pending notice from the queue
  }
  TMailbox(const TMailbox&) = delete;
  TMailbox& operator=(const TMailbox&) = delete;

  // The job's end: may be copied to any thread and outlive the mailbox.
  class TSender {
   public:
    // Appends Item; queues a notice unless one is pending. Any thread.
    void Post(TItem Item) const {
      if (!Shared) return;
      std::lock_guard Guard(Shared->Lock);
      if (Shared->Receiver == nullptr) return;
      Shared->Items.push_back(std::move(Item));
      Notify(Shared);
    }
    // Replaces what waits undelivered with Item: for figures of which only
    // the latest counts. Any thread.
    void Replace(TItem Item) const {
      if (!Shared) return;
      std::lock_guard Guard(Shared->Lock);
      if (Shared->Receiver == nullptr) return;
      Shared->Items.clear();
      Shared->Items.push_back(std::move(Item));
      Notify(Shared);
    }

   private:
    friend class TMailbox;
    explicit TSender(std::shared_ptr<TShared> Shared_) : Shared(std::move(Shared_)) {}
    std::shared_ptr<TShared> Shared;
  };

  TSender Sender() const { return TSender(Shared); }

  // Drops what waits undelivered. Owner's thread.
  void Clear() {
    std::lock_guard Guard(Shared->Lock);
    Shared->Items.clear();
  }
  // True while items wait undelivered. Owner's thread.
  bool Waiting() const {
    std::lock_guard Guard(Shared->Lock);
    return !Shared->Items.empty();
  }

 private:
  // Under Shared's lock, with a receiver.
  static void Notify(const std::shared_ptr<TShared>& State) {
    if (State->NoticePending) return;
    State->NoticePending = true;
    // Queued on the receiver, which is alive while the lock is held; the
    // notice runs only while the receiver lives, and the mailbox with it.
    PostToEventQueue(State->Receiver, new QEvent(TMailboxReceiver::NoticeType()));
  }

  void Take() {
    std::vector<TItem> Taken;
    {
      std::lock_guard Guard(Shared->Lock);
      Shared->NoticePending = false;
      const size_t Count = std::min(Shared->Items.size(), MaxPerDelivery);
      Taken.assign(std::make_move_iterator(Shared->Items.begin()),
                   std::make_move_iterator(Shared->Items.begin() + static_cast<ptrdiff_t>(Count)));
      Shared->Items.erase(Shared->Items.begin(), Shared->Items.begin() + static_cast<ptrdiff_t>(Count));
      if (!Shared->Items.empty()) Notify(Shared);
    }
    if (!Taken.empty() && Deliver) Deliver(Taken);
  }

  std::function<void(std::vector<TItem>&)> Deliver;
  const size_t MaxPerDelivery;
  std::shared_ptr<TShared> Shared;
  std::unique_ptr<TMailboxReceiver> Receiver;
};
