// BLAKE3 straight from its definition, for the tests: the whole message at
// once, with portable compressions only. A chunk's value from its blocks; a
// run of chunks split into the largest power of two on the left and the rest
// on the right; ROOT on the top node. The message comes from Fill(Offset,
// Out, Size), so that streams larger than memory can be hashed.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "blake3_compress.h"
#include "byte_order.h"
#include "digest_text.h"

namespace blake3_reference {

template <typename TFill>
void ChunkOutput(const TFill& Fill, uint64_t Length, uint64_t Chunk, uint32_t RootFlag, uint32_t (&Out)[16]) {
  const uint64_t Begin = Chunk * 1024;
  const uint64_t End = std::min<uint64_t>(Length, Begin + 1024);
  uint8_t Bytes[1024] = {};
  Fill(Begin, Bytes, static_cast<size_t>(End - Begin));
  uint32_t Cv[8];
  std::copy(std::begin(Blake3Iv), std::end(Blake3Iv), Cv);
  const size_t Size = static_cast<size_t>(End - Begin);
  const size_t Blocks = Size == 0 ? 1 : (Size + 63) / 64;
  for (size_t Block = 0; Block < Blocks; ++Block) {
    uint32_t Flags = Block == 0 ? Blake3ChunkStart : 0;
    if (Block + 1 == Blocks) {
      const auto BlockLen = static_cast<uint32_t>(Size - 64 * Block);
      Blake3Compress(Cv, Bytes + 64 * Block, Chunk, BlockLen, Flags | Blake3ChunkEnd | RootFlag, Out);
      return;
    }
    Blake3CompressInPlace(Cv, Bytes + 64 * Block, Chunk, 64, Flags);
  }
}

template <typename TFill>
void SubtreeOutput(const TFill& Fill, uint64_t Length, uint64_t First, uint64_t Count, uint32_t RootFlag,
                   uint32_t (&Out)[16]) {
  if (Count == 1) return ChunkOutput(Fill, Length, First, RootFlag, Out);
  const uint64_t Left = std::bit_floor(Count - 1);
  uint32_t L[16], R[16];
  SubtreeOutput(Fill, Length, First, Left, 0, L);
  SubtreeOutput(Fill, Length, First + Left, Count - Left, 0, R);
  uint8_t Children[64];
  for (size_t I = 0; I < 8; ++I) {
    StoreLe32(Children + 4 * I, L[I]);
    StoreLe32(Children + 32 + 4 * I, R[I]);
  }
  Blake3Compress(Blake3Iv, Children, 0, 64, Blake3Parent | RootFlag, Out);
}

// The digest as lowercase hex text.
template <typename TFill>
std::string Digest(const TFill& Fill, uint64_t Length) {
  const uint64_t Chunks = Length == 0 ? 1 : (Length + 1023) / 1024;
  uint32_t Out[16];
  SubtreeOutput(Fill, Length, 0, Chunks, Blake3Root, Out);
  uint8_t Bytes[32];
  for (size_t I = 0; I < 8; ++I) StoreLe32(Bytes + 4 * I, Out[I]);
  return DigestToText(Bytes, 32);
}

inline std::string Digest(const std::string& Message) {
  return Digest([&Message](uint64_t Offset, uint8_t* Out,
                           size_t Size) { std::memcpy(Out, Message.data() + Offset, Size); },
                Message.size());
}

}  // namespace blake3_reference
