// BLAKE3 compression, portable C++: seven rounds of the ChaCha-like G
// function over a 4x4 word state, with the message words reordered by a
// fixed permutation each round. Message words and chaining values are
// little-endian; v[8..11] start as SHA-256's first four initial words.
#include "blake3_compress.h"

#include <bit>

#include "byte_order.h"

namespace {

[[gnu::always_inline]] inline void G(uint32_t (&V)[16], int A, int B, int C, int D, uint32_t X, uint32_t Y) {
  V[A] = V[A] + V[B] + X;
  V[D] = std::rotr(V[D] ^ V[A], 16);
  V[C] = V[C] + V[D];
  V[B] = std::rotr(V[B] ^ V[C], 12);
  V[A] = V[A] + V[B] + Y;
  V[D] = std::rotr(V[D] ^ V[A], 8);
  V[C] = V[C] + V[D];
  V[B] = std::rotr(V[B] ^ V[C], 7);
}

// Runs the rounds on V (already initialised) for the message block at Block.
[[gnu::always_inline]] inline void Rounds(uint32_t (&V)[16], const uint8_t* Block) {
  uint32_t M[16];
  for (int I = 0; I < 16; ++I) M[I] = LoadLe32(Block + 4 * I);
  for (const auto& S : Blake3Schedule) {
    // Columns, then diagonals.
    G(V, 0, 4, 8, 12, M[S[0]], M[S[1]]);
    G(V, 1, 5, 9, 13, M[S[2]], M[S[3]]);
    G(V, 2, 6, 10, 14, M[S[4]], M[S[5]]);
    G(V, 3, 7, 11, 15, M[S[6]], M[S[7]]);
    G(V, 0, 5, 10, 15, M[S[8]], M[S[9]]);
    G(V, 1, 6, 11, 12, M[S[10]], M[S[11]]);
    G(V, 2, 7, 8, 13, M[S[12]], M[S[13]]);
    G(V, 3, 4, 9, 14, M[S[14]], M[S[15]]);
  }
}

[[gnu::always_inline]] inline void Start(uint32_t (&V)[16], const uint32_t Cv[8], uint64_t Counter,
                                         uint32_t BlockLen, uint32_t Flags) {
  for (int I = 0; I < 8; ++I) V[I] = Cv[I];
  for (int I = 0; I < 4; ++I) V[8 + I] = Blake3Iv[I];
  V[12] = static_cast<uint32_t>(Counter);
  V[13] = static_cast<uint32_t>(Counter >> 32);
  V[14] = BlockLen;
  V[15] = Flags;
}

}  // namespace

void Blake3Compress(const uint32_t Cv[8], const uint8_t* Block, uint64_t Counter, uint32_t BlockLen,
                    uint32_t Flags, uint32_t Out[16]) {
  uint32_t V[16];
  Start(V, Cv, Counter, BlockLen, Flags);
  Rounds(V, Block);
  for (int I = 0; I < 8; ++I) {
    Out[I] = V[I] ^ V[I + 8];
    Out[I + 8] = V[I + 8] ^ Cv[I];
  }
}

void Blake3CompressInPlace(uint32_t Cv[8], const uint8_t* Block, uint64_t Counter, uint32_t BlockLen,
                           uint32_t Flags) {
  uint32_t V[16];
  Start(V, Cv, Counter, BlockLen, Flags);
  Rounds(V, Block);
  for (int I = 0; I < 8; ++I) Cv[I] = V[I] ^ V[I + 8];
}

void Blake3ManyPortable(const uint8_t* Inputs, size_t Count, size_t BlockCount, const uint32_t Key[8],
                        uint64_t Counter, bool IncrementCounter, uint32_t Flags, uint32_t FlagsStart,
                        uint32_t FlagsEnd, uint8_t* Out) {
  for (size_t N = 0; N < Count; ++N, Out += 32) {
    uint32_t Cv[8];
    for (int I = 0; I < 8; ++I) Cv[I] = Key[I];
    for (size_t B = 0; B < BlockCount; ++B, Inputs += Blake3BlockSize) {
      uint32_t BlockFlags = Flags;
      if (B == 0) BlockFlags |= FlagsStart;
      if (B + 1 == BlockCount) BlockFlags |= FlagsEnd;
      Blake3CompressInPlace(Cv, Inputs, Counter, Blake3BlockSize, BlockFlags);
    }
    for (int I = 0; I < 8; ++I) StoreLe32(Out + 4 * I, Cv[I]);
    if (IncrementCounter) ++Counter;
  }
}
