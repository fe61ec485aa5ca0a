// The list check's thread and its hand-over to the UI thread.
#include "ListCheck.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "ChecksumList.h"
#include "ChecksumOutput.h"
#include "ChunkFile.h"
#include "ChunkLoop.h"
#include "FileHelpers.h"
#include "ListTypeGuess.h"
#include "ahash.h"
#include "myConfig.h"
#include "several_hashes.h"

namespace {

// Rows read from a list are handed over in groups of this many (or sooner,
// when the list ends), so a long list shows its first rows at once.
constexpr size_t kRowsPerHandOver = 512;
// The largest digest of the engine's types (SHA-512).
constexpr size_t kMaxDigestBytes = 64;
// Why a row named "-" cannot be checked here.
constexpr const char* kStandardInputCause = "\"-\" stands for standard input, not a file";

// What a hashing thread is reading, for the poll.
struct TReader {
  std::atomic<size_t> Row{0};  // its row + 1; 0: none
  std::atomic<int64_t> Size{0};
  std::atomic<int64_t> Read{0};
};

struct TEntry {
  std::string Name;
  std::string Expected;  // lower-case hexadecimal
  uint32_t List = 0;
  TCodeType Type = CodeTypeNone;  // the line's own (for an untagged line of a shared length, the likeliest)
  bool Guessable = false;         // TListLine::Guessable
};

}  // namespace

// Everything the check's threads touch, owned together by the check and by
// its threads, so the check (and the window) can go at once while a thread is
// still leaving a read.
struct TListCheck::TShared {
  explicit TShared(std::vector<std::string> ListPaths) : Paths(std::move(ListPaths)), Guesses(Paths.size()) {}

  void Run(const TJobControl& Control);  // the check's thread
  // Reads one list, handing its rows to the window and its entries to the
  // hashing threads in groups as it goes.
  void ReadList(uint32_t Index);
  // Hashes the entries not taken yet, one after another, waiting for more
  // while the lists are read (any thread).
  void CheckEntries(TReader& Reader);
  void Stop();

  const std::vector<std::string> Paths;
  std::string NamesFolder;  // set before the start; empty: each list's own
  std::atomic<bool> StopFlag{false};
  int64_t Bytes = 0;  // under Lock: of the files checked
  // The entries read so far: a deque, so that an entry a hashing thread is
  // reading stays where it is while more are added. Hashing begins with the
  // first group read, not after the whole list.
  std::mutex EntriesLock;
  std::condition_variable EntriesGrew;
  std::deque<TEntry> Entries;    // under EntriesLock
  size_t EntriesTaken = 0;       // under EntriesLock
  bool EntriesComplete = false;  // under EntriesLock: every list read
  std::array<TReader, kMaxHashingThreads> Readers;
  std::deque<TListTypeGuess> Guesses;  // one per list; locks of their own

  mutable std::mutex Lock;
  TCheckBatch Pending;                            // under Lock
  std::vector<TListResult> Results;               // under Lock
  bool Ended = false;                             // under Lock
  std::chrono::steady_clock::time_point EndedAt;  // under Lock
};

std::string CheckReportLine(const TCheckRow& Row, TReportNames Names) {
  const auto Name = [&Row, Names] {
    return Names == TReportNames::Shown ? NameForDisplay(Row.Name) : EscapedNameForResult(Row.Name);
  };
  switch (Row.Status) {
    case TCheckStatus::Waiting:
    case TCheckStatus::Checking:
      return std::string();
    case TCheckStatus::Ok:
      return Name() + ": OK";
    case TCheckStatus::Failed:
      return Name() + ": FAILED";
    case TCheckStatus::Missing:
    case TCheckStatus::Unreadable:
    case TCheckStatus::Changed:
      return Name() + ": FAILED open or read";
  }
  return std::string();
}

