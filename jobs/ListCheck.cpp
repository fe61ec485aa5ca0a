// The list check's thread and its hand-over to the UI thread.
#include "ListCheck.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>
#include <utility>

#include "ChecksumList.h"
#include "ChunkFile.h"
#include "ChunkLoop.h"
#include "ahash.h"

namespace {

// Rows read from a list are handed over in groups of this many (or sooner,
// when the list ends), so a long list shows its first rows at once.
constexpr size_t kRowsPerHandOver = 512;
// The largest digest of the engine's types (SHA-512).
constexpr size_t kMaxDigestBytes = 64;

std::string ResultName(const std::string& Name) {
  // As coreutils' check mode: a line break in a name needs the escaped form,
  // marked by a leading backslash.
  if (Name.find_first_of("\n\r") == std::string::npos) return Name;
  std::string Out = "\\";
  for (const char C : Name) {
    if (C == '\\')
      Out += "\\\\";
    else if (C == '\n')
      Out += "\\n";
    else if (C == '\r')
      Out += "\\r";
    else
      Out += C;
  }
  return Out;
}

}  // namespace

std::string CheckReportLine(const TCheckRow& Row) {
  switch (Row.Status) {
    case TCheckStatus::Waiting:
    case TCheckStatus::Checking:
      return std::string();
    case TCheckStatus::Ok:
      return ResultName(Row.Name) + ": OK";
    case TCheckStatus::Failed:
      return ResultName(Row.Name) + ": FAILED";
    case TCheckStatus::Missing:
    case TCheckStatus::Unreadable:
    case TCheckStatus::Changed:
      return ResultName(Row.Name) + ": FAILED open or read";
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
  Totals_.Running = true;
  Thread = std::thread([this] { Run(); });
  Timer.start();
}

void TListCheck::Stop() { StopFlag.store(true); }

std::vector<TListResult> TListCheck::Lists() const {
  std::lock_guard Guard(Lock);
  return Results;
}

void TListCheck::Run() {
  std::vector<TEntry> Entries;
  for (uint32_t Index = 0; Index < Paths.size() && !StopFlag.load(); ++Index) ReadList(Index, Entries);
  CheckEntries(Entries);
  {
    std::lock_guard Guard(Lock);
    Ended = true;
    EndedAt = std::chrono::steady_clock::now();
  }
  // The end is taken at once rather than at the next tick, so a short check
  // does not wait for the timer. Qt drops the call when the check (and its
  // timer) is gone first.
  QMetaObject::invokeMethod(&Timer, [this] { Poll(); }, Qt::QueuedConnection);
}

void TListCheck::ReadList(uint32_t Index, std::vector<TEntry>& Entries) {
  const std::string& Path = Paths[Index];
  TListResult Result;
  Result.Path = Path;
  {
    std::lock_guard Guard(Lock);
    Results.push_back(Result);
  }
  std::vector<TCheckRow> Rows;
  auto HandOver = [&] {
    std::lock_guard Guard(Lock);
    for (TCheckRow& Row : Rows) Pending.NewRows.push_back(std::move(Row));
    Rows.clear();
    Results[Index].Proper = Result.Proper;
    Results[Index].Improper = Result.Improper;
    Results[Index].Error = Result.Error;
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
      TCheckRow Row;
      Row.Name = Entry.Name;
      Row.List = Index;
      Row.Type = Entry.Type;
      Rows.push_back(std::move(Row));
      Entries.push_back(std::move(Entry));
      if (Rows.size() >= kRowsPerHandOver) HandOver();
    }
    if (Result.Proper == 0 && !StopFlag.load()) Result.Error = "no properly formatted checksum lines found";
  } catch (const std::system_error& Error) {
    Result.Error = Error.code().message();
  }
  HandOver();
}

void TListCheck::CheckEntries(const std::vector<TEntry>& Entries) {
  std::array<std::unique_ptr<AHash>, 256> Hashes;
  std::array<uint8_t, kMaxDigestBytes> Digest{};
  TReadAheadBuffers Buffers;
  std::vector<std::string> Folders;
  Folders.reserve(Paths.size());
  for (const std::string& Path : Paths) Folders.push_back(ListFolderOf(Path));

  TChunkLoopHooks Hooks;
  Hooks.MayGoOn = [this] { return !StopFlag.load(std::memory_order_relaxed); };
  Hooks.ChunkHashed = [this](size_t Got) {
    CurrentRead.fetch_add(static_cast<int64_t>(Got), std::memory_order_relaxed);
    return true;
  };
  for (size_t Row = 0; Row < Entries.size(); ++Row) {
    if (StopFlag.load()) break;
    const TEntry& Entry = Entries[Row];
    CurrentRead.store(0);
    CurrentSize.store(0);
    CurrentRow.store(Row + 1);
    TCheckUpdate Update;
    Update.Row = Row;
    try {
      TChunkFile File(PathToOpen(Folders[Entry.List], Entry.Name));
      CurrentSize.store(File.SizeAtOpen());
      std::unique_ptr<AHash>& Hash = Hashes[Entry.Type];
      if (!Hash) Hash = CreateHashByType(Entry.Type);
      const std::string Text = HashChunkFile(File, *Hash, Entry.Type, Digest.data(), Hooks, &Buffers);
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
      Update.Cause = Cause;
    } catch (const std::exception& Error) {
      Update.Status = TCheckStatus::Unreadable;
      Update.Cause = Error.what();
    }
    CurrentRow.store(0);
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
  const size_t Current = Over ? 0 : CurrentRow.load();
  if (Current != 0) {
    Batch.Checking = true;
    Batch.CheckingRow = Current - 1;
    const int64_t Size = CurrentSize.load();
    const int64_t Read = CurrentRead.load();
    Batch.CheckingPercent = static_cast<uint8_t>(Size > 0 ? std::min<int64_t>(Read * 100 / Size, 100) : 0);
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
