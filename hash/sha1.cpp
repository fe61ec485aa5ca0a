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

namespace {

constexpr uint32_t Sha1Initial[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

void LoadState(const uint8_t* Digest, uint32_t (&State)[5]) {
  for (size_t I = 0; I < 5; ++I) State[I] = LoadNative32(Digest + 4 * I);
}

void StoreState(uint8_t* Digest, const uint32_t (&State)[5]) {
  for (size_t I = 0; I < 5; ++I) StoreNative32(Digest + 4 * I, State[I]);
}

// The steps are forced inline: only then do the slot indices below become
// constants and the five variables registers.
//
// Step T of the 80. The five working variables rotate through V instead of
// being moved: step T's "a" sits at V[(0 - T) mod 5], "b" at V[(1 - T) mod 5]
// and so on; the step writes the new "a" over the old "e" and rotates "b" in
// place. W is the rolling 16-word schedule, extended as the steps need it.
template <size_t T>
[[gnu::always_inline]] inline void Sha1Step(uint32_t (&V)[5], uint32_t (&W)[16], const uint8_t* Block) {
  constexpr size_t A = (5 - T % 5) % 5, B = (A + 1) % 5, C = (A + 2) % 5, D = (A + 3) % 5,
                   E = (A + 4) % 5;
  uint32_t Word;
  if constexpr (T < 16) {
    Word = W[T] = LoadBe32(Block + 4 * T);
  } else {
    Word = W[T % 16] =
        std::rotl(W[(T + 13) % 16] ^ W[(T + 8) % 16] ^ W[(T + 2) % 16] ^ W[T % 16], 1);
  }
  uint32_t F, K;
  if constexpr (T < 20) {
    F = V[D] ^ (V[B] & (V[C] ^ V[D]));  // Ch: (b & c) | (~b & d)
    K = 0x5A827999;
  } else if constexpr (T < 40) {
    F = V[B] ^ V[C] ^ V[D];
    K = 0x6ED9EBA1;
  } else if constexpr (T < 60) {
    // Maj: (b & c) | (b & d) | (c & d). The two parts share no bit, so they
    // can be added separately, one op fewer than the or form.
    V[E] += V[B] & V[C];
    F = V[D] & (V[B] ^ V[C]);
    K = 0x8F1BBCDC;
  } else {
    F = V[B] ^ V[C] ^ V[D];
    K = 0xCA62C1D6;
  }
  // e, the constant and the schedule word do not depend on the previous
  // step's result, so they are summed before the rotated "a" joins.
  V[E] += K + Word + F;
  V[E] += std::rotl(V[A], 5);
  V[B] = std::rotl(V[B], 30);
}

template <size_t... T>
[[gnu::always_inline]] inline void Sha1Steps(uint32_t (&V)[5], uint32_t (&W)[16], const uint8_t* Block,
                      std::index_sequence<T...>) {
  (Sha1Step<T>(V, W, Block), ...);
}

}  // namespace

void Sha1Compress(uint32_t State[5], const uint8_t* Block) {
  uint32_t V[5] = {State[0], State[1], State[2], State[3], State[4]};
  uint32_t W[16];
  Sha1Steps(V, W, Block, std::make_index_sequence<80>{});
  // After 80 steps (a multiple of 5) the variables are back in their slots.
  for (size_t I = 0; I < 5; ++I) State[I] += V[I];
}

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