TListCheck::TListCheck(std::vector<std::string> ListPaths, std::string NamesFolder)
    : Paths(ListPaths), Within(NamesFolder), Shared(std::make_shared<TShared>(std::move(ListPaths))) {
  Shared->NamesFolder = std::move(NamesFolder);
  Timer.setInterval(kPollInterval);
  QObject::connect(&Timer, &QTimer::timeout, [this] { Poll(); });
}

TListCheck::~TListCheck() { Stop(); }

std::string TListCheck::FolderOfNames(size_t Index) const {
  return Within.empty() ? ListFolderOf(Paths.at(Index)) : Within;
}

void TListCheck::Start() {
  if (Totals_.Running || Started != std::chrono::steady_clock::time_point()) return;
  Started = std::chrono::steady_clock::now();
  Totals_.Running = true;
  // The thread holds the shared state: nobody ever waits for it on the
  // window's thread, not even when a read of a slow file holds it.
  if (!Job.Start([State = Shared](const TJobControl& Control) { State->Run(Control); })) {
    std::lock_guard Guard(Shared->Lock);
    Shared->Ended = true;  // no thread: nothing checked, and the poll ends the check
    Shared->EndedAt = std::chrono::steady_clock::now();
  }
  Timer.start();
}

void TListCheck::Stop() { Shared->Stop(); }

void TListCheck::TShared::Stop() {
  StopFlag.store(true);
  // Taken and let go, so that a hashing thread between its look at the flag
  // and its wait cannot miss the wake-up.
  { std::lock_guard Guard(EntriesLock); }
  EntriesGrew.notify_all();
}

std::vector<TListResult> TListCheck::Lists() const {
  std::lock_guard Guard(Shared->Lock);
  return Shared->Results;
}

void TListCheck::TShared::Run(const TJobControl& Control) {
  // A second hashing thread where there is a second core, hashing from the
  // first group of entries on; without one (or when it cannot be made) this
  // thread hashes every file once the lists are read.
  TBackgroundJob Second(TBackgroundJob::TAtEnd::Join);
  if (std::thread::hardware_concurrency() > 1)
    Second.Start([this](const TJobControl&) { CheckEntries(Readers[1]); }, Control);
  for (uint32_t Index = 0; Index < Paths.size() && !StopFlag.load(); ++Index) ReadList(Index);
  {
    std::lock_guard Guard(EntriesLock);
    EntriesComplete = true;
  }
  EntriesGrew.notify_all();
  CheckEntries(Readers[0]);
  Second.Join();
  std::lock_guard Guard(Lock);
  for (size_t Index = 0; Index < Results.size(); ++Index)
    for (const TDigestType& Type : Guesses[Index].Surprises())
      if (std::find(Results[Index].ReadAs.begin(), Results[Index].ReadAs.end(), Type.Name) ==
          Results[Index].ReadAs.end())
        Results[Index].ReadAs.push_back(Type.Name);
  Ended = true;
  EndedAt = std::chrono::steady_clock::now();
}

