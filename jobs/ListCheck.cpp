// The list check's thread and its hand-over to the UI thread.
#include "ListCheck.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>
#include <utility>

#include "ChecksumList.h"
#include "ChecksumOutput.h"
#include "ChunkFile.h"
#include "ChunkLoop.h"
#include "blake2b.h"
#include "FileHelpers.h"
#include "ahash.h"
#include "myConfig.h"

namespace {

// Rows read from a list are handed over in groups of this many (or sooner,
// when the list ends), so a long list shows its first rows at once.
constexpr size_t kRowsPerHandOver = 512;
// The largest digest of the engine's types (SHA-512).
constexpr size_t kMaxDigestBytes = 64;

}  // namespace

std::string CheckReportLine(const TCheckRow& Row) {
  switch (Row.Status) {
    case TCheckStatus::Waiting:
    case TCheckStatus::Checking:
      return std::string();
    case TCheckStatus::Ok:
      return EscapedNameForResult(Row.Name) + ": OK";
    case TCheckStatus::Failed:
      return EscapedNameForResult(Row.Name) + ": FAILED";
    case TCheckStatus::Missing:
    case TCheckStatus::Unreadable:
    case TCheckStatus::Changed:
      return EscapedNameForResult(Row.Name) + ": FAILED open or read";
  }
  return std::string();
}

TListCheck::TListCheck(std::vector<std::string> ListPaths) : Paths(std::move(ListPaths)) {
  Timer.setInterval(kPollInterval);
  QObject::connect(&Timer, &QTimer::timeout, [this] { Poll(); });
}

TListCheck::~TListCheck() {
  Stop();
  if (Thread.joinable()) Thread.join();
}

void TListCheck::Start() {
  if (Thread.joinable() || Totals_.Running) return;
  Started = std::chrono::steady_clock::now();
  PriorityLevel = PriorityFromName(Settings.ThreadPriority);
  Totals_.Running = true;
  Thread = std::thread([this] { Run(); });
  Timer.start();
}

void TListCheck::Stop() {
  StopFlag.store(true);
  // Taken and let go, so that a hashing thread between its look at the flag
  // and its wait cannot miss the wake-up.
  { std::lock_guard Guard(EntriesLock); }
  EntriesGrew.notify_all();
}

std::vector<TListResult> TListCheck::Lists() const {
  std::lock_guard Guard(Lock);
  return Results;
}

void TListCheck::Run() {
  ApplyThreadPriority(PriorityLevel);
  // A second hashing thread where there is a second core, hashing from the
  // first group of entries on; without one (or when it cannot be made) this
  // thread hashes every file once the lists are read.
  std::thread Second;
  if (std::thread::hardware_concurrency() > 1) {
    try {
      Second = std::thread([this] {
        ApplyThreadPriority(PriorityLevel);
        CheckEntries(Readers[1]);
      });
    } catch (const std::system_error&) {
    }
  }
  for (uint32_t Index = 0; Index < Paths.size() && !StopFlag.load(); ++Index) ReadList(Index);
  {
    std::lock_guard Guard(EntriesLock);
    EntriesComplete = true;
  }
  EntriesGrew.notify_all();
  CheckEntries(Readers[0]);
  if (Second.joinable()) Second.join();
  {
    std::lock_guard Guard(Lock);
    Ended = true;
    EndedAt = std::chrono::steady_clock::now();
  }
  // The end is taken at once rather than at the next tick, so a short check
  // does not wait for the timer. Qt drops the call when the check (and its
  // timer) is gone first.
  QMetaObject::invokeMethod(
      &Timer, [this] { Poll(); }, Qt::QueuedConnection);
}

void TListCheck::ReadList(uint32_t Index) {
  const std::string& Path = Paths[Index];
  TListResult Result;
  Result.Path = Path;
  {
    std::lock_guard Guard(Lock);
    Results.push_back(Result);
  }
  std::vector<TCheckRow> Rows;
  std::vector<TEntry> Fresh;
  auto HandOver = [&] {
    {
      // The rows go to the window before their entries can be hashed, so
      // that no status reaches it ahead of its row.
      std::lock_guard Guard(Lock);
      for (TCheckRow& Row : Rows) Pending.NewRows.push_back(std::move(Row));
      Rows.clear();
      Results[Index].Proper = Result.Proper;
      Results[Index].Improper = Result.Improper;
      Results[Index].Error = Result.Error;
    }
    if (Fresh.empty()) return;
    {
      std::lock_guard Guard(EntriesLock);
      for (TEntry& Entry : Fresh) Entries.push_back(std::move(Entry));
    }
    Fresh.clear();
    EntriesGrew.notify_all();
  };
  try {
    TListOptions Options;
    Options.Sfv = IsSfvListName(Path);
    TChecksumListReader Reader(OpenListFile(Path), Options);
    while (const std::optional<TListLine> Line = Reader.Next()) {
      if (StopFlag.load()) break;
      // As vorbinsum -c: an untagged line whose length fits more than one
      // type (8 digits: CRC32 or ELF) outside an SFV list is improper.
      if (!Line->Proper || Line->Types.size() != 1) {
        ++Result.Improper;
        continue;
      }
      ++Result.Proper;
      TEntry Entry;
      Entry.Name = Line->Entry.Name;
      Entry.Expected = Line->Entry.Digest;
      Entry.List = Index;
      Entry.Type = Line->Types.front().Type;
      Entry.DigestSize = DigestBytesOf(Line->Types.front());
      TCheckRow Row;
      Row.Name = Entry.Name;
      Row.List = Index;
      Row.Type = Entry.Type;
      Rows.push_back(std::move(Row));
      Fresh.push_back(std::move(Entry));
      if (Rows.size() >= kRowsPerHandOver) HandOver();
    }
    if (Result.Proper == 0 && !StopFlag.load()) Result.Error = "no properly formatted checksum lines found";
  } catch (const std::system_error& Error) {
    Result.Error = Error.code().message();
  }
  HandOver();
}

