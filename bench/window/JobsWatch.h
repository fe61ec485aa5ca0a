// Watches an event loop while the job cycle works: ticks every 10 ms, keeps
// the longest time between two ticks (how long the loop could not answer a
// key such as Escape) and quits the application once dropped folders have
// been walked, the queue is empty and no job is under way.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

#include "FileQueue.h"
#include "JobCycle.h"

class TJobsWatch {
 public:
  explicit TJobsWatch(const TJobCycle& WatchedCycle) : Cycle(WatchedCycle) {
    Tick.setTimerType(Qt::PreciseTimer);
    Tick.setInterval(10);
    QObject::connect(&Tick, &QTimer::timeout, [this] { OnTick(); });
  }

  // Starts the clock: call just before the jobs are handed to the cycle.
  void Start() {
    Clock.start();
    LastTick = 0;
    Tick.start();
  }

  double ElapsedMs() const { return static_cast<double>(EndNs) / 1e6; }
  double LongestGapMs() const { return static_cast<double>(LongestGapNs) / 1e6; }

 private:
  void OnTick() {
    const qint64 Now = Clock.nsecsElapsed();
    LongestGapNs = std::max(LongestGapNs, Now - LastTick);
    LastTick = Now;
    if (IsQueueEmpty() && !Cycle.JobUnderWay() && !Cycle.TakingDroppedFiles()) {
      EndNs = Now;
      Tick.stop();
      QCoreApplication::quit();
    }
  }

  const TJobCycle& Cycle;
  QTimer Tick;
  QElapsedTimer Clock;
  qint64 LastTick = 0;
  qint64 LongestGapNs = 0;
  qint64 EndNs = 0;
};
