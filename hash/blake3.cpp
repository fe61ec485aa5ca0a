// BLAKE3 (the BLAKE3 paper; unkeyed hash mode, 32-byte output): 1024-byte
// chunks of 64-byte blocks, each chunk started from the key (SHA-256's
// initial value) with its chunk number as the counter, CHUNK_START on its
// first block and CHUNK_END on its last; chunk values joined pairwise by
// PARENT compressions (counter 0, block length 64), left subtrees full and
// never smaller than their right siblings; ROOT on the last compression.
// The digest is the root output's first eight words, least significant
// byte first.
#include "blake3.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "blake3_compress.h"
#include "byte_order.h"
#include "hash_error.h"
#include "kernels.h"

namespace {

void StoreCv(uint8_t* Out, const uint32_t* Words) {
  for (size_t I = 0; I < 8; ++I) StoreLe32(Out + 4 * I, Words[I]);
}

// A parent node over the 64 bytes at Children (left value, then right).
void ParentCv(const uint8_t* Children, uint32_t Flags, uint32_t (&Out)[16]) {
  Blake3Compress(Blake3Iv, Children, 0, Blake3BlockSize, Blake3Parent | Flags, Out);
}

}  // namespace

void TBLAKE3Hash::ResetState(uint8_t* /*Digest*/, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  StackSize_ = 0;
  ChunksDone_ = 0;
  std::copy(std::begin(Blake3Iv), std::end(Blake3Iv), ChunkCv_.begin());
  ChunkBlocks_ = 0;
  Held_.fill(0);
  HeldSize_ = 0;
}

void TBLAKE3Hash::HoldBlock(const uint8_t* Block, size_t Size) {
  Held_.fill(0);
  std::memcpy(Held_.data(), Block, Size);
  HeldSize_ = Size;
}

void TBLAKE3Hash::AbsorbHeldBlock() {
  HeldSize_ = 0;
  AbsorbChunkBlocks(Held_.data(), 1);
}

void TBLAKE3Hash::AbsorbChunkBlocks(const uint8_t* Blocks, size_t Count) {
  for (; Count > 0; --Count, Blocks += Blake3BlockSize) {
    uint32_t Flags = 0;
    if (ChunkBlocks_ == 0) Flags |= Blake3ChunkStart;
    if (ChunkBlocks_ + 1 == Blake3BlocksPerChunk) Flags |= Blake3ChunkEnd;
    Blake3CompressInPlace(ChunkCv_.data(), Blocks, ChunksDone_, Blake3BlockSize, Flags);
    if (++ChunkBlocks_ == Blake3BlocksPerChunk) {
      // A full chunk with bytes after it: neither the root nor the last.
      uint8_t Cv[32];
      StoreCv(Cv, ChunkCv_.data());
      PushSubtree(Cv, 1);
      std::copy(std::begin(Blake3Iv), std::end(Blake3Iv), ChunkCv_.begin());
      ChunkBlocks_ = 0;
    }
  }
}

void TBLAKE3Hash::JoinFinishedPairs() {
  // The stack holds one value per set bit of ChunksDone_ plus pairs left
  // unjoined at the top. A chunk starting at ChunksDone_ shows that every
  // pair the binary count carried over is complete and not the root.
  const auto Settled = static_cast<size_t>(std::popcount(ChunksDone_));
  while (StackSize_ > Settled) {
    uint32_t Out[16];
    uint8_t* Left = Stack_.data() + 32 * (StackSize_ - 2);
    ParentCv(Left, 0, Out);
    StoreCv(Left, Out);
    --StackSize_;
  }
}

void TBLAKE3Hash::PushSubtree(const uint8_t* Cv, uint64_t ChunkCount) {
  JoinFinishedPairs();
  std::memcpy(Stack_.data() + 32 * StackSize_, Cv, 32);
  ++StackSize_;
  ChunksDone_ += ChunkCount;
}

void TBLAKE3Hash::HashSubtree(const uint8_t* Chunks, size_t ChunkCount) {
  if (ChunkCount == 1) {
    uint8_t Cv[32];
    ActiveKernels().Blake3Many(Chunks, 1, Blake3BlocksPerChunk, Blake3Iv, ChunksDone_, true, 0, Blake3ChunkStart,
                               Blake3ChunkEnd, Cv);
    PushSubtree(Cv, 1);
    return;
  }
  // The two halves' values; their parent waits, since it is the root when
  // nothing follows.
  uint8_t Halves[64];
  SubtreeHalves(Chunks, ChunkCount, ChunksDone_, Halves);
  PushSubtree(Halves, ChunkCount / 2);
  PushSubtree(Halves + 32, ChunkCount / 2);
}

namespace {

// Joins Count values at Values (Count a power of two) level by level until
// Keep remain, at the start of Values.
void JoinLevels(uint8_t* Values, size_t Count, size_t Keep) {
  const TBlake3ManyFn Many = ActiveKernels().Blake3Many;
  uint8_t Upper[32 * 32];
  for (; Count > Keep; Count /= 2) {
    for (size_t Done = 0; Done < Count / 2; Done += 32) {
      const size_t Pairs = std::min<size_t>(32, Count / 2 - Done);
      Many(Values + 64 * Done, Pairs, 1, Blake3Iv, 0, false, Blake3Parent, 0, 0, Upper);
      std::memcpy(Values + 32 * Done, Upper, 32 * Pairs);
    }
  }
}

}  // namespace

