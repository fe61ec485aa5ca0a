// The half block and final padding shared by SHA-512 and SHA-384.
#include "sha512_feed.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "byte_order.h"
#include "hash_error.h"
#include "kernels.h"

namespace {

constexpr size_t BlockSize = 128;

}  // namespace

void TSha512Feed::Absorb(uint64_t (&State)[8], const uint8_t* Buf, int32_t BufSize) {
  if (BufSize < 64) return;
  auto Size = static_cast<size_t>(BufSize) & ~size_t{63};
  const TSha512BlocksFn Blocks = ActiveKernels().Sha512Blocks;
  if (HasPendingHalf_) {
    uint8_t Block[BlockSize];
    std::memcpy(Block, PendingHalf_.data(), 64);
    std::memcpy(Block + 64, Buf, 64);
    Blocks(State, Block, 1);
    HasPendingHalf_ = false;
    Buf += 64;
    Size -= 64;
  }
  const size_t Whole = Size / BlockSize;
  Blocks(State, Buf, Whole);
  if (Size % BlockSize != 0) {
    std::memcpy(PendingHalf_.data(), Buf + Whole * BlockSize, 64);
    HasPendingHalf_ = true;
  }
}

void TSha512Feed::Finish(uint64_t (&State)[8], const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) {
  // The message's tail (a pending half block, then the last 0..63 bytes),
  // 0x80, zeros, and the bit length in the last 16 bytes: one block when the
  // tail leaves room for the marker and the length (up to 111 bytes), else two.
  if (BufSize < 0 || BufSize > 63)
    throw EHashError(4, "The last block holds 0 to 63 bytes, not " + std::to_string(BufSize));
  uint8_t Blocks[2 * BlockSize] = {};
  size_t Tail = 0;
  if (HasPendingHalf_) {
    std::memcpy(Blocks, PendingHalf_.data(), 64);
    Tail = 64;
    HasPendingHalf_ = false;
  }
  const auto Rest = static_cast<size_t>(BufSize);
  if (Rest > 0) std::memcpy(Blocks + Tail, Buf, Rest);
  Tail += Rest;
  Blocks[Tail] = 0x80;
  const size_t BlockCount = Tail <= BlockSize - 17 ? 1 : 2;
  // The bit count TotalSize * 8 as a 128-bit number: a byte count below 2^63
  // leaves its top three bits for the high word.
  const auto Bytes = static_cast<uint64_t>(TotalSize);
  uint8_t* LengthField = Blocks + BlockCount * BlockSize - 16;
  StoreBe64(LengthField, Bytes >> 61);
  StoreBe64(LengthField + 8, Bytes << 3);
  ActiveKernels().Sha512Blocks(State, Blocks, BlockCount);
}
