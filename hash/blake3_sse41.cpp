// BLAKE3 kernel with SSE4.1 (and SSSE3's byte shuffle for the rotations by
// 16 and 8): four inputs (chunks or parent nodes) at once, one 32-bit lane
// each, for processors without AVX2. Register W holds word W of the state
// of all four inputs; the message blocks are brought into that layout, and
// the chaining values back, by 4x4 word transposes. A last group of fewer
// than four inputs runs with its spare lanes repeating the first input and
// their results left unwritten. Every function here carries its own target
// attribute: nothing else in the program is compiled for these instructions.
#include "blake3_compress.h"
#include "blake3_lanes.h"
#include "cpu_features.h"
#include "kernels_accelerated.h"

#include <immintrin.h>

#include <algorithm>
#include <utility>

#define VORBIN_SSE41_TARGET __attribute__((target("sse4.1,ssse3")))
#define VORBIN_SSE41_INLINE VORBIN_SSE41_TARGET inline __attribute__((always_inline))

namespace {

constexpr size_t Lanes = 4;

VORBIN_SSE41_INLINE __m128i Rotr16(__m128i X) {
  return _mm_shuffle_epi8(X, _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
}

VORBIN_SSE41_INLINE __m128i Rotr8(__m128i X) {
  return _mm_shuffle_epi8(X, _mm_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
}

template <int N>
VORBIN_SSE41_INLINE __m128i Rotr(__m128i X) {
  return _mm_or_si128(_mm_srli_epi32(X, N), _mm_slli_epi32(X, 32 - N));
}

template <int A, int B, int C, int D>
VORBIN_SSE41_INLINE void G(__m128i (&V)[16], __m128i X, __m128i Y) {
  V[A] = _mm_add_epi32(_mm_add_epi32(V[A], V[B]), X);
  V[D] = Rotr16(_mm_xor_si128(V[D], V[A]));
  V[C] = _mm_add_epi32(V[C], V[D]);
  V[B] = Rotr<12>(_mm_xor_si128(V[B], V[C]));
  V[A] = _mm_add_epi32(_mm_add_epi32(V[A], V[B]), Y);
  V[D] = Rotr8(_mm_xor_si128(V[D], V[A]));
  V[C] = _mm_add_epi32(V[C], V[D]);
  V[B] = Rotr<7>(_mm_xor_si128(V[B], V[C]));
}

template <int R>
VORBIN_SSE41_INLINE void Round(__m128i (&V)[16], const __m128i (&M)[16]) {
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
VORBIN_SSE41_INLINE void Rounds(__m128i (&V)[16], const __m128i (&M)[16], std::integer_sequence<int, R...>) {
  (Round<R>(V, M), ...);
}

// Row I (four words) becomes column I: afterwards X[W] holds the former word
// W of every row, row 0 in the low lane.
VORBIN_SSE41_INLINE void Transpose(__m128i* X) {
  const __m128i T0 = _mm_unpacklo_epi32(X[0], X[1]), T1 = _mm_unpackhi_epi32(X[0], X[1]);
  const __m128i T2 = _mm_unpacklo_epi32(X[2], X[3]), T3 = _mm_unpackhi_epi32(X[2], X[3]);
  X[0] = _mm_unpacklo_epi64(T0, T2);
  X[1] = _mm_unpackhi_epi64(T0, T2);
  X[2] = _mm_unpacklo_epi64(T1, T3);
  X[3] = _mm_unpackhi_epi64(T1, T3);
}

// Up to four inputs, lane L reading Input[L] and running with counter
// Counter[L]; writes the values of the first Count lanes.
VORBIN_SSE41_TARGET void HashGroup(const uint8_t* const (&Input)[Lanes], size_t Count, size_t BlockCount,
                                   const uint32_t Key[8], const uint64_t (&Counter)[Lanes], uint32_t Flags,
                                   uint32_t FlagsStart, uint32_t FlagsEnd, uint8_t* Out) {
  alignas(16) uint32_t Low[Lanes], High[Lanes];
  for (size_t L = 0; L < Lanes; ++L) {
    Low[L] = static_cast<uint32_t>(Counter[L]);
    High[L] = static_cast<uint32_t>(Counter[L] >> 32);
  }
  const __m128i CounterLow = _mm_load_si128(reinterpret_cast<const __m128i*>(Low));
  const __m128i CounterHigh = _mm_load_si128(reinterpret_cast<const __m128i*>(High));

  __m128i Cv[8];
  for (int I = 0; I < 8; ++I) Cv[I] = _mm_set1_epi32(static_cast<int>(Key[I]));
  for (size_t B = 0; B < BlockCount; ++B) {
    __m128i M[16];
    for (size_t Quarter = 0; Quarter < 4; ++Quarter) {
      for (size_t L = 0; L < Lanes; ++L)
        M[4 * Quarter + L] =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(Input[L] + Blake3BlockSize * B + 16 * Quarter));
      Transpose(M + 4 * Quarter);
    }

    uint32_t BlockFlags = Flags;
    if (B == 0) BlockFlags |= FlagsStart;
    if (B + 1 == BlockCount) BlockFlags |= FlagsEnd;
    __m128i V[16];
    for (int I = 0; I < 8; ++I) V[I] = Cv[I];
    for (int I = 0; I < 4; ++I) V[8 + I] = _mm_set1_epi32(static_cast<int>(Blake3Iv[I]));
    V[12] = CounterLow;
    V[13] = CounterHigh;
    V[14] = _mm_set1_epi32(static_cast<int>(Blake3BlockSize));
    V[15] = _mm_set1_epi32(static_cast<int>(BlockFlags));
    Rounds(V, M, std::make_integer_sequence<int, 7>{});
    for (int I = 0; I < 8; ++I) Cv[I] = _mm_xor_si128(V[I], V[I + 8]);
  }

  Transpose(Cv);
  Transpose(Cv + 4);
  for (size_t L = 0; L < Count; ++L) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 32 * L), Cv[L]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 32 * L + 16), Cv[4 + L]);
  }
}

VORBIN_SSE41_TARGET void Blake3ManySse41(const uint8_t* Inputs, size_t Count, size_t BlockCount,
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

TBlake3ManyFn Blake3Sse41Kernel(const TCpuFeatures& Cpu) {
  return (Cpu.Sse41 && Cpu.Ssse3) ? Blake3ManySse41 : nullptr;
}
