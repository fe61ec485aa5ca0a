// The compare of two folders: the walk on the job's thread, a reader for
// folder A that reads ahead, and a reader for folder B that compares each of
// its blocks with A's block of the same place.
#include "FolderCompare.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

#include "ChunkFile.h"

namespace {

// Blocks of a quarter MiB keep a block of each side in the processor's
// cache while they are compared; sixteen waiting blocks let A's reader run
// ahead by 4 MiB, enough to cover a slow moment of either disk.
constexpr size_t kBlockSize = 256 * 1024;
constexpr size_t kMaxBlocksWaiting = 16;
// Pairs waiting for the readers: the walk may run this far ahead, no
// further, so a tree of a million files is never held in memory whole.
constexpr size_t kMaxPairsWaiting = 1024;

template <class TItem>
class TBoundedQueue {
 public:
  explicit TBoundedQueue(size_t Capacity_) : Capacity(Capacity_) {}
  // False when Stop came first.
  bool Push(TItem Item, const std::stop_token& Stop) {
    std::unique_lock Guard(Lock);
    if (!Changed.wait(Guard, Stop, [this] { return Items.size() < Capacity; })) return false;
    Items.push_back(std::move(Item));
    Changed.notify_all();
    return true;
  }
  // Nothing once the queue is closed and empty, or when Stop came first.
  std::optional<TItem> Pop(const std::stop_token& Stop) {
    std::unique_lock Guard(Lock);
    if (!Changed.wait(Guard, Stop, [this] { return !Items.empty() || Closed; })) return std::nullopt;
    if (Items.empty()) return std::nullopt;
    TItem Item = std::move(Items.front());
    Items.pop_front();
    Changed.notify_all();
    return Item;
  }
  void Close() {
    std::lock_guard Guard(Lock);
    Closed = true;
    Changed.notify_all();
  }

 private:
  const size_t Capacity;
  std::mutex Lock;
  std::condition_variable_any Changed;
  std::deque<TItem> Items;
  bool Closed = false;
};

struct TPair {
  uint64_t Number = 0;
  std::string Name;
  int64_t Size = 0;
};

struct TFailure {
  TFailureKind Kind = TFailureKind::SystemError;
  std::string Cause;
};

// A block of A's file, or the end of it: Last comes once per pair, after
// the file was found unchanged (or with the failure that ended it).
struct TBlock {
  uint64_t Pair = 0;
  std::vector<uint8_t> Data;
  bool Last = false;
  std::optional<TFailure> Failure;
};

// Reads until Buffer is full or the file ends; the bytes read.
size_t Fill(TChunkFile& File, std::vector<uint8_t>& Buffer) {
  size_t Got = 0;
  while (Got < Buffer.size()) {
    const size_t Read = File.Read(Buffer.data() + Got, Buffer.size() - Got);
    if (Read == 0) break;
    Got += Read;
  }
  return Got;
}

TFailure FailureOf(const TFileFailure& Failure) { return {Failure.Kind(), Failure.what()}; }

class TComparer {
 public:
  TComparer(const std::string& RootA_, const std::string& RootB_, TCompareProgress& Progress_,
            const std::function<void(TCompareRow&&)>& OnRow_)
      : RootA(RootA_), RootB(RootB_), Progress(Progress_), OnRow(OnRow_) {}

  std::stop_source Quit;

  // The job's thread: walks both trees, deciding what the names alone
  // decide and queuing the pairs to read.
  bool Walk() {
    const std::stop_token Stop = Quit.get_token();
    uint64_t Number = 0;
    const bool Whole = WalkFolderPair(RootA, RootB, [&](TPairEntry&& Entry) {
      if (Stop.stop_requested()) return false;
      if (Entry.A.Kind == TEntryKind::File && Entry.B.Kind == TEntryKind::File && Entry.A.Error == 0 &&
          Entry.B.Error == 0) {
        if (Entry.A.Size != Entry.B.Size) {
          Give(Row(Entry, TCompareStatus::SizeDiffers));
          return true;
        }
        Progress.Total.fetch_add(2 * Entry.A.Size);
        TPair Pair{Number++, std::move(Entry.Name), Entry.A.Size};
        return PairsA.Push(Pair, Stop) && PairsB.Push(std::move(Pair), Stop);
      }
      Give(Decide(Entry));
      return true;
    });
    Progress.Walked.store(true);
    PairsA.Close();
    PairsB.Close();
    return Whole;
  }

  void ReadA() {
    const std::stop_token Stop = Quit.get_token();
    while (std::optional<TPair> Pair = PairsA.Pop(Stop)) {
      if (!ReadPairA(*Pair, Stop)) return;
    }
  }

  void CompareB() {
    const std::stop_token Stop = Quit.get_token();
    while (std::optional<TPair> Pair = PairsB.Pop(Stop)) {
      std::optional<TCompareRow> Decided = ComparePair(*Pair, Stop);
      if (!Decided) return;
      Give(std::move(*Decided));
    }
  }

