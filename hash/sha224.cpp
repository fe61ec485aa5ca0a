// SHA-224, FIPS 180-4 sections 5.3.2 and 6.3: the SHA-256 compression (every
// kernel the dispatcher offers for it) and padding, with the initial value
// H0..H7 = C1059ED8 367CD507 3070DD17 F70E5939 FFC00B31 68581511 64F98FA7
// BEFA4FA4; the digest is H0..H6, each most significant byte first.
#include "sha224.h"

#include <cstddef>

#include "byte_order.h"
#include "kernels.h"

namespace {

// FIPS 180-4 section 5.3.2: the second 32 bits of the fractional parts of the
// square roots of the ninth through sixteenth primes.
constexpr uint32_t Sha224Initial[8] = {0xC1059ED8, 0x367CD507, 0x3070DD17, 0xF70E5939,
                                       0xFFC00B31, 0x68581511, 0x64F98FA7, 0xBEFA4FA4};

}  // namespace

void TSHA224Hash::ResetState(uint8_t* /*Digest*/, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  for (size_t I = 0; I < 8; ++I) State_[I] = Sha224Initial[I];
}

void TSHA224Hash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  if (BufSize < 64) return;
  ActiveKernels().Sha256Blocks(State_, Buf, static_cast<size_t>(BufSize) / 64);
}

void TSHA224Hash::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) {
  TLastBlocks Blocks;
  const int BlockCount = BuildLastBlocks(Buf, BufSize, TotalSize, true, Blocks);
  ActiveKernels().Sha256Blocks(State_, Blocks.data(), static_cast<size_t>(BlockCount));
  for (size_t I = 0; I < 7; ++I) StoreBe32(DigestBuf() + 4 * I, State_[I]);
}
