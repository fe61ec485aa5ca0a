// The window's side of comparing two folders.
#include "FolderCompareJob.h"

#include <utility>

TFolderCompareJob::TFolderCompareJob(std::string RootA, std::string RootB)
    : A(std::move(RootA)),
      B(std::move(RootB)),
      Notices([this](std::vector<TNotice>& Items) { Take(Items); }, kRowsPerDelivery) {
  Timer.setInterval(kFigureInterval);
  QObject::connect(&Timer, &QTimer::timeout, [this] { TakeFigures(); });
}

// Only a request: the job lets its thread go rather than joining it, and the running compare holds
// its own copies of the roots, the shared Progress and the mailbox sender, never this object.
TFolderCompareJob::~TFolderCompareJob() { Job.RequestStop(); }

void TFolderCompareJob::Start() {
  Started = std::chrono::steady_clock::now();
  Totals_.Error = CheckFolderPair(A, B);
  if (!Totals_.Error.empty()) {
    Finish(false);
    return;
  }
  Totals_.Running = true;
  const bool Began = Job.Start(
      [RootA = A, RootB = B, Progress = Progress, Sender = Notices.Sender()](const TJobControl& Control) {
        const bool Whole = CompareFolders(RootA, RootB, Control, *Progress,
                                          [&Sender](TCompareRow&& Row) { Sender.Post({std::move(Row)}); });
        // Posted after CompareFolders has returned, so this end notice follows every row of the
        // compare.
        Sender.Post({{}, true, Whole});
      });
  if (!Began) {
    Totals_.Error = "No thread could be started for the compare";
    Finish(false);
    return;
  }
  Timer.start();
}

void TFolderCompareJob::Stop() { Job.RequestStop(); }

void TFolderCompareJob::Take(std::vector<TNotice>& Items) {
  std::vector<TCompareRow> Rows;
  Rows.reserve(Items.size());
  bool Ended = false;
  bool Whole = false;
  for (TNotice& Item : Items) {
    if (Item.End) {
      Ended = true;
      Whole = Item.Whole;
      continue;
    }
    // Status indexes Counts directly; the nine statuses match kCompareStatusCount.
    ++Totals_.Counts[static_cast<size_t>(Item.Row.Status)];
    Rows.push_back(std::move(Item.Row));
  }
  Totals_.Rows += Rows.size();
  if (!Rows.empty() && OnRows) OnRows(Rows);
  // Finish comes after this batch's rows were handed on, so OnFinished always follows the last
  // rows.
  if (Ended) {
    Finish(Whole);
  } else {
    TakeFigures();
  }
}

void TFolderCompareJob::TakeFigures() {
  // Processed first: Total only grows, so the pair never shows more than all.
  Totals_.Processed = Progress->Processed.load();
  Totals_.Total = Progress->Total.load();
  Totals_.Elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Started);
  if (OnFigures) OnFigures();
}

void TFolderCompareJob::Finish(bool Whole) {
  Timer.stop();
  Totals_.Running = false;
  // A compare that never started has Error set, so it counts as failed, not stopped; a stopped run
  // leaves Whole false with Error empty.
  Totals_.Stopped = !Whole && Totals_.Error.empty();
  TakeFigures();
  if (OnFinished) OnFinished();
}