 private:
  static TCompareRow Row(const TPairEntry& Entry, TCompareStatus Status,
                         TCompareSide Side = TCompareSide::None, std::string Cause = {}) {
    return {Entry.Name, std::move(Cause), Status, Side, Entry.A.Kind, Entry.B.Kind};
  }

  // What the walk alone decides: everything but two regular files.
  static TCompareRow Decide(const TPairEntry& Entry) {
    const TSideEntry& A = Entry.A;
    const TSideEntry& B = Entry.B;
    if (B.Kind == TEntryKind::None) return Row(Entry, TCompareStatus::OnlyInA);
    if (A.Kind == TEntryKind::None) return Row(Entry, TCompareStatus::OnlyInB);
    if (A.Error != 0 || B.Error != 0) {
      const TCompareSide Side = A.Error == 0   ? TCompareSide::B
                                : B.Error == 0 ? TCompareSide::A
                                               : TCompareSide::Both;
      return Row(Entry, TCompareStatus::Unreadable, Side, std::strerror(A.Error != 0 ? A.Error : B.Error));
    }
    if (A.Kind == TEntryKind::Other || B.Kind == TEntryKind::Other) {
      const TCompareSide Side = A.Kind != TEntryKind::Other   ? TCompareSide::B
                                : B.Kind != TEntryKind::Other ? TCompareSide::A
                                                              : TCompareSide::Both;
      return Row(Entry, TCompareStatus::NotRegular, Side);
    }
    if (A.Kind != B.Kind) return Row(Entry, TCompareStatus::KindDiffers);
    // Two links (two folders are walked into, two files read): the same
    // when they point to the same place, as the link itself says it.
    return Row(Entry, A.LinkTarget == B.LinkTarget ? TCompareStatus::Same : TCompareStatus::Different);
  }

  void Give(TCompareRow&& Decided) {
    const std::lock_guard Guard(RowLock);
    OnRow(std::move(Decided));
  }

  // False on a stop.
  bool ReadPairA(const TPair& Pair, const std::stop_token& Stop) {
    TBlock Block{Pair.Number, {}, true, std::nullopt};
    int64_t Read = 0;
    try {
      TChunkFile File(PathInFolder(RootA, Pair.Name));
      if (File.SizeAtOpen() != Pair.Size) throw TFileFailure(TFailureKind::ChangedWhileRead);
      for (;;) {
        if (Abandoned.load() == Pair.Number) {
          // B has decided already; only whether A held still matters now.
          File.CheckUnchanged();
          break;
        }
        Block.Data.resize(kBlockSize);
        const size_t Got = Fill(File, Block.Data);
        Block.Data.resize(Got);
        Read += static_cast<int64_t>(Got);
        Progress.Processed.fetch_add(static_cast<int64_t>(Got));
        if (Got < kBlockSize) {
          File.CheckUnchanged();
          if (Read != File.SizeAtOpen()) throw TFileFailure(TFailureKind::ContentNotItsSize);
          break;
        }
        Block.Last = false;
        if (!BlocksA.Push(std::move(Block), Stop)) return false;
        Block = TBlock{Pair.Number, {}, true, std::nullopt};
      }
    } catch (const TFileFailure& Failure) {
      Block.Data.clear();
      Block.Failure = FailureOf(Failure);
    }
    // What was not read of the pair counts as done, so that the overall
    // figure ends at its total.
    if (Read < Pair.Size) Progress.Processed.fetch_add(Pair.Size - Read);
    return BlocksA.Push(std::move(Block), Stop);
  }

  // The pair's row, or nothing on a stop.
  std::optional<TCompareRow> ComparePair(const TPair& Pair, const std::stop_token& Stop) {
    std::optional<TFailure> FailureA;
    std::optional<TFailure> FailureB;
    bool Differs = false;
    std::unique_ptr<TChunkFile> File;
    try {
      File = std::make_unique<TChunkFile>(PathInFolder(RootB, Pair.Name));
      if (File->SizeAtOpen() != Pair.Size) throw TFileFailure(TFailureKind::ChangedWhileRead);
    } catch (const TFileFailure& Failure) {
      FailureB = FailureOf(Failure);
    }
    if (FailureB) Abandoned.store(Pair.Number);
    int64_t Read = 0;
    for (bool EndOfA = false; !EndOfA;) {
      std::optional<TBlock> Block = BlocksA.Pop(Stop);
      if (!Block) return std::nullopt;
      EndOfA = Block->Last;
      if (Block->Failure) FailureA = std::move(Block->Failure);
      if (FailureA || FailureB || Differs) continue;  // draining A's blocks of the pair
      try {
        const size_t Got = Fill(*File, Mine);
        Read += static_cast<int64_t>(Got);
        Progress.Processed.fetch_add(static_cast<int64_t>(Got));
        if (Got != Block->Data.size() || std::memcmp(Mine.data(), Block->Data.data(), Got) != 0) {
          Differs = true;
          File->CheckUnchanged();
        } else if (EndOfA) {
          File->CheckUnchanged();
          if (Read != File->SizeAtOpen()) throw TFileFailure(TFailureKind::ContentNotItsSize);
        }
      } catch (const TFileFailure& Failure) {
        FailureB = FailureOf(Failure);
      }
      if ((FailureB || Differs) && !EndOfA) Abandoned.store(Pair.Number);
    }
    if (Read < Pair.Size) Progress.Processed.fetch_add(Pair.Size - Read);
    TPairEntry Entry;
    Entry.Name = Pair.Name;
    Entry.A.Kind = Entry.B.Kind = TEntryKind::File;
    if (FailureA || FailureB) return RowOfFailures(Entry, FailureA, FailureB);
    return Row(Entry, Differs ? TCompareStatus::Different : TCompareStatus::Same);
  }

