// TBLAKE3Hash: BLAKE3 unkeyed hashing, 32-byte (256-bit) digest.
//
// BLAKE3 cuts the message into 1024-byte chunks, hashes each chunk on its own
// and joins the chunk values pairwise in a binary tree whose last compression
// carries the ROOT flag. The flags of a message's last block and the top of
// the tree depend on where the message ends, which the feeding protocol only
// tells with the last buffer, so:
//   - when bytes end inside a chunk (or at the end of the first chunk, which
//     is the whole tree when nothing follows) the last fed block is kept in
//     the object, uncompressed, until more bytes or the last buffer arrive;
//   - finished subtrees are joined lazily: a pair of values is only joined
//     once a later chunk shows that their parent is not the root.
// Whole chunks are hashed several at a time by the active kernel
// (blake3_compress.h), and so are the parents inside each batch of chunks.
// The working state (chunk values, the open chunk, the held block) belongs to
// the object; the digest buffer receives the digest with the last buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ahash.h"

class TBLAKE3Hash final : public AHash {
 protected:
  void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) override;
  void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) override;
  void ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) override;

 public:
  int32_t GetDigestSize() const override { return 32; }

  // Subtrees hashed away from the object, so that two threads can hash one
  // input: SubtreeHalves writes the values (64 bytes) of the two halves of the subtree
  // of ChunkCount whole chunks (a power of two, 2..MaxSplitChunks) at
  // Chunks, the first of them chunk number FirstChunk. It touches no object
  // and may run on any thread. FeedSubtreeHalves then takes them in the
  // input's place of those chunks, as if their bytes had been fed; it raises
  // EHashError code 4 unless every byte fed so far makes whole subtrees of
  // ChunkCount chunks (so each went through this door, or as whole
  // multiples of ChunkCount chunks, with more after them).
  static constexpr size_t MaxSplitChunks = 4096;
  static void SubtreeHalves(const uint8_t* Chunks, size_t ChunkCount, uint64_t FirstChunk, uint8_t* Halves);
  void FeedSubtreeHalves(const uint8_t* Halves, size_t ChunkCount);

 private:
  // Compresses the held block into the open chunk: more bytes follow it, so
  // it is neither the root nor (unless it is the chunk's 16th) a chunk's end.
  void AbsorbHeldBlock();
  // Compresses whole blocks of the open chunk that are known not to be its
  // last.
  void AbsorbChunkBlocks(const uint8_t* Blocks, size_t Count);
  void HoldBlock(const uint8_t* Block, size_t Size);
  // Hashes 2^K whole chunks (K <= MaxSubtreeLog) starting at chunk number
  // ChunksDone_, and pushes the values of the subtree's two halves (or of the
  // one chunk).
  void HashSubtree(const uint8_t* Chunks, size_t ChunkCount);
  // Joins the pairs on the stack that a chunk starting at ChunksDone_ shows
  // to be finished subtrees below the root.
  void JoinFinishedPairs();
  // Pushes the value of the next ChunkCount chunks, a power of two that
  // divides ChunksDone_, after joining the finished pairs that it proves are
  // not the root.
  void PushSubtree(const uint8_t* Cv, uint64_t ChunkCount);

  static constexpr size_t MaxSubtreeChunks = 64;
  // One value per set bit of the chunk count (at most 2^54 chunks in 2^64
  // bytes) and one not yet joined.
  static constexpr size_t MaxStack = 64;

  std::array<uint8_t, 32 * MaxStack> Stack_{};
  size_t StackSize_ = 0;
  uint64_t ChunksDone_ = 0;  // chunks whose values went onto the stack

  // The open chunk: number ChunksDone_, ChunkBlocks_ blocks compressed into
  // ChunkCv_, and the held block after them.
  std::array<uint32_t, 8> ChunkCv_{};
  size_t ChunkBlocks_ = 0;
  std::array<uint8_t, 64> Held_{};
  size_t HeldSize_ = 0;  // 1..64 bytes; 0: no held block
};
