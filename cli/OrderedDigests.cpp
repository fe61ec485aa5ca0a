// The -j pool of vorbinsum.
#include "OrderedDigests.h"

#include <stdexcept>
#include <system_error>

size_t TOrderedDigests::SlotSizeFor(unsigned Jobs) {
  constexpr size_t Chunk = TFileDigester::ChunkSize;
  const size_t Share = ReadAheadBudget / (Jobs < 1 ? 1 : Jobs) / TFileDigester::ReadSlots / Chunk * Chunk;
  return Share < Chunk ? Chunk : Share > TFileDigester::ReadSize ? TFileDigester::ReadSize : Share;
}

// The caller's digester (standard input, or every file with -j 1) gets a
// job's share too.
TOrderedDigests::TOrderedDigests(unsigned JobCount, std::optional<TStreamId> RefusedStream)
    : Jobs(JobCount < 1 ? 1 : JobCount),
      SlotSize(SlotSizeFor(Jobs)),
      Refused(RefusedStream),
      Local(SlotSize, Jobs == 1) {
  if (Jobs == 1) return;
  Workers.reserve(Jobs);
  try {
    for (unsigned I = 0; I < Jobs; ++I) Workers.emplace_back([this] { WorkerLoop(); });
  } catch (const std::system_error&) {
    // The system refuses more threads (a process limit): the ones started
    // do the work; with none, the caller's thread does it all, as with -j 1.
    if (Workers.empty()) Jobs = 1;
  }
}

TOrderedDigests::~TOrderedDigests() {
  {
    std::lock_guard<std::mutex> Guard(Lock);
    Stopping = true;
    ToHash.clear();
  }
  WorkReady.notify_all();
  for (std::thread& Worker : Workers) Worker.join();
}

void TOrderedDigests::WorkerLoop() {
  TFileDigester Digester(SlotSize);
  std::unique_lock<std::mutex> Guard(Lock);
  for (;;) {
    WorkReady.wait(Guard, [this] { return Stopping || !ToHash.empty(); });
    if (Stopping) return;
    const std::shared_ptr<TItem> Item = ToHash.front();
    ToHash.pop_front();
    Guard.unlock();
    Hash(*Item, Digester);
    Guard.lock();
    Item->Done = true;
    ItemDone.notify_all();
  }
}

void TOrderedDigests::Hash(TItem& Item, TFileDigester& Digester) const {
  if (Item.Types.size() == 1) {
    const TDigestType& Type = Item.Types.front();
    Item.Result = Digester.Digest(Item.Path, Type.Type, DigestBytesOf(Type), Refused);
  } else
    Item.Result = Digester.DigestAll(Item.Path, Item.Types, Item.Digests, Refused);
}

void TOrderedDigests::Add(std::string Path, const TDigestType& Type, TReport Report) {
  AddFile(std::move(Path), {Type},
          [Report = std::move(Report)](const TFileDigest& Digest, const std::vector<std::string>&) {
            Report(Digest);
          });
}

void TOrderedDigests::Add(std::string Path, std::vector<TDigestType> Types, TSeveralReport Report) {
  if (Types.empty()) throw std::invalid_argument("no digest type");
  AddFile(std::move(Path), std::move(Types), std::move(Report));
}

void TOrderedDigests::AddFile(std::string Path, std::vector<TDigestType> Types, TSeveralReport Report) {
  auto Item = std::make_shared<TItem>();
  Item->Path = std::move(Path);
  Item->Types = std::move(Types);
  Item->HasFile = true;
  if (Jobs == 1) {
    Hash(*Item, Local);
    Report(Item->Result, Item->Digests);
    return;
  }
  Item->Report = std::move(Report);
  InOrder.push_back(Item);
  if (Item->Path != "-") {
    {
      std::lock_guard<std::mutex> Guard(Lock);
      ToHash.push_back(Item);
    }
    WorkReady.notify_one();
  }
  // Report what is already done; keep at most a few files per worker ahead
  // of the reports, so memory stays small however many files are named.
  while (ReportFront(false)) {
  }
  while (InOrder.size() > 4 * static_cast<size_t>(Jobs)) ReportFront(true);
}

void TOrderedDigests::Add(std::function<void()> Action) {
  if (Jobs == 1 || InOrder.empty()) {
    Action();
    return;
  }
  auto Item = std::make_shared<TItem>();
  Item->Action = std::move(Action);
  Item->Done = true;
  InOrder.push_back(std::move(Item));
}

bool TOrderedDigests::ReportFront(bool Wait) {
  if (InOrder.empty()) return false;
  const std::shared_ptr<TItem> Item = InOrder.front();
  if (Item->HasFile && Item->Path == "-" && !Item->Done) {
    // Standard input is read here, in its turn, so two "-" operands or a
    // list on standard input are read in the order they were given.
    Hash(*Item, Local);
    Item->Done = true;
  }
  {
    std::unique_lock<std::mutex> Guard(Lock);
    if (!Item->Done) {
      if (!Wait) return false;
      ItemDone.wait(Guard, [&Item] { return Item->Done; });
    }
  }
  InOrder.pop_front();
  if (Item->HasFile)
    Item->Report(Item->Result, Item->Digests);
  else
    Item->Action();
  return true;
}

void TOrderedDigests::Finish() {
  while (ReportFront(true)) {
  }
}
