// Looks for the checksums published beside a file (LookForSidecar) on a
// thread of its own, so a large list or a slow folder never holds up the
// window, and hands each answer back on the receiver's thread.
#pragma once

#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "DigestVerdict.h"

class QObject;

class TSidecarLookup {
 public:
  // Done runs on Receiver's thread, through its event loop. Receiver must
  // outlive the lookup.
  using TDone = std::function<void(uint64_t Number, const std::optional<TVerdict>& Verdict)>;
  TSidecarLookup(QObject& Receiver, TDone Done);
  // Waits for the lookups under way; their answers are then never given.
  ~TSidecarLookup();
  TSidecarLookup(const TSidecarLookup&) = delete;
  TSidecarLookup& operator=(const TSidecarLookup&) = delete;

  // Looks for the sidecars of the file at Path, hashed with Type to Digest;
  // Done gets Number with the answer. Lookups run one after another, in the
  // order asked.
  void Start(uint64_t Number, const std::string& Path, const TDigestType& Type, const std::string& Digest);

 private:
  QObject& Receiver;
  TDone Done;
  QThreadPool Pool;
};
