// Looks for the checksums published beside a file (LookForSidecar) as a
// background job, so a large list or a slow folder never holds up the
// window, and hands each answer back on the thread that made the lookup.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "BackgroundJob.h"
#include "DigestVerdict.h"
#include "Mailbox.h"

class TSidecarLookup {
 public:
  // Done runs on the thread that made the lookup (which has an event loop),
  // soon after the answer is found.
  using TDone = std::function<void(uint64_t Number, const std::optional<TVerdict>& Verdict)>;
  // One lookup, on the lookup's thread: LookForSidecar with the usual limits
  // unless a test gives another. It should return soon once Quit is set.
  using TLook =
      std::function<std::optional<TVerdict>(const std::string& Path, const TDigestType& Type,
                                            const std::string& Digest, const std::atomic<bool>& Quit)>;
  explicit TSidecarLookup(TDone Done, TLook Look = {});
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

  // True while an answer is outstanding.
  bool Collecting() const { return Outstanding != 0; }

 private:
  struct TShared;  // what the lookup's thread shares with this object
  struct TAnswer {
    uint64_t Number = 0;
    std::optional<TVerdict> Verdict;
  };

  // The lookup's thread.
  static void Run(const std::shared_ptr<TShared>& State, const TMailbox<TAnswer>::TSender& Answers,
                  const TJobControl& Control);

  TDone Done;
  // Owned with the lookup's thread, which may outlive this object by the
  // one read it is in when told to stop.
  std::shared_ptr<TShared> Shared;
  TMailbox<TAnswer> Answers;
  TBackgroundJob Job{TBackgroundJob::TAtEnd::LetGo};
  bool Started = false;
  size_t Outstanding = 0;  // asked and not yet given (this object's thread only)
};
