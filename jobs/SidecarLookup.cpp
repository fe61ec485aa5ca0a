// The sidecar lookup's thread.
#include "SidecarLookup.h"

#include <QMetaObject>
#include <QObject>

#include <utility>

TSidecarLookup::TSidecarLookup(QObject& Receiver_, TDone Done_)
    : Receiver(Receiver_), Done(std::move(Done_)) {
  Pool.setMaxThreadCount(1);
}

TSidecarLookup::~TSidecarLookup() {
  Pool.clear();
  Pool.waitForDone();
}

void TSidecarLookup::Start(uint64_t Number, const std::string& Path, const TDigestType& Type,
                           const std::string& Digest) {
  Pool.start([this, Number, Path, Type, Digest] {
    std::optional<TVerdict> Verdict = LookForSidecar(Path, Type, Digest);
    // Queued to the receiver, with its own copy of Done: if the receiver
    // goes first, its pending calls go with it.
    QMetaObject::invokeMethod(
        &Receiver, [Answer = Done, Number, Verdict = std::move(Verdict)] { Answer(Number, Verdict); },
        Qt::QueuedConnection);
  });
}