void TListCheck::TShared::ReadList(uint32_t Index) {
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
      Results[Index].ImproperLines = Result.ImproperLines;
      Results[Index].Error = Result.Error;
      Results[Index].ReadAs = Result.ReadAs;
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
    const TListOptions Options = ListOptionsFor(Path);
    // The stop is seen between two reads of the list, so a line of many
    // gigabytes (a sparse file) holds the check no longer than one read.
    TListSource File = OpenListFile(Path);
    TChecksumListReader Reader(
        [this, &File](char* Buffer, size_t Size) -> size_t {
          return StopFlag.load() ? 0 : File(Buffer, Size);
        },
        Options);
    while (const std::optional<TListLine> Line = Reader.Next()) {
      if (StopFlag.load()) break;
      // As vorbinsum -c: an untagged line whose length fits more than one
      // type (8 digits: CRC32 or ELF) outside an SFV list is improper.
      if (!Line->Proper || Line->Types.size() != 1) {
        ++Result.Improper;
        if (Result.ImproperLines.size() < kMaxImproperLineNumbers)
          Result.ImproperLines.push_back(Line->Number);
        continue;
      }
      ++Result.Proper;
      TEntry Entry;
      Entry.Name = Line->Entry.Name;
      Entry.Expected = Line->Entry.Digest;
      Entry.List = Index;
      Entry.Type = Line->Types.front().Type;
      Entry.Guessable = Line->Guessable;
      // An untagged line read as the type the list's name gives, where its
      // length alone would give another.
      if (Line->Entry.Tag.empty() && !Line->Guessable && Options.Named) {
        const std::vector<TDigestType> ByLength = DigestTypesFromLength(Entry.Expected.size());
        const std::string& Name = Line->Types.front().Name;
        if ((ByLength.size() != 1 || ByLength.front().Type != Entry.Type) &&
            std::find(Result.ReadAs.begin(), Result.ReadAs.end(), Name) == Result.ReadAs.end())
          Result.ReadAs.push_back(Name);
      }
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

void TListCheck::TShared::CheckEntries(TReader& Reader) {
  THashCache Hashes;
  std::array<uint8_t, kMaxDigestBytes> Digest{};
  TReadAheadBuffers Buffers;
  std::vector<std::string> Folders;
  Folders.reserve(Paths.size());
  for (const std::string& Path : Paths)
    Folders.push_back(NamesFolder.empty() ? ListFolderOf(Path) : NamesFolder);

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
      EntriesGrew.wait(
          Guard, [this] { return StopFlag.load() || EntriesTaken < Entries.size() || EntriesComplete; });
      if (StopFlag.load() || EntriesTaken >= Entries.size()) break;
      Row = EntriesTaken++;
      Taken = &Entries[Row];
    }
    const TEntry& Entry = *Taken;
    TListTypeGuess& Guess = Guesses[Entry.List];
    const TListTypeGuess::TLine GuessLine{
        Entry.Guessable, Entry.Expected.size(),
        DigestTypeOf(Entry.Type, Entry.Expected.size()).value_or(TDigestType{})};
    const std::string Path = PathToOpen(Folders[Entry.List], Entry.Name);
    Reader.Read.store(0);
    Reader.Size.store(0);
    Reader.Row.store(Row + 1);
    TCheckUpdate Update;
    Update.Row = Row;
    int64_t Checked = 0;  // its size, once checked
    try {
      // The digest of whatever was piped into sha256sum: no file holds it.
      if (Entry.Name == kStandardInputEntry) throw std::runtime_error(kStandardInputCause);
      const TDigestType First = Guess.FirstType(GuessLine);
      TChunkFile File(Path);
      Reader.Size.store(File.SizeAtOpen());
      std::string Text = HashChunkFile(File, Hashes.For(First), First.Type, Digest.data(), Hooks, &Buffers);
      if (!StopFlag.load() && Text == Entry.Expected) {
        Guess.Matched(GuessLine, First);
        Update.Status = TCheckStatus::Ok;
        if (First.Type != Entry.Type) Update.Type = First.Type;
      } else if (!StopFlag.load()) {
        Update.Status = TCheckStatus::Failed;
        // Its length may be another type's: the other types, all in one
        // more read, while the list's type is not settled.
        std::vector<TDigestType> Retry = Guess.RetryTypes(GuessLine, First);
        if (!Retry.empty()) {
          std::vector<std::unique_ptr<AHash>> Members;
          for (const TDigestType& Type : Retry) Members.push_back(CreateHashOf(Type));
          TSeveralHashes Group(std::move(Members));
          TChunkFile Again(Path);
          Reader.Read.store(0);
          Reader.Size.store(Again.SizeAtOpen());
          uint8_t Unused = 0;
          if (!HashChunkFile(Again, Group, Retry.front().Type, &Unused, Hooks, &Buffers).empty()) {
            const std::vector<std::string> Texts = Group.Texts();
            for (size_t I = 0; I < Texts.size(); ++I)
              if (Texts[I] == Entry.Expected) {
                Guess.Matched(GuessLine, Retry[I]);
                Update.Status = TCheckStatus::Ok;
                if (Retry[I].Type != Entry.Type) Update.Type = Retry[I].Type;
                break;
              }
          }
        }
      }
      if (StopFlag.load()) {
        Update.Status = TCheckStatus::Waiting;  // left unfinished
        Update.Type = CodeTypeNone;
        // What was read of it stays in the figures, which never go back.
        Checked = std::min(Reader.Read.load(), File.SizeAtOpen());
      } else {
        Checked = File.SizeAtOpen();
      }
    } catch (const TFileFailure& Failure) {
      switch (Failure.Kind()) {
        case TFailureKind::Missing:
          Update.Status = TCheckStatus::Missing;
          break;
        case TFailureKind::ChangedWhileRead:
          Update.Status = TCheckStatus::Changed;
          break;
        default:
          Update.Status = TCheckStatus::Unreadable;
      }
      // "missing" says it all; a million missing files hold no copy of it.
      if (Update.Status != TCheckStatus::Missing) Update.Cause = Failure.what();
    } catch (const std::exception& Error) {
      Update.Status = TCheckStatus::Unreadable;
      Update.Cause = Error.what();
    }
    // The file's bytes move from its reader to the total in one step under
    // the poll's lock, so the poll never counts them twice or not at all.
    std::lock_guard Guard(Lock);
    Bytes += Checked;
    Reader.Row.store(0);
    Pending.Updates.push_back(std::move(Update));
  }
}

