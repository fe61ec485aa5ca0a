// The read-to-end loop of vorbinsum over the hash engine.
#include "FileDigest.h"

#include <stdexcept>

#include "ReadAhead.h"
#include "blake2b.h"
#include "digest_text.h"

TFileDigester::TFileDigester(size_t Slot) : SlotSize(Slot) {}

AHash& TFileDigester::HashFor(TCodeType Type, int32_t DigestSize) {
  std::unique_ptr<AHash>& Hash = Hashes[Type];
  if (!Hash) Hash = CreateHashByType(Type);
  if (Hash->GetDigestSize() == DigestSize) return *Hash;
  // Only BLAKE2b comes in other sizes; CreateBlake2bHash refuses the rest.
  if (DigestSize < 1 || static_cast<size_t>(DigestSize) >= ShorterBlake2b.size())
    throw std::invalid_argument("no such digest size");
  std::unique_ptr<AHash>& Sized = ShorterBlake2b[static_cast<size_t>(DigestSize)];
  if (!Sized) Sized = CreateBlake2bHash(DigestSize);
  return *Sized;
}

TFileDigest TFileDigester::Digest(const std::string& Path, TCodeType Type, int32_t DigestSize,
                                  const std::optional<TStreamId>& Refused) {
  TFileDigest Result;
  if (!File.Open(Path, Result.Error, Refused)) {
    Result.Missing = File.WasMissing();
    return Result;
  }
  AHash& Hash = HashFor(Type, DigestSize);
  DigestBytes.resize(static_cast<size_t>(Hash.GetDigestSize()));
  Hash.StartDigest(DigestBytes.data(), nullptr, 0);

  // Large reads, handed to the engine in chunks; only a whole chunk may go
  // in before the last buffer (the engine takes multiples of 64 bytes), and
  // the ring hands out whole chunks until the end. It is gone before the
  // file is closed.
  bool Failed = false;
  {
    TReadAhead Ahead(
        [this](uint8_t* Buf, size_t Len) {
          std::string Error;
          const std::ptrdiff_t Got = File.Read(Buf, Len, Error);
          if (Got < 0) throw std::runtime_error(Error);
          return static_cast<size_t>(Got);
        },
        -1, ChunkSize, SlotSize, ReadSlots, ReadAheadPays(Type), {}, &Buffers);
    try {
      for (;;) {
        const TReadAhead::TChunk Chunk = Ahead.NextChunk();
        Hash.FeedBuffer(Chunk.Data, static_cast<int32_t>(Chunk.Bytes), Chunk.Final);
        if (Chunk.Final) break;
      }
    } catch (const std::runtime_error& Error) {
      Result.Error = Error.what();
      Failed = true;
    }
  }
  File.Close();
  if (Failed) return Result;
  Result.Ok = true;
  Result.Digest = DigestResultText(Hash, DigestBytes.data());
  return Result;
}
