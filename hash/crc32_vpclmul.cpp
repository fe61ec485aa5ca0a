// CRC-32 (reflected, 0xEDB88320) kernel with VPCLMULQDQ on 512-bit registers
// (AVX-512): the 128-bit folding of crc32_fold_x86.h done on four lanes per
// register, four registers (256 bytes) folded 2048 bits ahead per step. The
// four registers are then folded into one, its four lanes into one, and the
// rest ends as in the PCLMULQDQ kernel. Buffers under 256 bytes go the
// PCLMULQDQ way. Raw register in and out, as every CRC-32 kernel.
#include "cpu_features.h"
#include "crc32_fold_x86.h"
#include "kernels_accelerated.h"

#define VORBIN_VPCLMUL_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,vpclmulqdq,pclmul,sse4.1")))
#define VORBIN_VPCLMUL_INLINE VORBIN_VPCLMUL_TARGET inline __attribute__((always_inline))

namespace {

// Every lane of Z moved ahead by the distance of Pairs (one pair per lane),
// XORed into Next.
VORBIN_VPCLMUL_INLINE __m512i Crc32Fold512(__m512i Z, __m512i Pairs, __m512i Next) {
  // 0x96: three-way XOR.
  return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(Z, Pairs, 0x00),
                                   _mm512_clmulepi64_epi128(Z, Pairs, 0x11), Next, 0x96);
}

// Crc32FoldPair<D> in each of the four lanes.
template <unsigned D>
VORBIN_VPCLMUL_INLINE __m512i Crc32FoldPairs512() {
  const auto Low = static_cast<long long>(Crc32FoldConstant(D + 32));
  const auto High = static_cast<long long>(Crc32FoldConstant(D - 32));
  return _mm512_set_epi64(High, Low, High, Low, High, Low, High, Low);
}

VORBIN_VPCLMUL_INLINE __m512i Crc32Load512(const uint8_t* At) { return _mm512_loadu_si512(At); }

VORBIN_VPCLMUL_TARGET uint32_t Crc32Vpclmul(uint32_t Crc, const uint8_t* Buf, size_t Len) {
  if (Len < 256) return Len < 64 ? Crc32UpdatePortable(Crc, Buf, Len) : Crc32Pclmul4x128(Crc, Buf, Len);

  __m512i Z0 =
      _mm512_xor_si512(Crc32Load512(Buf), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(Crc))));
  __m512i Z1 = Crc32Load512(Buf + 64);
  __m512i Z2 = Crc32Load512(Buf + 128);
  __m512i Z3 = Crc32Load512(Buf + 192);
  Buf += 256;
  Len -= 256;

  const __m512i K2048 = Crc32FoldPairs512<2048>();
  for (; Len >= 256; Buf += 256, Len -= 256) {
    Z0 = Crc32Fold512(Z0, K2048, Crc32Load512(Buf));
    Z1 = Crc32Fold512(Z1, K2048, Crc32Load512(Buf + 64));
    Z2 = Crc32Fold512(Z2, K2048, Crc32Load512(Buf + 128));
    Z3 = Crc32Fold512(Z3, K2048, Crc32Load512(Buf + 192));
  }

  const __m512i K512 = Crc32FoldPairs512<512>();
  __m512i Z = Crc32Fold512(Z0, K512, Z1);
  Z = Crc32Fold512(Z, K512, Z2);
  Z = Crc32Fold512(Z, K512, Z3);
  for (; Len >= 64; Buf += 64, Len -= 64) Z = Crc32Fold512(Z, K512, Crc32Load512(Buf));

  // Lanes 0, 1 and 2 moved 384, 256 and 128 bits ahead onto lane 3.
  const __m512i KLanes = _mm512_set_epi64(0, 0, static_cast<long long>(Crc32FoldConstant(128 - 32)),
                                          static_cast<long long>(Crc32FoldConstant(128 + 32)),
                                          static_cast<long long>(Crc32FoldConstant(256 - 32)),
                                          static_cast<long long>(Crc32FoldConstant(256 + 32)),
                                          static_cast<long long>(Crc32FoldConstant(384 - 32)),
                                          static_cast<long long>(Crc32FoldConstant(384 + 32)));
  const __m512i Moved = Crc32Fold512(Z, KLanes, _mm512_maskz_mov_epi64(0xC0, Z));
  // (The zero-masking extracts keep GCC from seeing an undefined source.)
  __m128i X = _mm_xor_si128(_mm_xor_si128(_mm512_maskz_extracti32x4_epi32(0xF, Moved, 0),
                                          _mm512_maskz_extracti32x4_epi32(0xF, Moved, 1)),
                            _mm_xor_si128(_mm512_maskz_extracti32x4_epi32(0xF, Moved, 2),
                                          _mm512_maskz_extracti32x4_epi32(0xF, Moved, 3)));

  const __m128i K128 = Crc32FoldPair<128>();
  for (; Len >= 16; Buf += 16, Len -= 16) X = Crc32Fold128(X, K128, Crc32Load128(Buf));
  return Crc32UpdateBytewise(Crc32Reduce128(X), Buf, Len);
}

}  // namespace

TCrc32Fn Crc32VpclmulKernel(const TCpuFeatures& Cpu) {
  const bool Usable =
      Cpu.Vpclmulqdq && Cpu.Avx512F && Cpu.Avx512BW && Cpu.Avx512VL && Cpu.Pclmul && Cpu.Sse41;
  return Usable ? Crc32Vpclmul : nullptr;
}
