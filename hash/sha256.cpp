// SHA-256, FIPS 180-4 section 6.2. Message words are read most significant
// byte first and the 64-bit bit length is written most significant byte
// first, with the same padding as SHA-1. Initial value H0..H7 =
// 6A09E667 BB67AE85 3C6EF372 A54FF53A 510E527F 9B05688C 1F83D9AB 5BE0CD19.
// While bytes are fed the digest buffer holds H0..H7 as native-order words;
// the last buffer rewrites them most significant byte first, giving the digest.
#include "sha256.h"

#include <bit>
#include <cstddef>
#include <utility>

#include "byte_order.h"
#include "kernels.h"
#include "sha256_constants.h"

namespace {

// FIPS 180-4 section 5.3.3: the first 32 bits of the fractional parts of the
// square roots of the first eight primes.
constexpr uint32_t Sha256Initial[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                       0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

// Step T of the 64. The eight working variables rotate through V instead of
// being moved: step T's "a" sits at V[(0 - T) mod 8], "b" at V[(1 - T) mod 8]
// and so on. The step adds T1 into "d" (the next step's "e") and writes the
// new "a" over "h". W is the rolling 16-word schedule, extended as needed.
template <size_t T>
[[gnu::always_inline]] inline void Sha256Step(uint32_t (&V)[8], uint32_t (&W)[16], const uint8_t* Block) {
  constexpr size_t A = (8 - T % 8) % 8, B = (A + 1) % 8, C = (A + 2) % 8, D = (A + 3) % 8, E = (A + 4) % 8,
                   F = (A + 5) % 8, G = (A + 6) % 8, H = (A + 7) % 8;
  uint32_t Word;
  if constexpr (T < 16) {
    Word = W[T] = LoadBe32(Block + 4 * T);
  } else {
    const uint32_t W15 = W[(T + 1) % 16], W2 = W[(T + 14) % 16];
    const uint32_t Sigma0 = std::rotr(W15, 7) ^ std::rotr(W15, 18) ^ (W15 >> 3);
    const uint32_t Sigma1 = std::rotr(W2, 17) ^ std::rotr(W2, 19) ^ (W2 >> 10);
    Word = W[T % 16] += Sigma1 + W[(T + 9) % 16] + Sigma0;
  }
  // h, K and W do not wait for the previous step, so they are summed first.
  V[H] += Sha256K[T] + Word;
  V[H] += std::rotr(V[E], 6) ^ std::rotr(V[E], 11) ^ std::rotr(V[E], 25);
  V[H] += V[G] ^ (V[E] & (V[F] ^ V[G]));  // Ch(e, f, g)
  V[D] += V[H];
  V[H] += std::rotr(V[A], 2) ^ std::rotr(V[A], 13) ^ std::rotr(V[A], 22);
  V[H] += (V[A] & V[B]) | (V[C] & (V[A] | V[B]));  // Maj(a, b, c)
}

template <size_t... T>
[[gnu::always_inline]] inline void Sha256Steps(uint32_t (&V)[8], uint32_t (&W)[16], const uint8_t* Block,
                                               std::index_sequence<T...>) {
  (Sha256Step<T>(V, W, Block), ...);
}

void LoadState(const uint8_t* Digest, uint32_t (&State)[8]) {
  for (size_t I = 0; I < 8; ++I) State[I] = LoadNative32(Digest + 4 * I);
}

void StoreState(uint8_t* Digest, const uint32_t (&State)[8]) {
  for (size_t I = 0; I < 8; ++I) StoreNative32(Digest + 4 * I, State[I]);
}

}  // namespace

void Sha256Compress(uint32_t State[8], const uint8_t* Block) {
  uint32_t V[8];
  for (size_t I = 0; I < 8; ++I) V[I] = State[I];
  uint32_t W[16];
  Sha256Steps(V, W, Block, std::make_index_sequence<64>{});
  // After 64 steps (a multiple of 8) the variables are back in their slots.
  for (size_t I = 0; I < 8; ++I) State[I] += V[I];
}

void Sha256BlocksPortable(uint32_t State[8], const uint8_t* Blocks, size_t BlockCount) {
  for (; BlockCount > 0; --BlockCount, Blocks += 64) Sha256Compress(State, Blocks);
}

void TSHA256Hash::ResetState(uint8_t* Digest, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  StoreState(Digest, Sha256Initial);
}

void TSHA256Hash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  if (BufSize < 64) return;
  uint32_t State[8];
  LoadState(DigestBuf(), State);
  ActiveKernels().Sha256Blocks(State, Buf, static_cast<size_t>(BufSize) / 64);
  StoreState(DigestBuf(), State);
}

void TSHA256Hash::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) {
  TLastBlocks Blocks;
  const int BlockCount = BuildLastBlocks(Buf, BufSize, TotalSize, true, Blocks);
  uint32_t State[8];
  LoadState(DigestBuf(), State);
  ActiveKernels().Sha256Blocks(State, Blocks.data(), static_cast<size_t>(BlockCount));
  for (size_t I = 0; I < 8; ++I) StoreBe32(DigestBuf() + 4 * I, State[I]);
}
