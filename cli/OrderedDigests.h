// Hashing up to N files at once (-j N) while every result is reported in
// the order the files were given (when the system refuses to start threads,
// with as many as it allows, or none). With N = 1 each file is hashed on the
// calling thread when it is added, so its line is out before the next file
// starts. With more, N worker threads are started once for the whole run
// (never one per file) and take files as they come; the caller's thread
// reports, in order, whatever is done at the front, and waits only when too
// many files are ahead of it. Standard input ("-") is always read on the
// caller's thread, in its turn. However many jobs run, their read-ahead
// buffers share one budget (ReadAheadBudget): with more than a few jobs each
// reads in smaller pieces, so memory stays bounded.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DigestTypes.h"
#include "FileDigest.h"

class TOrderedDigests {
 public:
  using TReport = std::function<void(const TFileDigest&)>;
  // Digests: the digest of each type, in the order of the types, when the
  // result is Ok.
  using TSeveralReport = std::function<void(const TFileDigest&, const std::vector<std::string>& Digests)>;

  // The read-ahead of all jobs together: 32 MiB, so up to 8 jobs read 1 MiB
  // at a time, and -j 256 reads 32 KiB at a time.
  static constexpr size_t ReadAheadBudget = 32 * 1024 * 1024;
  // The read size of each of Jobs jobs within the budget.
  static size_t SlotSizeFor(unsigned Jobs);

  // Refused: a stream no file may be read from (the checksum list being
  // read, when opening it again would take its lines).
  explicit TOrderedDigests(unsigned Jobs, std::optional<TStreamId> Refused = {});
  // Reports nothing more: call Finish first to have every report run.
  ~TOrderedDigests();
  TOrderedDigests(const TOrderedDigests&) = delete;
  TOrderedDigests& operator=(const TOrderedDigests&) = delete;

  // Hashes Path with Type (of its length: BLAKE2b may be shorter); Report
  // runs on the caller's thread in order.
  void Add(std::string Path, const TDigestType& Type, TReport Report);
  // Hashes Path once with every type of Types (none empty, each of its
  // length); Report runs on the caller's thread in order.
  void Add(std::string Path, std::vector<TDigestType> Types, TSeveralReport Report);
  // An action without a file (a message) in its place in the order.
  void Add(std::function<void()> Action);
  // Runs every report still due, in order.
  void Finish();

 private:
  struct TItem {
    std::string Path;
    std::vector<TDigestType> Types;  // one, or several read at once
    bool HasFile = false;
    bool Done = false;
    TFileDigest Result;
    std::vector<std::string> Digests;  // of several types
    TSeveralReport Report;
    std::function<void()> Action;
  };

  // Hashes Item's file with Digester into its result.
  void Hash(TItem& Item, TFileDigester& Digester) const;
  void AddFile(std::string Path, std::vector<TDigestType> Types, TSeveralReport Report);
  void WorkerLoop();
  // Reports the front item once it is done; waits for it when Wait is set.
  bool ReportFront(bool Wait);

  unsigned Jobs;  // 1 when no worker thread could be started
  const size_t SlotSize;
  const std::optional<TStreamId> Refused;
  TFileDigester Local;  // the caller's own: -j 1 and standard input

  std::mutex Lock;
  std::condition_variable WorkReady;
  std::condition_variable ItemDone;
  std::deque<std::shared_ptr<TItem>> InOrder;  // the caller's only
  std::deque<std::shared_ptr<TItem>> ToHash;   // under Lock
  bool Stopping = false;                       // under Lock
  std::vector<std::thread> Workers;
};
