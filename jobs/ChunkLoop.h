// The worker's loop over one opened file: read ahead in large reads, hashed
// in chunks, the file's size and times asked again after each read slot and
// after the last chunk. Shared by the file worker and the list check, so
// both read and fail a file the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "ReadAhead.h"
#include "catalogue.h"

class AHash;
class TChunkFile;

struct TChunkLoopHooks {
  // Before each chunk: false stops the loop (no further chunk is read). May
  // wait (a pause). Empty: the loop goes on.
  std::function<bool()> MayGoOn;
  // After each chunk is hashed, with its bytes: false stops the loop. Empty:
  // the loop goes on.
  std::function<bool(size_t Bytes)> ChunkHashed;
};

// Chunks of 16384 bytes (a multiple of every engine's block), reads of 16 of
// them, and up to 4 reads ahead on a reader thread for the types where that
// pays (ReadAheadPays).
inline constexpr size_t kLoopChunkSize = 16384;
inline constexpr size_t kLoopSlotSize = 16 * kLoopChunkSize;
inline constexpr size_t kLoopSlots = 4;

// Hashes File to its end with Hash (of type Type): the digest text, or empty
// when a hook stopped the loop. Throws TFileFailure on a read failure, a
// change of the file's size or times since it was opened, or content that is
// not its size; hash engine errors pass on as they are. Buffers (may be null)
// lends the read-ahead's buffers, so a caller of many files allocates them
// once. Digest holds at least Hash's digest size. With TwoCores, a file
// where it pays (HashInTurnsPays) is read on two threads in turns instead;
// the hooks still run on the caller's thread only (then once every other
// slot, with the chunks hashed meanwhile).
std::string HashChunkFile(TChunkFile& File, AHash& Hash, TCodeType Type, uint8_t* Digest,
                          const TChunkLoopHooks& Hooks, TReadAheadBuffers* Buffers = nullptr,
                          bool TwoCores = false);
