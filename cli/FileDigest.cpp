// The read-to-end loop of vorbinsum over the hash engine.
#include "FileDigest.h"

#include <stdexcept>

#include "HashInTurns.h"
#include "ReadAhead.h"
#include "blake2b.h"
#include "digest_text.h"
#include "several_hashes.h"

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
      FeedFromRing(Hash, Type);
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
  if (Path == "-" || Types.empty()) {
    Result.Error = "cannot be read twice";
    return Result;
  }
  std::vector<std::unique_ptr<AHash>> Members;
  for (const TDigestType& Type : Types) Members.push_back(CreateHashOf(Type));
  TSeveralHashes Group(std::move(Members));
  if (!File.Open(Path, Result.Error, Refused)) {
    Result.Missing = File.WasMissing();
    return Result;
  }
  uint8_t Unused = 0;
  Group.StartDigest(&Unused, nullptr, 0);
  try {
    FeedFromRing(Group, Types.front().Type);
  } catch (const std::runtime_error& Error) {
    Result.Error = Error.what();
    File.Close();
    return Result;
  }
  File.Close();
  Result.Ok = true;
  Digests = Group.Texts();
  return Result;
}

void TFileDigester::FeedFromRing(AHash& Hash, TCodeType Type) {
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
      -1, ChunkSize, SlotSize, ReadSlots, ReadAheadPays(Type), {}, &Buffers);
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
