// SHA-512, FIPS 180-4 section 6.4. Message words are 64-bit, read most
// significant byte first, in 128-byte blocks; the padding ends with a 128-bit
// bit length, most significant byte first. Initial value H0..H7 =
// 6A09E667F3BCC908 BB67AE8584CAA73B 3C6EF372FE94F82B A54FF53A5F1D36F1
// 510E527FADE682D1 9B05688C2B3E6C1F 1F83D9ABFB41BD6B 5BE0CD19137E2179.
// While bytes are fed the digest buffer holds H0..H7 as native 64-bit words;
// the last buffer rewrites them most significant byte first, giving the digest.
#include "sha512.h"

#include <cstddef>

#include "byte_order.h"
#include "kernels.h"
#include "sha512_steps.h"

namespace {

constexpr size_t BlockSize = 128;

// FIPS 180-4 section 5.3.5: the first 64 bits of the fractional parts of the
// square roots of the first eight primes.
constexpr uint64_t Sha512Initial[8] = {0x6A09E667F3BCC908ull, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull,
                                       0xA54FF53A5F1D36F1ull, 0x510E527FADE682D1ull, 0x9B05688C2B3E6C1Full,
                                       0x1F83D9ABFB41BD6Bull, 0x5BE0CD19137E2179ull};

void LoadState(const uint8_t* Digest, uint64_t (&State)[8]) {
  for (size_t I = 0; I < 8; ++I) State[I] = LoadNative64(Digest + 8 * I);
}

void StoreState(uint8_t* Digest, const uint64_t (&State)[8]) {
  for (size_t I = 0; I < 8; ++I) StoreNative64(Digest + 8 * I, State[I]);
}

}  // namespace

void Sha512Compress(uint64_t State[8], const uint8_t* Block) { Sha512CompressInline(State, Block); }

void Sha512BlocksPortable(uint64_t State[8], const uint8_t* Blocks, size_t BlockCount) {
  for (; BlockCount > 0; --BlockCount, Blocks += BlockSize) Sha512Compress(State, Blocks);
}

void TSHA512Hash::ResetState(uint8_t* Digest, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  StoreState(Digest, Sha512Initial);
  Feed_.Reset();
}

void TSHA512Hash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  if (BufSize < 64) return;
  uint64_t State[8];
  LoadState(DigestBuf(), State);
  Feed_.Absorb(State, Buf, BufSize);
  StoreState(DigestBuf(), State);
}

void TSHA512Hash::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) {
  uint64_t State[8];
  LoadState(DigestBuf(), State);
  Feed_.Finish(State, Buf, BufSize, TotalSize);
  for (size_t I = 0; I < 8; ++I) StoreBe64(DigestBuf() + 8 * I, State[I]);
}
