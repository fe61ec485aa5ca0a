// Paces a window's repaints.
#include "PaintPacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

TPaintPacer::TPaintPacer(QWidget& PacedWindow, std::chrono::milliseconds PaintInterval)
    : QObject(&PacedWindow), Window(PacedWindow), Interval(PaintInterval) {
  Deferred.setSingleShot(true);
  Deferred.setTimerType(Qt::PreciseTimer);
  connect(&Deferred, &QTimer::timeout, this, &TPaintPacer::PaintNow);
  Window.installEventFilter(this);
}

bool TPaintPacer::eventFilter(QObject* Watched, QEvent* Event) {
  // A window paints what is marked for it when it takes an update request,
  // posted or (for an immediate repaint) sent. One that comes too soon after
  // the last paint is held back, and a single request follows when the
  // interval is up.
  if (Watched != &Window || Event->type() != QEvent::UpdateRequest || Sending) return false;
  const auto Since = std::chrono::milliseconds(SinceLastPaint.isValid() ? SinceLastPaint.elapsed() : 0);
  if (SinceLastPaint.isValid() && Since < Interval) {
    if (!Deferred.isActive()) Deferred.start(Interval - Since);
    return true;
  }
  // Painted now: a held request waiting for its timer is answered too.
  Deferred.stop();
  SinceLastPaint.start();
  return false;
}

void TPaintPacer::PaintNow() {
  SinceLastPaint.start();
  QEvent Request(QEvent::UpdateRequest);
  Sending = true;
  QCoreApplication::sendEvent(&Window, &Request);
  Sending = false;
}
