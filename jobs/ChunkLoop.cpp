// The chunk loop over one opened file, shared by the workers.
#include "ChunkLoop.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "ChunkFile.h"
#include "HashInTurns.h"
#include "ahash.h"
#include "digest_text.h"

namespace {

// A hook asked the loop to stop while the file was read in turns.
struct TStopped {};

// The hooks for Bytes hashed: one call a chunk, as the one-thread loop
// makes them, so that progress reports keep their pace.
void ReportChunks(const TChunkLoopHooks& Hooks, size_t Bytes) {
  if (!Hooks.ChunkHashed) return;
  for (; Bytes > 0; Bytes -= std::min(Bytes, kLoopChunkSize))
    if (!Hooks.ChunkHashed(std::min(Bytes, kLoopChunkSize))) throw TStopped{};
}

// The file read on two threads in turns. The checks of the one-thread loop
// hold: the file is asked again after each slot's reads (on the thread that
// read it) and nothing past its size at open is read. The hooks run on the
// caller's thread only, in its own turns, with the chunks the other thread
// hashed meanwhile.
std::string HashInTurns(TChunkFile& File, AHash& Hash, TCodeType Type, uint8_t* Digest,
                        const TChunkLoopHooks& Hooks) {
  const int64_t Size = File.SizeAtOpen();
  const std::thread::id Owner = std::this_thread::get_id();
  int64_t Count = 0;
  size_t Unreported = 0;  // hashed on the other thread; handed over in turn order
  TTurnHooks Turns;
  Turns.SlotRead = [&File](const TTurnSlot&) { File.CheckUnchanged(); };
  Turns.BeforeFeed = [&](const TTurnSlot& Slot) {
    if (std::this_thread::get_id() == Owner) {
      ReportChunks(Hooks, std::exchange(Unreported, 0));
      if (Hooks.MayGoOn && !Hooks.MayGoOn()) throw TStopped{};
    }
    Count += static_cast<int64_t>(Slot.Bytes);
    if (Count > Size || (Slot.Final && Count < Size)) throw TFileFailure(TFailureKind::ContentNotItsSize);
  };
  Turns.AfterFeed = [&](const TTurnSlot& Slot) {
    if (std::this_thread::get_id() == Owner)
      ReportChunks(Hooks, Slot.Bytes);
    else
      Unreported += Slot.Bytes;
  };
  try {
    FeedHashInTurns(
        [&File, Size](uint8_t* Buf, size_t Len, uint64_t Offset) -> size_t {
          if (Offset >= static_cast<uint64_t>(Size)) return 0;
          return File.ReadAt(Buf, std::min<uint64_t>(Len, static_cast<uint64_t>(Size) - Offset), Offset);
        },
        Hash, Type, Turns);
    ReportChunks(Hooks, Unreported);
  } catch (const TStopped&) {
    return std::string();
  }
  File.CheckUnchanged();
  return DigestResultText(Hash, Digest);
}

}  // namespace

std::string HashChunkFile(TChunkFile& File, AHash& Hash, TCodeType Type, uint8_t* Digest,
                          const TChunkLoopHooks& Hooks, TReadAheadBuffers* Buffers, bool TwoCores) {
  Hash.StartDigest(Digest, std::string());
  if (TwoCores && HashInTurnsPays(Type, File.SizeAtOpen()))
    return HashInTurns(File, Hash, Type, Digest, Hooks);
  // The file must stay as it was before it was opened: its size and times
  // are asked again after each read of the read-ahead ring (one system call
  // per ring slot, not one per chunk) and once more after the last chunk, so
  // a change fails the file before any digest is given. A slot whose check
  // fails gives none of its bytes.
  const int64_t Size = File.SizeAtOpen();
  TReadAhead Ahead([&File](uint8_t* Buf, size_t Len) { return File.Read(Buf, Len); }, Size, kLoopChunkSize,
                   kLoopSlotSize, kLoopSlots, ReadAheadPays(Type), [&File] { File.CheckUnchanged(); },
                   Buffers);
  int64_t Count = 0;
  bool IsLast = false;
  while (!IsLast) {
    if (Hooks.MayGoOn && !Hooks.MayGoOn()) return std::string();
    // Every chunk but the last is whole: a short read in the middle of a
    // file (some file systems give them) is topped up before it is handed out.
    const TReadAhead::TChunk Chunk = Ahead.NextChunk();
    const size_t Got = Chunk.Bytes;
    Count += static_cast<int64_t>(Got);
    // Unchanged, yet more or fewer bytes than its size (a file of a virtual
    // file system may report a size its content does not have).
    if (Count > Size || (Chunk.AtEnd && Count < Size)) throw TFileFailure(TFailureKind::ContentNotItsSize);
    IsLast = Count == Size;
    Hash.FeedBuffer(Chunk.Data, static_cast<int32_t>(Got), IsLast);
    if (Hooks.ChunkHashed && !Hooks.ChunkHashed(Got)) return std::string();
  }
  // The reads were checked as they were made; this covers the time since the
  // last of them, while its chunks were hashed.
  File.CheckUnchanged();
  return DigestResultText(Hash, Digest);
}
