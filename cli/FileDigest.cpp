// The read-to-end loop of vorbinsum over the hash engine.
#include "FileDigest.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "HashInTurns.h"
#include "ReadAhead.h"
#include "blake2b.h"
#include "digest_text.h"
#include "several_hashes.h"

namespace {

// Speeds of one core in MiB/s, measured with vorbinsum on 256 MiB in the page
// cache on this project's 2-core x86-64 machine (SHA-NI, AVX-512): the
// weights that split the types of one read between two cores. A type not
// listed counts as the slowest.
struct TSpeed {
  TCodeType Type;
  double MiBPerSecond;
};
constexpr std::array<TSpeed, 15> Speeds{{
    {CodeTypeMD5, 669},
    {CodeTypeSHA1, 1211},
    {CodeTypeSHA224, 1427},
    {CodeTypeSHA256, 1399},
    {CodeTypeSHA384, 600},
    {CodeTypeSHA512, 595},
    {CodeTypeSHA3_256, 444},
    {CodeTypeSHA3_512, 175},
    {CodeTypeBLAKE2b, 817},
    {CodeTypeBLAKE3, 1973},
    {CodeTypeXXH64, 4157},
    {CodeTypeXXH3, 4629},
    {CodeTypeXXH128, 4585},
    {CodeTypeCRC32, 5757},
    {CodeTypeELF, 711},
}};

// Seconds a core spends on a MiB of Type.
double CostOf(TCodeType Type) {
  for (const TSpeed& Speed : Speeds)
    if (Speed.Type == Type) return 1.0 / Speed.MiBPerSecond;
  return 1.0 / 175;
}

// The indexes of Types in two halves of about equal hashing time, each in
// ascending order; with two types or more, neither is empty. The first half
// is the lighter (its thread also reads).
std::array<std::vector<size_t>, 2> SplitForTwoCores(const std::vector<TDigestType>& Types) {
  std::vector<size_t> Order(Types.size());
  for (size_t I = 0; I < Order.size(); ++I) Order[I] = I;
  std::stable_sort(Order.begin(), Order.end(),
                   [&Types](size_t A, size_t B) { return CostOf(Types[A].Type) > CostOf(Types[B].Type); });
  std::array<std::vector<size_t>, 2> Halves;
  std::array<double, 2> Load{};
  for (const size_t Index : Order) {
    const size_t Half = Load[1] < Load[0] ? 1 : 0;
    Halves[Half].push_back(Index);
    Load[Half] += CostOf(Types[Index].Type);
  }
  // The reads fall on the first half's core: it takes the lighter half.
  if (Load[0] > Load[1]) std::swap(Halves[0], Halves[1]);
  for (std::vector<size_t>& Half : Halves) std::sort(Half.begin(), Half.end());
  return Halves;
}

}  // namespace

TFileDigester::TFileDigester(size_t Slot, bool Cores) : SlotSize(Slot), TwoCores(Cores) {}

TFileDigest TFileDigester::Digest(const std::string& Path, TCodeType Type, int32_t DigestSize,
                                  const std::optional<TStreamId>& Refused) {
  TFileDigest Result;
  if (!File.Open(Path, Result.Error, Refused)) {
    Result.Missing = File.WasMissing();
    return Result;
  }
  if (DigestSize < 1) throw std::invalid_argument("no such digest size");
  AHash& Hash = Hashes.For(Type, static_cast<size_t>(DigestSize));
  DigestBytes.resize(static_cast<size_t>(Hash.GetDigestSize()));
  Hash.StartDigest(DigestBytes.data(), nullptr, 0);

  bool Failed = false;
  try {
    const std::optional<int64_t> Size = File.RegularSize();
    if (TwoCores && Size && HashInTurnsPays(Type, *Size))
      FeedInTurns(Hash, Type);
    else
      FeedFromRing(Hash, ReadAheadPays(Type));
  } catch (const std::runtime_error& Error) {
    Result.Error = Error.what();
    Failed = true;
  }
  File.Close();
  if (Failed) return Result;
  Result.Ok = true;
  Result.Digest = DigestResultText(Hash, DigestBytes.data());
  return Result;
}

TFileDigest TFileDigester::DigestAll(const std::string& Path, const std::vector<TDigestType>& Types,
                                     std::vector<std::string>& Digests,
                                     const std::optional<TStreamId>& Refused) {
  TFileDigest Result;
  Digests.clear();
  if (Types.empty()) throw std::invalid_argument("no digest type");
  if (!File.Open(Path, Result.Error, Refused)) {
    Result.Missing = File.WasMissing();
    return Result;
  }
  const std::optional<int64_t> Size = File.RegularSize();
  try {
    if (TwoCores && Types.size() > 1 && (!Size || *Size >= static_cast<int64_t>(SplitFromBytes)))
      Digests = DigestOnTwoCores(Types);
    else
      Digests = DigestOnOneCore(Types);
  } catch (const std::runtime_error& Error) {
    Result.Error = Error.what();
    File.Close();
    return Result;
  }
  File.Close();
  Result.Ok = true;
  return Result;
}

std::vector<std::string> TFileDigester::DigestOnOneCore(const std::vector<TDigestType>& Types) {
  std::vector<std::unique_ptr<AHash>> Members;
  bool ReaderThread = false;
  for (const TDigestType& Type : Types) {
    Members.push_back(CreateHashOf(Type));
    ReaderThread = ReaderThread || ReadAheadPays(Type.Type);
  }
  TSeveralHashes Group(std::move(Members));
  uint8_t Unused = 0;
  Group.StartDigest(&Unused, nullptr, 0);
  FeedFromRing(Group, ReaderThread);
  return Group.Texts();
}

