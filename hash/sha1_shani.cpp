// SHA-1 (FIPS 180-1) block kernel with the x86 SHA extensions.
//
// Same contract as Sha1BlocksPortable: State holds H0..H4 as native words,
// each block's sixteen words are read most significant byte first. The
// instructions work on ABCD in one register (A in the top lane) and carry E
// inside the schedule words: SHA1NEXTE adds rotate-left-30 of the previous
// A into the next four words, SHA1RNDS4 runs four steps with step function
// and constant chosen by its immediate (0..3, one per 20 steps), and
// SHA1MSG1/SHA1MSG2 with a plain XOR compute the next four schedule words.
// Every function here carries its own target attribute: nothing else in the
// program is compiled for these instructions.
#include "cpu_features.h"
#include "kernels_accelerated.h"

#include <immintrin.h>

#include <utility>

#define VORBIN_SHANI_TARGET __attribute__((target("sha,sse4.1,ssse3")))

namespace {

// Saved = ABCD, then ABCD = SHA1RNDS4(ABCD, E) in place. Written as one asm
// statement so that the chain of twenty SHA1RNDS4 per block never runs
// through a register copy: left to itself the compiler copies ABCD and runs
// SHA1RNDS4 on the copy, and CPUs that do not eliminate vector register
// moves (Ice Lake and its relatives) then pay a cycle more per step.
template <int Function>
VORBIN_SHANI_TARGET inline __attribute__((always_inline)) void Sha1Rounds4(__m128i& Abcd, __m128i E,
                                                                           __m128i& Saved) {
  __asm__("movdqa %0, %1\n\tsha1rnds4 %3, %2, %0" : "+x"(Abcd), "=&x"(Saved) : "x"(E), "i"(Function));
}

// Four steps G (steps 4G .. 4G+3) of one block. M holds the schedule words
// W[4i..4i+3] in M[i % 4]; E[G % 2] carries E (or, from group 1 on, the A
// saved before the previous group) to add into this group's words.
template <int G>
VORBIN_SHANI_TARGET inline __attribute__((always_inline)) void Sha1Group(__m128i& Abcd, __m128i (&E)[2],
                                                                         __m128i (&M)[4]) {
  __m128i& ECur = E[G % 2];
  if constexpr (G == 0)
    __asm__("paddd %1, %0" : "+x"(ECur) : "x"(M[0]));
  else
    ECur = _mm_sha1nexte_epu32(ECur, M[G % 4]);
  // W[4(G+1)..] = msg2(msg1(M_(G-3), M_(G-2)) ^ M_(G-1), M_G): the three parts
  // run in three consecutive groups, as soon as their inputs exist.
  if constexpr (G >= 3 && G <= 18) M[(G + 1) % 4] = _mm_sha1msg2_epu32(M[(G + 1) % 4], M[G % 4]);
  Sha1Rounds4<G / 5>(Abcd, ECur, E[(G + 1) % 2]);
  if constexpr (G >= 1 && G <= 16) M[(G + 3) % 4] = _mm_sha1msg1_epu32(M[(G + 3) % 4], M[G % 4]);
  if constexpr (G >= 2 && G <= 17) M[(G + 2) % 4] = _mm_xor_si128(M[(G + 2) % 4], M[G % 4]);
}

// Groups First .. First + sizeof...(G) - 1.
template <int First, int... G>
VORBIN_SHANI_TARGET inline __attribute__((always_inline)) void Sha1Groups(__m128i& Abcd, __m128i (&E)[2],
                                                                          __m128i (&M)[4],
                                                                          std::integer_sequence<int, G...>) {
  (Sha1Group<First + G>(Abcd, E, M), ...);
}

// The four schedule words W[4I..4I+3] of the block at Block, most
// significant first in the top lane.
VORBIN_SHANI_TARGET inline __attribute__((always_inline)) __m128i Sha1LoadWords(const uint8_t* Block, int I,
                                                                                __m128i ByteSwap) {
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Block + 16 * I)), ByteSwap);
}

VORBIN_SHANI_TARGET void Sha1BlocksShaNi(uint32_t State[5], const uint8_t* Blocks, size_t BlockCount) {
  if (BlockCount == 0) return;
  // Reverses the bytes of a 128-bit load: big-endian words, W[0] in the top lane.
  const __m128i ByteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);

  __m128i Abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(State)), 0x1B);
  // E[0] carries E from block to block; E[1] only lives within a block.
  __m128i E[2] = {_mm_set_epi32(static_cast<int>(State[4]), 0, 0, 0), _mm_setzero_si128()};

  __m128i M[4];
  for (int I = 0; I < 4; ++I) M[I] = Sha1LoadWords(Blocks, I, ByteSwap);
  for (;;) {
    // The copies are taken by asm, and the block's last additions are made
    // in place, for the reason given at Sha1Rounds4: ABCD and E stay in the
    // registers the rounds update, with no move between two blocks.
    __m128i AbcdSaved, ESaved;
    __asm__("movdqa %1, %0" : "=x"(AbcdSaved) : "x"(Abcd));
    __asm__("movdqa %1, %0" : "=x"(ESaved) : "x"(E[0]));
    // The next block's words are loaded during the last four groups, as
    // each register falls free, so that they are ready when its first
    // group starts. The last block loads itself again instead: no byte past
    // the buffer is read.
    const uint8_t* const Next = BlockCount > 1 ? Blocks + 64 : Blocks;
    __m128i N[4];
    Sha1Groups<0>(Abcd, E, M, std::make_integer_sequence<int, 17>{});
    N[0] = Sha1LoadWords(Next, 0, ByteSwap);
    Sha1Group<17>(Abcd, E, M);
    N[1] = Sha1LoadWords(Next, 1, ByteSwap);
    Sha1Group<18>(Abcd, E, M);
    N[2] = Sha1LoadWords(Next, 2, ByteSwap);
    Sha1Group<19>(Abcd, E, M);
    N[3] = Sha1LoadWords(Next, 3, ByteSwap);
    // After group 19, E[0] holds the A saved before it: rotated, it is the new E.
    __asm__("sha1nexte %1, %0" : "+x"(E[0]) : "x"(ESaved));
    __asm__("paddd %1, %0" : "+x"(Abcd) : "x"(AbcdSaved));
    if (--BlockCount == 0) break;
    Blocks = Next;
    for (int I = 0; I < 4; ++I) M[I] = N[I];
  }

  _mm_storeu_si128(reinterpret_cast<__m128i*>(State), _mm_shuffle_epi32(Abcd, 0x1B));
  State[4] = static_cast<uint32_t>(_mm_extract_epi32(E[0], 3));
}

}  // namespace

TSha1BlocksFn Sha1ShaNiKernel(const TCpuFeatures& Cpu) {
  return (Cpu.ShaNi && Cpu.Sse41 && Cpu.Ssse3) ? Sha1BlocksShaNi : nullptr;
}
