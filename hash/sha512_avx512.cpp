// SHA-512 (FIPS 180-4) block kernels for x86-64:
//  - BMI2: the portable steps of sha512_steps.h built for BMI1/BMI2, whose
//    three-operand rotate (RORX) and and-not (ANDN) save the register copies
//    of each step's six rotations;
//  - AVX-512: the message schedules of four blocks at once in 512-bit
//    registers (each 128-bit lane holds two neighbouring words of one block,
//    so that the schedule's rotations, shifts and three-way XORs run on all
//    four blocks in one instruction each), worked out while the scalar
//    registers run the 80 steps of each of the four blocks before them, with
//    W[t] + K[t] read ready-made from memory. Fewer than four blocks left go
//    the BMI2 way.
// Same contract and results as Sha512BlocksPortable.
#include <immintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "cpu_features.h"
#include "kernels_accelerated.h"
#include "sha512_steps.h"

// GCC 12's AVX-512 intrinsics fill the merge operand they do not use with a
// value left undefined on purpose, and -Wmaybe-uninitialized reports that at
// every use; the operand is never read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

constexpr size_t BlockSize = 128;
constexpr size_t Lanes = 4;  // blocks scheduled together

__attribute__((target("bmi,bmi2"))) void Sha512BlocksBmi2(uint64_t State[8], const uint8_t* Blocks,
                                                          size_t BlockCount) {
  for (; BlockCount > 0; --BlockCount, Blocks += BlockSize) Sha512CompressInline(State, Blocks);
}

// The schedule of four blocks, W[t] + K[t], as the vectors store it: pair p
// (words 2p and 2p + 1) of block b sits at [p][2b] and [p][2b + 1].
using TScheduledWords = uint64_t[40][2 * Lanes];

#define VORBIN_AVX512 __attribute__((target("avx512f,avx512vl,avx512bw,bmi,bmi2")))

// Two neighbouring round constants K[2p], K[2p + 1] in every lane.
VORBIN_AVX512 inline __m512i RoundConstantPair(size_t Pair) {
  return _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Sha512K + 2 * Pair)));
}

// Pair p of the first 16 words of the four blocks at Blocks, as big-endian
// numbers.
VORBIN_AVX512 inline __m512i LoadPair(const uint8_t* Blocks, size_t Pair, __m512i ByteSwap) {
  const uint8_t* At = Blocks + 16 * Pair;
  __m512i Words = _mm512_zextsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(At)));
  Words = _mm512_inserti32x4(Words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(At + BlockSize)), 1);
  Words = _mm512_inserti32x4(Words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(At + 2 * BlockSize)), 2);
  Words = _mm512_inserti32x4(Words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(At + 3 * BlockSize)), 3);
  return _mm512_shuffle_epi8(Words, ByteSwap);
}

VORBIN_AVX512 inline __m512i ByteSwapPattern() {
  return _mm512_broadcast_i32x4(_mm_set_epi8(8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7));
}

// The first 8 pairs of the four blocks at Blocks: into Pairs, and with their
// round constants into WK.
VORBIN_AVX512 inline void StartSchedule(const uint8_t* Blocks, __m512i (&Pairs)[8], TScheduledWords& WK) {
  const __m512i ByteSwap = ByteSwapPattern();
  for (size_t P = 0; P < 8; ++P) {
    Pairs[P] = LoadPair(Blocks, P, ByteSwap);
    _mm512_store_si512(WK[P], _mm512_add_epi64(Pairs[P], RoundConstantPair(P)));
  }
}

// Pair number Pair (8..39) of the schedule: W[t] = s1(W[t-2]) + W[t-7] +
// s0(W[t-15]) + W[t-16] needs W[t-1] only through s1 of the word after, so
// the pair depends on earlier pairs alone. Pairs holds the last 16 words,
// pair p at Pairs[p % 8]; Slot is Pair % 8, a constant, so that they stay in
// registers.
template <size_t Slot>
[[gnu::always_inline]] VORBIN_AVX512 inline void SchedulePair(__m512i (&Pairs)[8], TScheduledWords& WK,
                                                              size_t Pair) {
  const __m512i Back16 = Pairs[Slot], Back14 = Pairs[(Slot + 1) % 8];
  const __m512i Back8 = Pairs[(Slot + 4) % 8], Back6 = Pairs[(Slot + 5) % 8], Back2 = Pairs[(Slot + 7) % 8];
  const __m512i Back15 = _mm512_alignr_epi8(Back14, Back16, 8);  // W[t-15], W[t-14]
  const __m512i Back7 = _mm512_alignr_epi8(Back6, Back8, 8);     // W[t-7], W[t-6]
  // 0x96: the three-way XOR.
  const __m512i Sigma0 = _mm512_ternarylogic_epi64(_mm512_ror_epi64(Back15, 1), _mm512_ror_epi64(Back15, 8),
                                                   _mm512_srli_epi64(Back15, 7), 0x96);
  const __m512i Sigma1 = _mm512_ternarylogic_epi64(_mm512_ror_epi64(Back2, 19), _mm512_ror_epi64(Back2, 61),
                                                   _mm512_srli_epi64(Back2, 6), 0x96);
  const __m512i Word = _mm512_add_epi64(_mm512_add_epi64(Back16, Sigma0), _mm512_add_epi64(Back7, Sigma1));
  Pairs[Slot] = Word;
  _mm512_store_si512(WK[Pair], _mm512_add_epi64(Word, RoundConstantPair(Pair)));
}

