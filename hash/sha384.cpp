// SHA-384, FIPS 180-4 sections 5.3.4 and 6.5: the SHA-512 compression (every
// kernel the dispatcher offers for it) and padding, with the initial value
// H0..H7 = CBBB9D5DC1059ED8 629A292A367CD507 9159015A3070DD17
// 152FECD8F70E5939 67332667FFC00B31 8EB44A8768581511 DB0C2E0D64F98FA7
// 47B5481DBEFA4FA4; the digest is H0..H5, each most significant byte first.
#include "sha384.h"

#include <cstddef>

#include "byte_order.h"

namespace {

// FIPS 180-4 section 5.3.4: the first 64 bits of the fractional parts of the
// square roots of the ninth through sixteenth primes.
constexpr uint64_t Sha384Initial[8] = {0xCBBB9D5DC1059ED8ull, 0x629A292A367CD507ull, 0x9159015A3070DD17ull,
                                       0x152FECD8F70E5939ull, 0x67332667FFC00B31ull, 0x8EB44A8768581511ull,
                                       0xDB0C2E0D64F98FA7ull, 0x47B5481DBEFA4FA4ull};

}  // namespace

void TSHA384Hash::ResetState(uint8_t* /*Digest*/, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  for (size_t I = 0; I < 8; ++I) State_[I] = Sha384Initial[I];
  Feed_.Reset();
}

void TSHA384Hash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) { Feed_.Absorb(State_, Buf, BufSize); }

void TSHA384Hash::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) {
  Feed_.Finish(State_, Buf, BufSize, TotalSize);
  for (size_t I = 0; I < 6; ++I) StoreBe64(DigestBuf() + 8 * I, State_[I]);
}
