// SHA-1, FIPS 180-1. Message words are read most significant byte first and
// the 64-bit bit length is written most significant byte first. Initial
// value H0..H4 = 67452301 EFCDAB89 98BADCFE 10325476 C3D2E1F0. While bytes
// are fed the digest buffer holds H0..H4 as native-order words; the last
// buffer rewrites them most significant byte first, giving the digest.
#include "sha1.h"

#include <bit>
#include <cstddef>
#include <utility>

#include "byte_order.h"
#include "kernels.h"
#include "sha1_steps.h"

namespace {

constexpr uint32_t Sha1Initial[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

void LoadState(const uint8_t* Digest, uint32_t (&State)[5]) {
  for (size_t I = 0; I < 5; ++I) State[I] = LoadNative32(Digest + 4 * I);
}

void StoreState(uint8_t* Digest, const uint32_t (&State)[5]) {
  for (size_t I = 0; I < 5; ++I) StoreNative32(Digest + 4 * I, State[I]);
}

}  // namespace

void Sha1Compress(uint32_t State[5], const uint8_t* Block) { Sha1CompressInline(State, Block); }

void Sha1BlocksPortable(uint32_t State[5], const uint8_t* Blocks, size_t BlockCount) {
  for (; BlockCount > 0; --BlockCount, Blocks += 64) Sha1Compress(State, Blocks);
}

void TSHA1Hash::ResetState(uint8_t* Digest, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  StoreState(Digest, Sha1Initial);
}

void TSHA1Hash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  if (BufSize < 64) return;
  uint32_t State[5];
  LoadState(DigestBuf(), State);
  ActiveKernels().Sha1Blocks(State, Buf, static_cast<size_t>(BufSize) / 64);
  StoreState(DigestBuf(), State);
}

void TSHA1Hash::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) {
  TLastBlocks Blocks;
  const int BlockCount = BuildLastBlocks(Buf, BufSize, TotalSize, true, Blocks);
  uint32_t State[5];
  LoadState(DigestBuf(), State);
  ActiveKernels().Sha1Blocks(State, Blocks.data(), static_cast<size_t>(BlockCount));
  for (size_t I = 0; I < 5; ++I) StoreBe32(DigestBuf() + 4 * I, State[I]);
}
