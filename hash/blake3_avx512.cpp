// BLAKE3 kernel with AVX-512 (F): sixteen inputs (chunks or parent nodes) at
// once, one 32-bit lane each. Register W holds word W of the state of all
// sixteen inputs; the message blocks are brought into that layout by a
// 16x16 word transpose (two unpack stages within 128-bit lanes, then a 4x4
// transpose of the 128-bit lanes), and the rotations are single VPRORD
// instructions. A last group of fewer than sixteen inputs runs with its
// spare lanes repeating the first input and their results left unwritten.
// Every function here carries its own target attribute: nothing else in the
// program is compiled for these instructions.
#include "blake3_compress.h"
#include "blake3_lanes.h"
#include "byte_order.h"
#include "cpu_features.h"
#include "kernels_accelerated.h"

#include <immintrin.h>

#include <algorithm>
#include <utility>

// GCC 12's AVX-512 intrinsics fill the merge operand they do not use with a
// value left undefined on purpose, and -Wmaybe-uninitialized reports that at
// every use; the operand is never read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define VORBIN_AVX512_TARGET __attribute__((target("avx512f")))
#define VORBIN_AVX512_INLINE VORBIN_AVX512_TARGET inline __attribute__((always_inline))

namespace {

constexpr size_t Lanes = 16;

template <int A, int B, int C, int D>
VORBIN_AVX512_INLINE void G(__m512i (&V)[16], __m512i X, __m512i Y) {
  V[A] = _mm512_add_epi32(_mm512_add_epi32(V[A], V[B]), X);
  V[D] = _mm512_ror_epi32(_mm512_xor_si512(V[D], V[A]), 16);
  V[C] = _mm512_add_epi32(V[C], V[D]);
  V[B] = _mm512_ror_epi32(_mm512_xor_si512(V[B], V[C]), 12);
  V[A] = _mm512_add_epi32(_mm512_add_epi32(V[A], V[B]), Y);
  V[D] = _mm512_ror_epi32(_mm512_xor_si512(V[D], V[A]), 8);
  V[C] = _mm512_add_epi32(V[C], V[D]);
  V[B] = _mm512_ror_epi32(_mm512_xor_si512(V[B], V[C]), 7);
}

template <int R>
VORBIN_AVX512_INLINE void Round(__m512i (&V)[16], const __m512i (&M)[16]) {
  constexpr const uint8_t* S = Blake3Schedule[R];
  G<0, 4, 8, 12>(V, M[S[0]], M[S[1]]);
  G<1, 5, 9, 13>(V, M[S[2]], M[S[3]]);
  G<2, 6, 10, 14>(V, M[S[4]], M[S[5]]);
  G<3, 7, 11, 15>(V, M[S[6]], M[S[7]]);
  G<0, 5, 10, 15>(V, M[S[8]], M[S[9]]);
  G<1, 6, 11, 12>(V, M[S[10]], M[S[11]]);
  G<2, 7, 8, 13>(V, M[S[12]], M[S[13]]);
  G<3, 4, 9, 14>(V, M[S[14]], M[S[15]]);
}

template <int... R>
VORBIN_AVX512_INLINE void Rounds(__m512i (&V)[16], const __m512i (&M)[16], std::integer_sequence<int, R...>) {
  (Round<R>(V, M), ...);
}

// Row I (sixteen words) becomes column I: afterwards X[W] holds the former
// word W of every row, row 0 in the low lane.
VORBIN_AVX512_INLINE void Transpose(__m512i (&X)[16]) {
  __m512i T[16], U[16];
  for (int I = 0; I < 16; I += 2) {
    T[I] = _mm512_unpacklo_epi32(X[I], X[I + 1]);
    T[I + 1] = _mm512_unpackhi_epi32(X[I], X[I + 1]);
  }
  // U[4J + W], 128-bit lane K: word 4K + W of rows 4J .. 4J + 3.
  for (int J = 0; J < 16; J += 4) {
    U[J] = _mm512_unpacklo_epi64(T[J], T[J + 2]);
    U[J + 1] = _mm512_unpackhi_epi64(T[J], T[J + 2]);
    U[J + 2] = _mm512_unpacklo_epi64(T[J + 1], T[J + 3]);
    U[J + 3] = _mm512_unpackhi_epi64(T[J + 1], T[J + 3]);
  }
  // Word 4K + W gathers lane K of U[W], U[4 + W], U[8 + W], U[12 + W].
  for (int W = 0; W < 4; ++W) {
    const __m512i P0 = _mm512_shuffle_i32x4(U[W], U[4 + W], 0x88);  // lanes 0, 2 of each
    const __m512i P1 = _mm512_shuffle_i32x4(U[W], U[4 + W], 0xDD);  // lanes 1, 3 of each
    const __m512i P2 = _mm512_shuffle_i32x4(U[8 + W], U[12 + W], 0x88);
    const __m512i P3 = _mm512_shuffle_i32x4(U[8 + W], U[12 + W], 0xDD);
    X[W] = _mm512_shuffle_i32x4(P0, P2, 0x88);
    X[8 + W] = _mm512_shuffle_i32x4(P0, P2, 0xDD);
    X[4 + W] = _mm512_shuffle_i32x4(P1, P3, 0x88);
    X[12 + W] = _mm512_shuffle_i32x4(P1, P3, 0xDD);
  }
}

// Up to sixteen inputs, lane L reading Input[L] and running with counter
// Counter[L]; writes the values of the first Count lanes.
VORBIN_AVX512_TARGET void HashGroup(const uint8_t* const (&Input)[Lanes], size_t Count, size_t BlockCount,
                                    const uint32_t Key[8], const uint64_t (&Counter)[Lanes], uint32_t Flags,
                                    uint32_t FlagsStart, uint32_t FlagsEnd, uint8_t* Out) {
  alignas(64) uint32_t Low[Lanes], High[Lanes];
  for (size_t L = 0; L < Lanes; ++L) {
    Low[L] = static_cast<uint32_t>(Counter[L]);
    High[L] = static_cast<uint32_t>(Counter[L] >> 32);
  }
  const __m512i CounterLow = _mm512_load_si512(Low);
  const __m512i CounterHigh = _mm512_load_si512(High);

  __m512i Cv[8];
  for (int I = 0; I < 8; ++I) Cv[I] = _mm512_set1_epi32(static_cast<int>(Key[I]));
  for (size_t B = 0; B < BlockCount; ++B) {
    __m512i M[16];
    for (size_t L = 0; L < Lanes; ++L) M[L] = _mm512_loadu_si512(Input[L] + Blake3BlockSize * B);
    Transpose(M);

    uint32_t BlockFlags = Flags;
    if (B == 0) BlockFlags |= FlagsStart;
    if (B + 1 == BlockCount) BlockFlags |= FlagsEnd;
    __m512i V[16];
    for (int I = 0; I < 8; ++I) V[I] = Cv[I];
    for (int I = 0; I < 4; ++I) V[8 + I] = _mm512_set1_epi32(static_cast<int>(Blake3Iv[I]));
    V[12] = CounterLow;
    V[13] = CounterHigh;
    V[14] = _mm512_set1_epi32(static_cast<int>(Blake3BlockSize));
    V[15] = _mm512_set1_epi32(static_cast<int>(BlockFlags));
    Rounds(V, M, std::make_integer_sequence<int, 7>{});
    for (int I = 0; I < 8; ++I) Cv[I] = _mm512_xor_si512(V[I], V[I + 8]);
  }

  // Once per input, not per block: the words go out one by one.
  alignas(64) uint32_t Words[8][Lanes];
  for (int I = 0; I < 8; ++I) _mm512_store_si512(Words[I], Cv[I]);
  for (size_t L = 0; L < Count; ++L)
    for (size_t I = 0; I < 8; ++I) StoreLe32(Out + 32 * L + 4 * I, Words[I][L]);
}

VORBIN_AVX512_TARGET void Blake3ManyAvx512(const uint8_t* Inputs, size_t Count, size_t BlockCount,
                                           const uint32_t Key[8], uint64_t Counter, bool IncrementCounter,
                                           uint32_t Flags, uint32_t FlagsStart, uint32_t FlagsEnd,
                                           uint8_t* Out) {
  Blake3InGroups<Lanes>(Inputs, Count, BlockCount, Counter, IncrementCounter, Out,
                        [&](const uint8_t* const (&Input)[Lanes], size_t Group, const uint64_t (&Counters)[Lanes],
                            uint8_t* GroupOut) {
                          HashGroup(Input, Group, BlockCount, Key, Counters, Flags, FlagsStart, FlagsEnd, GroupOut);
                        });
}

}  // namespace

TBlake3ManyFn Blake3Avx512Kernel(const TCpuFeatures& Cpu) { return Cpu.Avx512F ? Blake3ManyAvx512 : nullptr; }
