// The window's side of comparing two folders: runs CompareFolders off the
// window's thread and hands its rows to the window in batches, in the order
// they were decided, with the figures for the summary and the progress bar.
// The compare's threads are never waited for: a read stuck on a slow disk
// ends on its own, and reports nothing more once the job is gone.
//
// UI thread only.
#pragma once

#include <QTimer>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BackgroundJob.h"
#include "FolderCompare.h"
#include "Mailbox.h"

struct TCompareTotals {
  std::array<size_t, kCompareStatusCount> Counts{};  // rows per status
  size_t Rows = 0;
  int64_t Processed = 0;  // bytes read of both sides, and skipped as decided
  int64_t Total = 0;      // bytes to read of both sides, as far as walked
  std::chrono::milliseconds Elapsed{0};
  bool Running = false;
  bool Stopped = false;  // ended by Stop before every name was compared
  std::string Error;     // why it could not start or ended early, else empty
};

class TFolderCompareJob {
 public:
  // How often the figures are shown while a large file is being read and no
  // row comes.
  static constexpr std::chrono::milliseconds kFigureInterval{100};
  // Rows handed over at once: a turn of the event loop stays short.
  static constexpr size_t kRowsPerDelivery = 4096;

  TFolderCompareJob(std::string RootA, std::string RootB);
  ~TFolderCompareJob();
  TFolderCompareJob(const TFolderCompareJob&) = delete;
  TFolderCompareJob& operator=(const TFolderCompareJob&) = delete;

  // OnRows gets the rows as they are decided (it may take them away);
  // OnFigures runs on each change of the figures; OnFinished once, after the
  // last rows. Set before Start.
  std::function<void(std::vector<TCompareRow>&)> OnRows;
  std::function<void()> OnFigures;
  std::function<void()> OnFinished;

  // Checks the pair of folders and starts comparing. When the pair cannot
  // be compared (see CheckFolderPair) or no thread can be had, nothing runs:
  // Totals().Error says why and OnFinished runs before Start returns. Once.
  void Start();
  // Asks the compare to stop; the rows decided so far still come.
  void Stop();
  bool Running() const { return Totals_.Running; }

  const std::string& RootA() const { return A; }
  const std::string& RootB() const { return B; }
  const TCompareTotals& Totals() const { return Totals_; }

 private:
  struct TNotice {
    TCompareRow Row;
    bool End = false;
    bool Whole = false;  // with End: every name was compared
  };
  void Take(std::vector<TNotice>& Notices);
  void TakeFigures();
  void Finish(bool Whole);

  const std::string A;
  const std::string B;
  std::shared_ptr<TCompareProgress> Progress = std::make_shared<TCompareProgress>();
  TMailbox<TNotice> Notices;
  QTimer Timer;
  TBackgroundJob Job{TBackgroundJob::TAtEnd::LetGo};
  std::chrono::steady_clock::time_point Started;
  TCompareTotals Totals_;
};
