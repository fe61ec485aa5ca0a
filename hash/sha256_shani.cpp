// SHA-256 (FIPS 180-4) block kernel with the x86 SHA extensions.
//
// Same contract as Sha256BlocksPortable: State holds H0..H7 as native words,
// each block's sixteen words are read most significant byte first. The
// instructions keep the eight working variables in two registers, ABEF and
// CDGH (A and C in the top lanes); SHA256RNDS2 runs two steps from the low
// two lanes of W[t] + K[t] and returns the new ABEF, the old ABEF becoming
// the new CDGH, so two calls with the roles swapped make four steps.
// SHA256MSG1 adds sigma0 of the next word to four schedule words,
// SHA256MSG2 adds sigma1 of the two before, and W[t - 7] is added between
// them from two registers joined with PALIGNR.
// Every function here carries its own target attribute: nothing else in the
// program is compiled for these instructions.
#include "cpu_features.h"
#include "kernels_accelerated.h"
#include "sha256_constants.h"

#include <immintrin.h>

#include <utility>

#define VORBIN_SHANI_TARGET __attribute__((target("sha,sse4.1,ssse3")))

namespace {

// Steps 4G .. 4G+3 of one block. M holds the schedule words W[4i..4i+3] in
// M[i % 4], W[4i] in the low lane; the words of later groups are made here
// as soon as their inputs exist.
template <int G>
VORBIN_SHANI_TARGET inline __attribute__((always_inline)) void Sha256Group(__m128i& Abef, __m128i& Cdgh,
                                                                           __m128i (&M)[4]) {
  const __m128i Wk =
      _mm_add_epi32(M[G % 4], _mm_load_si128(reinterpret_cast<const __m128i*>(Sha256K + 4 * G)));
  Cdgh = _mm_sha256rnds2_epu32(Cdgh, Abef, Wk);
  // W[4(G+1)..] = msg2(msg1(W[4(G-3)..], W[4(G-2)..]) + W[4G-3 .. 4G], W[4G..]).
  if constexpr (G >= 3 && G <= 14) {
    const __m128i Minus7 = _mm_alignr_epi8(M[G % 4], M[(G + 3) % 4], 4);
    M[(G + 1) % 4] = _mm_sha256msg2_epu32(_mm_add_epi32(M[(G + 1) % 4], Minus7), M[G % 4]);
  }
  Abef = _mm_sha256rnds2_epu32(Abef, Cdgh, _mm_shuffle_epi32(Wk, 0x0E));
  // The first half of the words two groups on: after the PALIGNR above has
  // read the previous group's words for the last time.
  if constexpr (G >= 1 && G <= 12) M[(G + 3) % 4] = _mm_sha256msg1_epu32(M[(G + 3) % 4], M[G % 4]);
}

template <int... G>
VORBIN_SHANI_TARGET inline __attribute__((always_inline)) void Sha256Groups(
    __m128i& Abef, __m128i& Cdgh, __m128i (&M)[4], std::integer_sequence<int, G...>) {
  (Sha256Group<G>(Abef, Cdgh, M), ...);
}

VORBIN_SHANI_TARGET void Sha256BlocksShaNi(uint32_t State[8], const uint8_t* Blocks, size_t BlockCount) {
  if (BlockCount == 0) return;
  // Reverses the bytes of each 32-bit lane: big-endian words, W[0] in the low lane.
  const __m128i ByteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);

  // H0..H3 = A B C D and H4..H7 = E F G H, low lane first, into ABEF and CDGH.
  const __m128i Dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(State));
  const __m128i Hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(State + 4));
  const __m128i Cdab = _mm_shuffle_epi32(Dcba, 0xB1);
  const __m128i Efgh = _mm_shuffle_epi32(Hgfe, 0x1B);
  __m128i Abef = _mm_alignr_epi8(Cdab, Efgh, 8);
  __m128i Cdgh = _mm_blend_epi16(Efgh, Cdab, 0xF0);

  for (; BlockCount > 0; --BlockCount, Blocks += 64) {
    const __m128i AbefSaved = Abef;
    const __m128i CdghSaved = Cdgh;
    __m128i M[4];
    for (int I = 0; I < 4; ++I)
      M[I] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Blocks + 16 * I)), ByteSwap);
    Sha256Groups(Abef, Cdgh, M, std::make_integer_sequence<int, 16>{});
    Abef = _mm_add_epi32(Abef, AbefSaved);
    Cdgh = _mm_add_epi32(Cdgh, CdghSaved);
  }

  // Back to A B C D and E F G H.
  const __m128i Feba = _mm_shuffle_epi32(Abef, 0x1B);
  const __m128i Dchg = _mm_shuffle_epi32(Cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(State), _mm_blend_epi16(Feba, Dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(State + 4), _mm_alignr_epi8(Dchg, Feba, 8));
}

}  // namespace

TSha256BlocksFn Sha256ShaNiKernel(const TCpuFeatures& Cpu) {
  return (Cpu.ShaNi && Cpu.Sse41 && Cpu.Ssse3) ? Sha256BlocksShaNi : nullptr;
}
