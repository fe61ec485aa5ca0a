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
// from its tag, the list's name ("B3SUMS") or its digest's length, and an
// untagged line whose length other types share is read as the type its
// list's files match (TListTypeGuess); a line whose length fits more than
// one type equally (8 digits outside an SFV list) is improperly formatted. Names are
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
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BackgroundJob.h"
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
  TCodeType Type = CodeTypeNone;  // the type the file matched under, when not the row's; else none
};

// The most improperly formatted lines of one list whose numbers are kept
// (the rest are only counted), so a list of garbage costs little memory.
inline constexpr size_t kMaxImproperLineNumbers = 1000;

// What one list gave.
struct TListResult {
  std::string Path;
  size_t Proper = 0;
  size_t Improper = 0;  // improperly formatted lines
  // The numbers (from 1) of its first kMaxImproperLineNumbers improperly
  // formatted lines, in order.
  std::vector<size_t> ImproperLines;
  std::string Error;  // why it could not be read (whole or in part), else empty
  // The types its untagged lines were read as that their length alone does
  // not give ("BLAKE3" for a b3sum list), from its name or its files.
  std::vector<std::string> ReadAs;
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
  // Read from the files checked and, so far, from the files being read.
  int64_t Bytes = 0;
  // The files being read, each as the part of it read so far (0 to 1; 0
  // while its size is unknown): the overall progress is
  // (Done() + Reading) / Rows.
  double Reading = 0;
  std::chrono::milliseconds Elapsed{0};
  bool Running = false;
  bool Stopped = false;  // ended by Stop before every file was checked
  size_t Done() const { return Rows - Counts[0] - Counts[1]; }
};

// How a report names files: with their own bytes, as sha256sum -c writes
// them (a saved report), or as the window shows them (a copied report: the
// clipboard holds text, and a name that is no UTF-8 would lose its bytes to
// replacement characters; escaped, it keeps them and reads back).
enum class TReportNames { Bytes, Shown };

// The result line vorbinsum -c prints for Row ("NAME: OK", "NAME: FAILED",
// "NAME: FAILED open or read"), the name escaped as coreutils escapes a line
// break (or as Names says); empty while the row is waiting or being checked.
std::string CheckReportLine(const TCheckRow& Row, TReportNames Names = TReportNames::Bytes);

class TListCheck {
 public:
  static constexpr std::chrono::milliseconds kPollInterval{30};

  // NamesFolder, when given, is where the lists' names are looked for
  // instead of each list's own folder: a list made at the source checks a
  // copy of it.
  explicit TListCheck(std::vector<std::string> ListPaths, std::string NamesFolder = {});
  // Asks the check to stop and returns at once: its threads end on their
  // own, soon after (they co-own what they use), and report nothing more.
  ~TListCheck();
  TListCheck(const TListCheck&) = delete;
  TListCheck& operator=(const TListCheck&) = delete;

  // OnBatch gets every batch on the UI thread (it may take its rows away);
  // OnFinished runs once, after the last batch, when the check has ended (by
  // itself or by Stop). Set before Start.
  std::function<void(TCheckBatch&)> OnBatch;
  std::function<void()> OnFinished;

  // Starts reading the lists and checking. Once.
  void Start();
  // Asks the check to stop: the list being read is left, even inside a very
  // long line, the file being read is left (its row waiting again) and no
  // further one is taken. Any thread.
  void Stop();
  bool Running() const { return Totals_.Running; }

  const std::vector<std::string>& ListPaths() const { return Paths; }
  // The folder the names of list Index are relative to.
  std::string FolderOfNames(size_t Index) const;
  const std::string& NamesFolder() const { return Within; }
  // The lists as far as read (improper lines, errors).
  std::vector<TListResult> Lists() const;
  const TCheckTotals& Totals() const { return Totals_; }

  struct TShared;  // what the check's threads share with it (ListCheck.cpp)

 private:
  static constexpr size_t kMaxHashingThreads = 2;

  void Poll();  // UI thread, on the timer

  // The bytes each reader has shown of its file, so that a second read of
  // the same file (for another type) never moves the figures back.
  struct TShown {
    size_t Row = 0;  // + 1; 0: none
    int64_t Read = 0;
  };
  std::array<TShown, kMaxHashingThreads> Shown{};

  const std::vector<std::string> Paths;
  const std::string Within;
  std::shared_ptr<TShared> Shared;
  QTimer Timer;
  TBackgroundJob Job{TBackgroundJob::TAtEnd::LetGo};
  std::chrono::steady_clock::time_point Started;
  TCheckTotals Totals_;  // UI thread
};