std::vector<std::string> TFileDigester::DigestOnTwoCores(const std::vector<TDigestType>& Types) {
  const std::array<std::vector<size_t>, 2> Halves = SplitForTwoCores(Types);
  std::array<std::unique_ptr<TSeveralHashes>, 2> Groups;
  std::array<uint8_t, 2> Unused{};
  for (size_t Half = 0; Half < 2; ++Half) {
    std::vector<std::unique_ptr<AHash>> Members;
    for (const size_t Index : Halves[Half]) Members.push_back(CreateHashOf(Types[Index]));
    Groups[Half] = std::make_unique<TSeveralHashes>(std::move(Members));
    Groups[Half]->StartDigest(&Unused[Half], nullptr, 0);
  }
  FeedOnTwoCores(*Groups[0], *Groups[1]);
  std::vector<std::string> Texts(Types.size());
  for (size_t Half = 0; Half < 2; ++Half) {
    std::vector<std::string> Own = Groups[Half]->Texts();
    for (size_t I = 0; I < Own.size(); ++I) Texts[Halves[Half][I]] = std::move(Own[I]);
  }
  return Texts;
}

size_t TFileDigester::ReadBlock(uint8_t* Block, size_t Size) {
  size_t Got = 0;
  while (Got < Size) {
    std::string Error;
    const std::ptrdiff_t Read = File.Read(Block + Got, Size - Got, Error);
    if (Read < 0) throw std::runtime_error(Error);
    if (Read == 0) break;
    Got += static_cast<size_t>(Read);
  }
  return Got;
}

void TFileDigester::FeedOnTwoCores(AHash& First, AHash& Second) {
  // What this thread hands the helper: one block at a time, taken back
  // before the block is read into again.
  struct TShared {
    std::mutex Lock;
    std::condition_variable Changed;
    const uint8_t* Data = nullptr;
    size_t Bytes = 0;
    bool Last = false;
    bool Posted = false;
    bool Stop = false;
    std::exception_ptr Error;
  };
  // Ends the helper on every way out, a read error included, once it has
  // let go of the block in hand; declared after the blocks, so it ends
  // first.
  struct THelper {
    TShared& Shared;
    std::thread Thread;
    ~THelper() {
      {
        std::lock_guard<std::mutex> Guard(Shared.Lock);
        Shared.Stop = true;
      }
      Shared.Changed.notify_all();
      Thread.join();
    }
  };

  const std::array<std::unique_ptr<uint8_t[]>, 2> Blocks{std::make_unique<uint8_t[]>(SlotSize),
                                                         std::make_unique<uint8_t[]>(SlotSize)};
  TShared Shared;
  THelper Helper{Shared, std::thread([&Shared, &Second] {
                   std::unique_lock<std::mutex> Guard(Shared.Lock);
                   for (;;) {
                     Shared.Changed.wait(Guard, [&Shared] { return Shared.Posted || Shared.Stop; });
                     if (!Shared.Posted) return;
                     Guard.unlock();
                     std::exception_ptr Error;
                     try {
                       Second.FeedBuffer(Shared.Data, static_cast<int32_t>(Shared.Bytes), Shared.Last);
                     } catch (...) {
                       Error = std::current_exception();
                     }
                     Guard.lock();
                     Shared.Error = Error;
                     Shared.Posted = false;
                     Shared.Changed.notify_all();
                   }
                 })};

  size_t Bytes = ReadBlock(Blocks[0].get(), SlotSize);
  for (size_t Current = 0;; Current ^= 1) {
    // A block read short is the last: ReadBlock reads to the end or fills it.
    const bool Last = Bytes < SlotSize;
    const uint8_t* Data = Blocks[Current].get();
    {
      std::lock_guard<std::mutex> Guard(Shared.Lock);
      Shared.Data = Data;
      Shared.Bytes = Bytes;
      Shared.Last = Last;
      Shared.Posted = true;
    }
    Shared.Changed.notify_all();
    First.FeedBuffer(Data, static_cast<int32_t>(Bytes), Last);
    // The next block is read while the helper still hashes this one.
    const size_t Next = Last ? 0 : ReadBlock(Blocks[Current ^ 1].get(), SlotSize);
    {
      std::unique_lock<std::mutex> Guard(Shared.Lock);
      Shared.Changed.wait(Guard, [&Shared] { return !Shared.Posted; });
      if (Shared.Error) std::rethrow_exception(Shared.Error);
    }
    if (Last) return;
    Bytes = Next;
  }
}

void TFileDigester::FeedFromRing(AHash& Hash, bool ReaderThread) {
  // Large reads, handed to the engine in chunks; only a whole chunk may go
  // in before the last buffer (the engine takes multiples of 64 bytes), and
  // the ring hands out whole chunks until the end.
  TReadAhead Ahead(
      [this](uint8_t* Buf, size_t Len) {
        std::string Error;
        const std::ptrdiff_t Got = File.Read(Buf, Len, Error);
        if (Got < 0) throw std::runtime_error(Error);
        return static_cast<size_t>(Got);
      },
      -1, ChunkSize, SlotSize, ReadSlots, ReaderThread, {}, &Buffers);
  for (;;) {
    const TReadAhead::TChunk Chunk = Ahead.NextChunk();
    Hash.FeedBuffer(Chunk.Data, static_cast<int32_t>(Chunk.Bytes), Chunk.Final);
    if (Chunk.Final) break;
  }
}

void TFileDigester::FeedInTurns(AHash& Hash, TCodeType Type) {
  FeedHashInTurns(
      [this](uint8_t* Buf, size_t Len, uint64_t Offset) {
        std::string Error;
        const std::ptrdiff_t Got = File.ReadAt(Buf, Len, Offset, Error);
        if (Got < 0) throw std::runtime_error(Error);
        return static_cast<size_t>(Got);
      },
      Hash, Type);
}
