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

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "DigestVerdict.h"

class QObject;

class TSidecarLookup {
 public:
  // Done runs on the thread that made the lookup (which has an event loop),
  // at most a few ms after the answer is found.
  using TDone = std::function<void(uint64_t Number, const std::optional<TVerdict>& Verdict)>;
  TSidecarLookup(QObject& Receiver, TDone Done);
  // Waits for the lookup under way; its answer and those of lookups not
  // started are then never given.
  ~TSidecarLookup();
  TSidecarLookup(const TSidecarLookup&) = delete;
  TSidecarLookup& operator=(const TSidecarLookup&) = delete;

  // Looks for the sidecars of the file at Path, hashed with Type to Digest;
  // Done gets Number with the answer. Lookups run one after another; only the
  // newest matters to the caller (each job's digest replaces the last one's),
  // so lookups still waiting when another is asked are dropped unanswered,
  // and a queue of many small files never lists their folder once a file.
  void Start(uint64_t Number, const std::string& Path, const TDigestType& Type, const std::string& Digest);

 private:
  struct TRequest {
    uint64_t Number = 0;
    std::string Path;
    TDigestType Type;
    std::string Digest;
  };
  struct TAnswer {
    uint64_t Number = 0;
    std::optional<TVerdict> Verdict;
  };

  void Run();      // the lookup thread
  void Collect();  // the timer: gives the answers found so far

  static constexpr std::chrono::milliseconds kCollectInterval{5};

  TDone Done;
  QTimer Timer;
  std::thread Thread;  // started with the first lookup
  std::mutex Lock;
  std::condition_variable Wake;
  std::deque<TRequest> Requests;  // under Lock
  std::deque<TAnswer> Answers;    // under Lock
  size_t Outstanding = 0;         // under Lock: asked and not yet given
  bool Quit = false;              // under Lock
};
