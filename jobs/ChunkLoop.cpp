// The chunk loop over one opened file, shared by the workers.
#include "ChunkLoop.h"

#include "ChunkFile.h"
#include "ahash.h"
#include "digest_text.h"

std::string HashChunkFile(TChunkFile& File, AHash& Hash, TCodeType Type, uint8_t* Digest,
                          const TChunkLoopHooks& Hooks, TReadAheadBuffers* Buffers) {
  Hash.StartDigest(Digest, std::string());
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
    if (Count > Size || (Chunk.AtEnd && Count < Size)) throw TFileFailure(kContentNotItsSize);
    IsLast = Count == Size;
    Hash.FeedBuffer(Chunk.Data, static_cast<int32_t>(Got), IsLast);
    if (Hooks.ChunkHashed && !Hooks.ChunkHashed(Got)) return std::string();
  }
  // The reads were checked as they were made; this covers the time since the
  // last of them, while its chunks were hashed.
  File.CheckUnchanged();
  return DigestResultText(Hash, Digest);
}