void TListCheck::CheckEntries(TReader& Reader) {
  std::array<std::unique_ptr<AHash>, 256> Hashes;
  std::array<uint8_t, kMaxDigestBytes> Digest{};
  TReadAheadBuffers Buffers;
  std::vector<std::string> Folders;
  Folders.reserve(Paths.size());
  for (const std::string& Path : Paths) Folders.push_back(ListFolderOf(Path));

  TChunkLoopHooks Hooks;
  Hooks.MayGoOn = [this] { return !StopFlag.load(std::memory_order_relaxed); };
  Hooks.ChunkHashed = [&Reader](size_t Got) {
    Reader.Read.fetch_add(static_cast<int64_t>(Got), std::memory_order_relaxed);
    return true;
  };
  for (;;) {
    size_t Row = 0;
    const TEntry* Taken = nullptr;
    {
      std::unique_lock Guard(EntriesLock);
      EntriesGrew.wait(Guard,
                       [this] { return StopFlag.load() || EntriesTaken < Entries.size() || EntriesComplete; });
      if (StopFlag.load() || EntriesTaken >= Entries.size()) break;
      Row = EntriesTaken++;
      Taken = &Entries[Row];
    }
    const TEntry& Entry = *Taken;
    Reader.Read.store(0);
    Reader.Size.store(0);
    Reader.Row.store(Row + 1);
    TCheckUpdate Update;
    Update.Row = Row;
    try {
      TChunkFile File(PathToOpen(Folders[Entry.List], Entry.Name));
      Reader.Size.store(File.SizeAtOpen());
      std::unique_ptr<AHash>& Hash = Hashes[Entry.Type];
      if (!Hash) Hash = CreateHashByType(Entry.Type);
      // BLAKE2b of another length (a b2sum -l list) has a hash object of
      // its own, made for the entry.
      std::unique_ptr<AHash> Shorter;
      if (Hash->GetDigestSize() != Entry.DigestSize) Shorter = CreateBlake2bHash(Entry.DigestSize);
      AHash& Used = Shorter ? *Shorter : *Hash;
      const std::string Text = HashChunkFile(File, Used, Entry.Type, Digest.data(), Hooks, &Buffers);
      if (StopFlag.load()) {
        Update.Status = TCheckStatus::Waiting;  // left unfinished
      } else {
        Update.Status = Text == Entry.Expected ? TCheckStatus::Ok : TCheckStatus::Failed;
        Bytes.fetch_add(File.SizeAtOpen());
      }
    } catch (const TFileFailure& Failure) {
      const std::string Cause = Failure.what();
      if (Cause == std::generic_category().message(ENOENT))
        Update.Status = TCheckStatus::Missing;
      else if (Cause == kChangedWhileRead)
        Update.Status = TCheckStatus::Changed;
      else
        Update.Status = TCheckStatus::Unreadable;
      // "missing" says it all; a million missing files hold no copy of it.
      if (Update.Status != TCheckStatus::Missing) Update.Cause = Cause;
    } catch (const std::exception& Error) {
      Update.Status = TCheckStatus::Unreadable;
      Update.Cause = Error.what();
    }
    Reader.Row.store(0);
    std::lock_guard Guard(Lock);
    Pending.Updates.push_back(std::move(Update));
  }
}

void TListCheck::Poll() {
  if (!Totals_.Running) return;  // ended already
  TCheckBatch Batch;
  bool Over = false;
  {
    std::lock_guard Guard(Lock);
    std::swap(Batch, Pending);
    Over = Ended;
    if (Over) Totals_.Elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(EndedAt - Started);
    Totals_.Improper = 0;
    for (const TListResult& Result : Results) Totals_.Improper += Result.Improper;
  }
  if (!Over)
    Totals_.Elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Started);
  Totals_.Rows += Batch.NewRows.size();
  Totals_.Counts[static_cast<size_t>(TCheckStatus::Waiting)] += Batch.NewRows.size();
  for (const TCheckUpdate& Update : Batch.Updates) {
    --Totals_.Counts[static_cast<size_t>(TCheckStatus::Waiting)];
    ++Totals_.Counts[static_cast<size_t>(Update.Status)];
  }
  Totals_.Bytes = Bytes.load();
  for (const TReader& Reader : Readers) {
    const size_t Current = Over ? 0 : Reader.Row.load();
    if (Current == 0) continue;
    const int64_t Size = Reader.Size.load();
    const int64_t Read = Reader.Read.load();
    Batch.Reading.push_back(
        {Current - 1, static_cast<uint8_t>(Size > 0 ? std::min<int64_t>(Read * 100 / Size, 100) : 0)});
  }
  if (Over) {
    Timer.stop();
    if (Thread.joinable()) Thread.join();
    Totals_.Running = false;
    Totals_.Stopped = StopFlag.load() && Totals_.Counts[static_cast<size_t>(TCheckStatus::Waiting)] != 0;
  }
  if (OnBatch) OnBatch(Batch);
  if (Over && OnFinished) OnFinished();
}
