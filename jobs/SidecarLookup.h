// Looks for the checksums published beside a file (LookForSidecar) on a
// thread of its own, so a large list or a slow folder never holds up the
// window, and hands each answer back on the thread that made the lookup.
//
// The answers are collected by a timer on that thread rather than posted to
// it: the worker already posts its events to the window, and a lookup's
// thread posting at the same moment would share Qt's event queue through a
// lock that race checkers cannot see.
#pragma once

#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "DigestVerdict.h"

class QObject;

class TSidecarLookup {
 public:
  // Done runs on the thread that made the lookup (which has an event loop),
  // at most a few ms after the answer is found.
  using TDone = std::function<void(uint64_t Number, const std::optional<TVerdict>& Verdict)>;
  // One lookup, on the lookup's thread: LookForSidecar with the usual limits
  // unless a test gives another. It should return soon once Quit is set.
  using TLook =
      std::function<std::optional<TVerdict>(const std::string& Path, const TDigestType& Type,
                                            const std::string& Digest, const std::atomic<bool>& Quit)>;
  TSidecarLookup(QObject& Receiver, TDone Done, TLook Look = {});
  // Returns at once, even while a lookup reads a huge list: the lookup is
  // told to stop and its thread ends on its own without touching this
  // object. Answers not yet given are never given.
  ~TSidecarLookup();
  TSidecarLookup(const TSidecarLookup&) = delete;
  TSidecarLookup& operator=(const TSidecarLookup&) = delete;

  // Looks for the sidecars of the file at Path, hashed with Type to Digest;
  // Done gets Number with the answer. Lookups run one after another; only the
  // newest matters to the caller (each job's digest replaces the last one's),
  // so lookups still waiting when another is asked are dropped unanswered,
  // and a queue of many small files never lists their folder once a file.
  void Start(uint64_t Number, const std::string& Path, const TDigestType& Type, const std::string& Digest);

  // True while an answer is outstanding: only then does the timer that
  // collects them run.
  bool Collecting() const { return Timer.isActive(); }

 private:
  struct TShared;  // what the lookup's thread shares with this object

  static void Run(const std::shared_ptr<TShared>& State);  // the lookup thread
  void Collect();                                          // the timer: gives the answers found so far

  static constexpr std::chrono::milliseconds kCollectInterval{5};

  TDone Done;
  QTimer Timer;
  // Owned with the lookup's thread, which may outlive this object by the
  // one read it is in when told to stop.
  std::shared_ptr<TShared> Shared;
  bool ThreadStarted = false;
  size_t Outstanding = 0;  // asked and not yet given (this object's thread only)
};