template <size_t... Index>
[[gnu::always_inline]] VORBIN_AVX512 inline void FinishSchedule(__m512i (&Pairs)[8], TScheduledWords& WK,
                                                                std::index_sequence<Index...>) {
  (SchedulePair<Index % 8>(Pairs, WK, 8 + Index), ...);
}

// Step T of one block with W[T] + K[T] read from the current schedule (WK
// points at the block's first word, [0][2b]). The variables rotate through
// V as in Sha512Step. Maj(a, b, c) is b ^ ((a ^ b) & (b ^ c)): this step's
// a ^ b is the next step's b ^ c, carried in BC, which saves an operation a
// step. Every tenth step also works out one pair of the next four blocks'
// schedule (pair First + T / 10), so that the vector unit does it while the
// scalar units run the steps instead of before them.
template <size_t T>
[[gnu::always_inline]] VORBIN_AVX512 inline void Sha512StepScheduled(uint64_t (&V)[8], const uint64_t* WK,
                                                                     uint64_t& BC, __m512i (&NextPairs)[8],
                                                                     TScheduledWords& NextWK, size_t First) {
  constexpr size_t A = (8 - T % 8) % 8, B = (A + 1) % 8, D = (A + 3) % 8, E = (A + 4) % 8, F = (A + 5) % 8,
                   G = (A + 6) % 8, H = (A + 7) % 8;
  V[H] += WK[(T / 2) * 2 * Lanes + T % 2];
  V[H] += std::rotr(V[E], 14) ^ std::rotr(V[E], 18) ^ std::rotr(V[E], 41);
  V[H] += (V[E] & V[F]) + (~V[E] & V[G]);  // Ch(e, f, g): the two terms share no bit
  V[D] += V[H];
  const uint64_t AB = V[A] ^ V[B];
  V[H] += std::rotr(V[A], 28) ^ std::rotr(V[A], 34) ^ std::rotr(V[A], 39);
  V[H] += V[B] ^ (AB & BC);
  BC = AB;
  // First is a multiple of 8, so the pair's slot is T / 10.
  if constexpr (T % 10 == 5) SchedulePair<T / 10>(NextPairs, NextWK, First + T / 10);
}

template <size_t... T>
[[gnu::always_inline]] VORBIN_AVX512 inline void Sha512StepsScheduled(uint64_t (&V)[8], const uint64_t* WK,
                                                                      __m512i (&NextPairs)[8],
                                                                      TScheduledWords& NextWK, size_t First,
                                                                      std::index_sequence<T...>) {
  uint64_t BC = V[1] ^ V[2];
  (Sha512StepScheduled<T>(V, WK, BC, NextPairs, NextWK, First), ...);
}

VORBIN_AVX512 void Sha512BlocksAvx512(uint64_t State[8], const uint8_t* Blocks, size_t BlockCount) {
  const size_t Groups = BlockCount / Lanes;
  alignas(64) TScheduledWords WK[2];
  __m512i Pairs[8];
  if (Groups > 0) {
    StartSchedule(Blocks, Pairs, WK[0]);
    FinishSchedule(Pairs, WK[0], std::make_index_sequence<32>{});
  }
  for (size_t Group = 0; Group < Groups; ++Group, Blocks += Lanes * BlockSize) {
    const TScheduledWords& Current = WK[Group % 2];
    TScheduledWords& Next = WK[(Group + 1) % 2];
    // The last group schedules its own blocks once more, unused: that keeps
    // the steps free of a branch.
    StartSchedule(Group + 1 < Groups ? Blocks + Lanes * BlockSize : Blocks, Pairs, Next);
    for (size_t Block = 0; Block < Lanes; ++Block) {
      uint64_t V[8];
      for (size_t I = 0; I < 8; ++I) V[I] = State[I];
      // Eight pairs of the next schedule a block: 32 in all.
      Sha512StepsScheduled(V, &Current[0][2 * Block], Pairs, Next, 8 + 8 * Block,
                           std::make_index_sequence<80>{});
      for (size_t I = 0; I < 8; ++I) State[I] += V[I];
    }
  }
  if (BlockCount % Lanes > 0) Sha512BlocksBmi2(State, Blocks, BlockCount % Lanes);
}

#undef VORBIN_AVX512

}  // namespace

TSha512BlocksFn Sha512Bmi2Kernel() {
  const TCpuFeatures& Cpu = CpuFeatures();
  return (Cpu.Bmi1 && Cpu.Bmi2) ? Sha512BlocksBmi2 : nullptr;
}

TSha512BlocksFn Sha512Avx512Kernel() {
  const TCpuFeatures& Cpu = CpuFeatures();
  return (Cpu.Avx512F && Cpu.Avx512VL && Cpu.Avx512BW && Cpu.Bmi1 && Cpu.Bmi2) ? Sha512BlocksAvx512 : nullptr;
}
