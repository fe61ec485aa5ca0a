// Checking files against checksum lists for the check window: the lists are
// read on a thread of the check's own, and the files they name hashed there
// and, on a machine with more than one core, on a second thread, each taking
// the next file in list order (both started once, never one per file: two
// files at once keep both cores busy, on many small files as on two large
// ones). What changed is handed to the UI thread in batches, polled every
// kPollInterval, so a list of a million lines costs the UI thread a few calls
// a second, not one per file. The threads run at the thread priority the
// settings give the window's worker.
//
// Verdicts are those of vorbinsum -c for the same list: a line's type comes
// from its tag or its digest's length, a line whose length fits more than
// one type (8 digits outside an SFV list) is improperly formatted. Names are
// relative to the list's folder. A file is read as the window's worker reads
// it (ChunkLoop): a folder, FIFO or device is refused without waiting, and a
// file that changes while it is read fails as changed.
//
// UI thread only, except where said.
#pragma once

#include <QTimer>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalogue.h"

enum class TCheckStatus : uint8_t {
  Waiting,     // not reached yet (or not at all, after a stop)
  Checking,    // being read now
  Ok,          // the digest matches
  Failed,      // the digest does not match
  Missing,     // nothing has that name
  Unreadable,  // cannot be opened or read (the cause beside it)
  Changed,     // the file changed while it was read
};
inline constexpr size_t kCheckStatusCount = 7;

// True for the statuses a "problems only" view shows.
constexpr bool IsProblem(TCheckStatus Status) {
  return Status == TCheckStatus::Failed || Status == TCheckStatus::Missing ||
         Status == TCheckStatus::Unreadable || Status == TCheckStatus::Changed;
}

// One listed file as the window shows it.
struct TCheckRow {
  std::string Name;   // as the list gives it
  std::string Cause;  // why it is unreadable or changed (the system's text), else empty
  uint32_t List = 0;  // index of its list
  TCodeType Type = CodeTypeNone;
  TCheckStatus Status = TCheckStatus::Waiting;
  uint8_t Percent = 0;  // while Checking
};

// A row whose status changed.
struct TCheckUpdate {
  size_t Row = 0;
  TCheckStatus Status = TCheckStatus::Waiting;
  std::string Cause;
};

// What one list gave.
struct TListResult {
  std::string Path;
  size_t Proper = 0;
  size_t Improper = 0;  // improperly formatted lines
  std::string Error;    // why it could not be read (whole or in part), else empty
};

// What changed since the last batch.
struct TCheckBatch {
  std::vector<TCheckRow> NewRows;     // to append, in list order
  std::vector<TCheckUpdate> Updates;  // in the order they happened
  // The files being read now and how far (their rows have status Checking).
  struct TReading {
    size_t Row = 0;
    uint8_t Percent = 0;
  };
  std::vector<TReading> Reading;
};

// Figures for the summary.
struct TCheckTotals {
  std::array<size_t, kCheckStatusCount> Counts{};  // rows per status
  size_t Rows = 0;
  size_t Improper = 0;  // of all lists
  int64_t Bytes = 0;    // read from the files checked
  std::chrono::milliseconds Elapsed{0};
  bool Running = false;
  bool Stopped = false;  // ended by Stop before every file was checked
  size_t Done() const { return Rows - Counts[0] - Counts[1]; }
};

// The result line vorbinsum -c prints for Row ("NAME: OK", "NAME: FAILED",
// "NAME: FAILED open or read"), the name escaped as coreutils escapes a line
// break; empty while the row is waiting or being checked.
std::string CheckReportLine(const TCheckRow& Row);

class TListCheck {
 public:
  static constexpr std::chrono::milliseconds kPollInterval{30};

  explicit TListCheck(std::vector<std::string> ListPaths);
  // Stops the check and waits for its thread.
  ~TListCheck();
  TListCheck(const TListCheck&) = delete;
  TListCheck& operator=(const TListCheck&) = delete;

  // OnBatch gets every batch on the UI thread (it may take its rows away);
  // OnFinished runs once, after
  // the last batch, when the check has ended (by itself or by Stop). Set
  // before Start.
  std::function<void(TCheckBatch&)> OnBatch;
  std::function<void()> OnFinished;

  // Starts reading the lists and checking. Once.
  void Start();
  // Asks the check to stop: the file being read is left (its row waiting
  // again) and no further one is taken. Any thread.
  void Stop();
  bool Running() const { return Totals_.Running; }

  const std::vector<std::string>& ListPaths() const { return Paths; }
  // The lists as far as read (improper lines, errors).
  std::vector<TListResult> Lists() const;
  const TCheckTotals& Totals() const { return Totals_; }

 private:
  struct TEntry {
    std::string Name;
    std::string Expected;  // lower-case hexadecimal
    uint32_t List = 0;
    TCodeType Type = CodeTypeNone;
    int32_t DigestSize = 0;  // bytes: the type's own, or fewer for BLAKE2b ("BLAKE2b-256")
  };

  // What a hashing thread is reading, for the poll.
  struct TReader {
    std::atomic<size_t> Row{0};  // its row + 1; 0: none
    std::atomic<int64_t> Size{0};
    std::atomic<int64_t> Read{0};
  };
  static constexpr size_t kMaxHashingThreads = 2;

  void Run();  // the check's thread
  // Reads one list, handing its rows to the window and its entries to the
  // hashing threads in groups as it goes.
  void ReadList(uint32_t Index);
  // Hashes the entries not taken yet, one after another, waiting for more
  // while the lists are read (any thread).
  void CheckEntries(TReader& Reader);
  void Poll();  // UI thread, on the timer

  const std::vector<std::string> Paths;
  std::thread Thread;
  QTimer Timer;
  std::chrono::steady_clock::time_point Started;
  TCheckTotals Totals_;  // UI thread

  int PriorityLevel = 3;  // the settings' thread priority, read at the start
  std::atomic<bool> StopFlag{false};
  std::atomic<int64_t> Bytes{0};
  // The entries read so far: a deque, so that an entry a hashing thread is
  // reading stays where it is while more are added. Hashing begins with the
  // first group read, not after the whole list.
  std::mutex EntriesLock;
  std::condition_variable EntriesGrew;
  std::deque<TEntry> Entries;    // under EntriesLock
  size_t EntriesTaken = 0;       // under EntriesLock
  bool EntriesComplete = false;  // under EntriesLock: every list read
  std::array<TReader, kMaxHashingThreads> Readers;

  mutable std::mutex Lock;
  TCheckBatch Pending;                            // under Lock
  std::vector<TListResult> Results;               // under Lock
  bool Ended = false;                             // under Lock
  std::chrono::steady_clock::time_point EndedAt;  // under Lock
};