void TListCheck::Poll() {
  if (!Totals_.Running) return;  // ended already
  TCheckBatch Batch;
  bool Over = false;
  std::array<TShown, kMaxHashingThreads> Now{};
  {
    std::lock_guard Guard(Shared->Lock);
    std::swap(Batch, Shared->Pending);
    Over = Shared->Ended;
    if (Over)
      Totals_.Elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Shared->EndedAt - Started);
    Totals_.Improper = 0;
    for (const TListResult& Result : Shared->Results) Totals_.Improper += Result.Improper;
    Totals_.Bytes = Shared->Bytes;
    Totals_.Reading = 0;
    for (size_t Index = 0; Index < kMaxHashingThreads && !Over; ++Index) {
      const TReader& Reader = Shared->Readers[Index];
      const size_t Current = Reader.Row.load();
      if (Current == 0) continue;
      const int64_t Size = Reader.Size.load();
      const int64_t Read = std::min(Reader.Read.load(), Size);
      Batch.Reading.push_back(
          {Current - 1, static_cast<uint8_t>(Size > 0 ? std::min<int64_t>(Read * 100 / Size, 100) : 0)});
      Now[Index] = {Current, Shown[Index].Row == Current ? std::max(Read, Shown[Index].Read) : Read};
      Totals_.Bytes += Now[Index].Read;
      if (Size > 0) Totals_.Reading += static_cast<double>(Now[Index].Read) / static_cast<double>(Size);
    }
  }
  Shown = Now;
  if (!Over)
    Totals_.Elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Started);
  Totals_.Rows += Batch.NewRows.size();
  Totals_.Counts[static_cast<size_t>(TCheckStatus::Waiting)] += Batch.NewRows.size();
  for (const TCheckUpdate& Update : Batch.Updates) {
    --Totals_.Counts[static_cast<size_t>(TCheckStatus::Waiting)];
    ++Totals_.Counts[static_cast<size_t>(Update.Status)];
  }
  if (Over) {
    Timer.stop();
    Totals_.Running = false;
    Totals_.Stopped =
        Shared->StopFlag.load() && Totals_.Counts[static_cast<size_t>(TCheckStatus::Waiting)] != 0;
  }
  if (OnBatch) OnBatch(Batch);
  if (Over && OnFinished) OnFinished();
}