void TBLAKE3Hash::SubtreeHalves(const uint8_t* Chunks, size_t ChunkCount, uint64_t FirstChunk, uint8_t* Halves) {
  if (ChunkCount < 2 || ChunkCount > MaxSplitChunks || !std::has_single_bit(ChunkCount))
    throw EHashError(4, "A subtree holds a power of two chunks, 2 to " + std::to_string(MaxSplitChunks));
  const TBlake3ManyFn Many = ActiveKernels().Blake3Many;
  // Pieces of at most MaxSubtreeChunks chunks, each joined to one value, then
  // the pieces' values joined down to the two halves.
  const size_t Piece = std::min(ChunkCount, MaxSubtreeChunks);
  const size_t PieceCount = ChunkCount / Piece;
  std::array<uint8_t, 32 * MaxSubtreeChunks> Level;
  std::array<uint8_t, 32 * (MaxSplitChunks / MaxSubtreeChunks)> Tops;
  for (size_t P = 0; P < PieceCount; ++P) {
    Many(Chunks + Blake3ChunkSize * Piece * P, Piece, Blake3BlocksPerChunk, Blake3Iv, FirstChunk + Piece * P, true,
         0, Blake3ChunkStart, Blake3ChunkEnd, Level.data());
    JoinLevels(Level.data(), Piece, PieceCount == 1 ? 2 : 1);
    std::memcpy(Tops.data() + 32 * P, Level.data(), PieceCount == 1 ? 64 : 32);
  }
  if (PieceCount > 1) JoinLevels(Tops.data(), PieceCount, 2);
  std::memcpy(Halves, Tops.data(), 64);
}

void TBLAKE3Hash::FeedSubtreeHalves(const uint8_t* Halves, size_t ChunkCount) {
  if (ChunkCount < 2 || ChunkCount > MaxSplitChunks || !std::has_single_bit(ChunkCount) || HeldSize_ != 0 ||
      ChunkBlocks_ != 0 || ChunksDone_ % ChunkCount != 0)
    throw EHashError(4, "A subtree's values go only where whole subtrees of its size end");
  CountFedElsewhere(static_cast<int64_t>(Blake3ChunkSize * ChunkCount));
  PushSubtree(Halves, ChunkCount / 2);
  PushSubtree(Halves + 32, ChunkCount / 2);
}

void TBLAKE3Hash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  size_t Blocks = static_cast<size_t>(BufSize) / Blake3BlockSize;
  if (Blocks == 0) return;
  if (HeldSize_ != 0) AbsorbHeldBlock();

  // Complete the open chunk, holding the last block when the bytes end in it.
  if (ChunkBlocks_ > 0) {
    const size_t Missing = Blake3BlocksPerChunk - ChunkBlocks_;
    if (Blocks <= Missing) {
      AbsorbChunkBlocks(Buf, Blocks - 1);
      HoldBlock(Buf + Blake3BlockSize * (Blocks - 1), Blake3BlockSize);
      return;
    }
    AbsorbChunkBlocks(Buf, Missing);
    Buf += Blake3BlockSize * Missing;
    Blocks -= Missing;
  }

  // Whole chunks, in subtrees as large as their position allows.
  while (Blocks >= Blake3BlocksPerChunk) {
    const size_t Whole = Blocks / Blake3BlocksPerChunk;
    // The first chunk is the whole tree when nothing follows it.
    if (ChunksDone_ == 0 && Whole == 1 && Blocks == Blake3BlocksPerChunk) break;
    size_t Count = std::bit_floor(std::min(Whole, MaxSubtreeChunks));
    if (ChunksDone_ != 0) Count = std::min<uint64_t>(Count, ChunksDone_ & (~ChunksDone_ + 1));
    HashSubtree(Buf, Count);
    Buf += Blake3ChunkSize * Count;
    Blocks -= Blake3BlocksPerChunk * Count;
  }

  if (Blocks > 0) {
    AbsorbChunkBlocks(Buf, Blocks - 1);
    HoldBlock(Buf + Blake3BlockSize * (Blocks - 1), Blake3BlockSize);
  }
}

void TBLAKE3Hash::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t /*TotalSize*/) {
  if (BufSize > 0) {
    if (HeldSize_ != 0) AbsorbHeldBlock();
    HoldBlock(Buf, static_cast<size_t>(BufSize));
  }

  uint32_t Out[16];
  uint8_t Right[32];
  if (HeldSize_ != 0 || ChunksDone_ == 0) {
    // The open chunk ends with the held block (the empty message: an empty
    // block, CHUNK_START and CHUNK_END both).
    uint32_t Flags = Blake3ChunkEnd;
    if (ChunkBlocks_ == 0) Flags |= Blake3ChunkStart;
    if (StackSize_ == 0) Flags |= Blake3Root;
    Blake3Compress(ChunkCv_.data(), Held_.data(), ChunksDone_, static_cast<uint32_t>(HeldSize_), Flags, Out);
    if (StackSize_ == 0) {
      StoreCv(DigestBuf(), Out);
      return;
    }
    StoreCv(Right, Out);
    JoinFinishedPairs();
  } else {
    // The message ended with a whole chunk: its value is on top.
    --StackSize_;
    std::memcpy(Right, Stack_.data() + 32 * StackSize_, 32);
  }

  // The right edge of the tree, joined from the bottom up; the last join is
  // the root.
  for (; StackSize_ > 0; --StackSize_) {
    uint8_t Children[64];
    std::memcpy(Children, Stack_.data() + 32 * (StackSize_ - 1), 32);
    std::memcpy(Children + 32, Right, 32);
    ParentCv(Children, StackSize_ == 1 ? Blake3Root : 0, Out);
    StoreCv(Right, Out);
  }
  std::memcpy(DigestBuf(), Right, 32);
}
