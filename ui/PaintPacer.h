// Paces a window's repaints: at most one per interval. A window whose jobs
// take a fraction of a millisecond each (a folder of small files) would
// otherwise be painted again after every job, and painting would cost more
// than the hashing. What changes in between stays marked in the window's
// repaint manager and is drawn with the next paint, so nothing is lost.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

class QWidget;

class TPaintPacer : public QObject {
 public:
  // Window: a top-level window; the pacer is its child and its event filter.
  TPaintPacer(QWidget& Window, std::chrono::milliseconds Interval);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void PaintNow();

  QWidget& Window;
  const std::chrono::milliseconds Interval;
  QElapsedTimer SinceLastPaint;
  QTimer Deferred;
  bool Sending = false;
};
