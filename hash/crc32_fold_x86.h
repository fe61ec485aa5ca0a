// Carry-less multiply folding for the reflected CRC-32, shared by the
// PCLMULQDQ and VPCLMULQDQ kernels (included by those two files only).
//
// A 128-bit lane holds 16 message bytes in memory order; in the reflected
// bit order its low 64 bits are the earlier, higher-degree part. Folding a
// lane D bits ahead multiplies its low half by x^(D+32) mod P and its high
// half by x^(D-32) mod P (crc32_fold_constants.h) and XORs the two products
// into the lane that lies D bits further on. At the end one lane is reduced to
// the 32-bit register: fold 128 -> 64 -> 32 bits, then Barrett reduction.
// Every function carries its own target attribute and is inlined into the
// kernels, which are only called after the CPU check.
#pragma once

#include "crc32_fold_constants.h"
#include "kernels.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#define VORBIN_PCLMUL_TARGET __attribute__((target("pclmul,sse4.1")))
#define VORBIN_PCLMUL_INLINE VORBIN_PCLMUL_TARGET inline __attribute__((always_inline))

// The pair of multipliers that moves a 128-bit lane D bits ahead:
// low 64 bits for the lane's low half, high 64 bits for its high half.
template <unsigned D>
VORBIN_PCLMUL_INLINE __m128i Crc32FoldPair() {
  static_assert(D > 32);
  return _mm_set_epi64x(static_cast<long long>(Crc32FoldConstant(D - 32)),
                        static_cast<long long>(Crc32FoldConstant(D + 32)));
}

// Lane moved ahead by the distance of Pair, XORed into Next.
VORBIN_PCLMUL_INLINE __m128i Crc32Fold128(__m128i Lane, __m128i Pair, __m128i Next) {
  return _mm_xor_si128(
      _mm_xor_si128(_mm_clmulepi64_si128(Lane, Pair, 0x00), _mm_clmulepi64_si128(Lane, Pair, 0x11)), Next);
}

VORBIN_PCLMUL_INLINE __m128i Crc32Load128(const uint8_t* At) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(At));
}

// The CRC register of the message whose folded remainder is Lane.
VORBIN_PCLMUL_INLINE uint32_t Crc32Reduce128(__m128i Lane) {
  const __m128i Low32 = _mm_setr_epi32(-1, 0, 0, 0);
  // 128 -> 64 bits: the low half moved 64 bits ahead (x^96: one 32-bit step
  // further, which appends the 32 zero bits a CRC ends with).
  const __m128i K96 = _mm_set_epi64x(static_cast<long long>(Crc32FoldConstant(96)), 0);
  Lane = _mm_xor_si128(_mm_srli_si128(Lane, 8), _mm_clmulepi64_si128(K96, Lane, 0x01));
  // 96 -> 64 bits: the low 32 bits moved 32 bits ahead (x^64).
  const __m128i K64 = _mm_set_epi64x(0, static_cast<long long>(Crc32FoldConstant(64)));
  Lane = _mm_xor_si128(_mm_srli_si128(Lane, 4), _mm_clmulepi64_si128(_mm_and_si128(Lane, Low32), K64, 0x00));
  // Barrett reduction 64 -> 32 bits: q = floor(R / P) from mu = x^64 / P, then R - q * P.
  const __m128i MuPoly = _mm_set_epi64x(static_cast<long long>(Crc32BarrettMu()),
                                        static_cast<long long>(Crc32ReflectedPolynomial));
  __m128i Q = _mm_clmulepi64_si128(_mm_and_si128(Lane, Low32), MuPoly, 0x10);
  Q = _mm_clmulepi64_si128(_mm_and_si128(Q, Low32), MuPoly, 0x00);
  return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(Lane, Q), 1));
}

// CRC over Len >= 64 bytes with four 128-bit lanes; the register starts as Crc.
VORBIN_PCLMUL_INLINE uint32_t Crc32Pclmul4x128(uint32_t Crc, const uint8_t* Buf, size_t Len) {
  __m128i X0 = _mm_xor_si128(Crc32Load128(Buf), _mm_cvtsi32_si128(static_cast<int>(Crc)));
  __m128i X1 = Crc32Load128(Buf + 16);
  __m128i X2 = Crc32Load128(Buf + 32);
  __m128i X3 = Crc32Load128(Buf + 48);
  Buf += 64;
  Len -= 64;

  const __m128i K512 = Crc32FoldPair<512>();
  for (; Len >= 64; Buf += 64, Len -= 64) {
    X0 = Crc32Fold128(X0, K512, Crc32Load128(Buf));
    X1 = Crc32Fold128(X1, K512, Crc32Load128(Buf + 16));
    X2 = Crc32Fold128(X2, K512, Crc32Load128(Buf + 32));
    X3 = Crc32Fold128(X3, K512, Crc32Load128(Buf + 48));
  }

  const __m128i K128 = Crc32FoldPair<128>();
  __m128i X = Crc32Fold128(X0, K128, X1);
  X = Crc32Fold128(X, K128, X2);
  X = Crc32Fold128(X, K128, X3);
  for (; Len >= 16; Buf += 16, Len -= 16) X = Crc32Fold128(X, K128, Crc32Load128(Buf));

  // The last 0 to 15 bytes go through the table.
  return Crc32UpdateBytewise(Crc32Reduce128(X), Buf, Len);
}