  // A change outweighs any other failure: the pair was caught mid-write, and
  // a read error or a FIFO put in its place is a consequence of that.
  static TCompareRow RowOfFailures(const TPairEntry& Entry, const std::optional<TFailure>& A,
                                   const std::optional<TFailure>& B) {
    auto StatusOf = [](const TFailure& Failure) {
      switch (Failure.Kind) {
        case TFailureKind::ChangedWhileRead:
        case TFailureKind::ContentNotItsSize:
          return TCompareStatus::Changed;
        case TFailureKind::NotARegularFile:
          return TCompareStatus::NotRegular;
        case TFailureKind::Missing:
        case TFailureKind::SystemError:
          break;
      }
      return TCompareStatus::Unreadable;
    };
    auto Rank = [](TCompareStatus Status) {
      return Status == TCompareStatus::Changed ? 2 : Status == TCompareStatus::NotRegular ? 1 : 0;
    };
    const std::optional<TCompareStatus> StatusA = A ? std::optional(StatusOf(*A)) : std::nullopt;
    const std::optional<TCompareStatus> StatusB = B ? std::optional(StatusOf(*B)) : std::nullopt;
    if (StatusA && StatusB && *StatusA == *StatusB) {
      std::string Cause = A->Cause == B->Cause ? A->Cause : A->Cause + "; " + B->Cause;
      return Row(Entry, *StatusA, TCompareSide::Both, *StatusA == TCompareStatus::Unreadable ? Cause : "");
    }
    const bool SideA = StatusA && (!StatusB || Rank(*StatusA) > Rank(*StatusB));
    const TCompareStatus Status = SideA ? *StatusA : *StatusB;
    const TFailure& Failure = SideA ? *A : *B;
    return Row(Entry, Status, SideA ? TCompareSide::A : TCompareSide::B,
               Status == TCompareStatus::Unreadable ? Failure.Cause : "");
  }

  const std::string RootA;
  const std::string RootB;
  TCompareProgress& Progress;
  const std::function<void(TCompareRow&&)>& OnRow;
  std::mutex RowLock;
  TBoundedQueue<TPair> PairsA{kMaxPairsWaiting};
  TBoundedQueue<TPair> PairsB{kMaxPairsWaiting};
  TBoundedQueue<TBlock> BlocksA{kMaxBlocksWaiting};
  // The number of the pair whose A side need not be read further (B has
  // decided it); A's reader asks before each block.
  std::atomic<uint64_t> Abandoned{UINT64_MAX};
  std::vector<uint8_t> Mine = std::vector<uint8_t>(kBlockSize);  // B's block; B's thread only
};

}  // namespace

bool CompareFolders(const std::string& RootA, const std::string& RootB, const TJobControl& Control,
                    TCompareProgress& Progress, const std::function<void(TCompareRow&&)>& OnRow) {
  TComparer Comparer(RootA, RootB, Progress, OnRow);
  const std::stop_callback StopAll(Control.StopToken(), [&Comparer] { Comparer.Quit.request_stop(); });
  TBackgroundJob ReaderA(TBackgroundJob::TAtEnd::Join);
  TBackgroundJob ReaderB(TBackgroundJob::TAtEnd::Join);
  if (!ReaderA.Start([&Comparer](const TJobControl&) { Comparer.ReadA(); }, Control) ||
      !ReaderB.Start([&Comparer](const TJobControl&) { Comparer.CompareB(); }, Control)) {
    Comparer.Quit.request_stop();
    return false;
  }
  const bool Whole = Comparer.Walk();
  ReaderB.Join();
  // A's reader may still wait to hand over blocks of a pair B never took
  // (after a stop); nothing reads them any more.
  Comparer.Quit.request_stop();
  ReaderA.Join();
  return Whole && !Control.StopRequested();
}
