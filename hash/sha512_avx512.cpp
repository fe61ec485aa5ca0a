// SHA-512 (FIPS 180-4) block kernel with AVX-512 (F, VL, BW): the message
// schedules of four blocks at once in 512-bit registers, where a 64-bit
// rotate and a three-way XOR are one instruction each (sha512_vector_steps.h).
// Same contract and results as Sha512BlocksPortable.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "cpu_features.h"
#include "kernels_accelerated.h"

// GCC 12's AVX-512 intrinsics fill the merge operand they do not use with a
// value left undefined on purpose, and -Wmaybe-uninitialized reports that at
// every use; the operand is never read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define VORBIN_VECTOR_TARGET __attribute__((target("avx512f,avx512vl,avx512bw,bmi,bmi2")))

namespace {

struct TVector {
  using TRegister = __m512i;
  static constexpr size_t Lanes = 4;

  VORBIN_VECTOR_TARGET static TRegister LoadPair(const uint8_t* Blocks, size_t Pair) {
    const __m512i ByteSwap =
        _mm512_broadcast_i32x4(_mm_set_epi8(8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7));
    const auto* At = reinterpret_cast<const __m128i*>(Blocks + 16 * Pair);  // a block is 8 of them
    __m512i Words = _mm512_zextsi128_si512(_mm_loadu_si128(At));
    Words = _mm512_inserti32x4(Words, _mm_loadu_si128(At + 8), 1);
    Words = _mm512_inserti32x4(Words, _mm_loadu_si128(At + 16), 2);
    Words = _mm512_inserti32x4(Words, _mm_loadu_si128(At + 24), 3);
    return _mm512_shuffle_epi8(Words, ByteSwap);
  }
  VORBIN_VECTOR_TARGET static TRegister ConstantPair(size_t Pair);
  VORBIN_VECTOR_TARGET static TRegister NextPair(TRegister Back16, TRegister Back14, TRegister Back8,
                                                 TRegister Back6, TRegister Back2) {
    const __m512i Back15 = _mm512_alignr_epi8(Back14, Back16, 8);  // W[t-15], W[t-14]
    const __m512i Back7 = _mm512_alignr_epi8(Back6, Back8, 8);     // W[t-7], W[t-6]
    // 0x96: the three-way XOR.
    const __m512i Sigma0 = _mm512_ternarylogic_epi64(_mm512_ror_epi64(Back15, 1), _mm512_ror_epi64(Back15, 8),
                                                     _mm512_srli_epi64(Back15, 7), 0x96);
    const __m512i Sigma1 = _mm512_ternarylogic_epi64(_mm512_ror_epi64(Back2, 19), _mm512_ror_epi64(Back2, 61),
                                                     _mm512_srli_epi64(Back2, 6), 0x96);
    return _mm512_add_epi64(_mm512_add_epi64(Back16, Sigma0), _mm512_add_epi64(Back7, Sigma1));
  }
  VORBIN_VECTOR_TARGET static TRegister Add(TRegister A, TRegister B) { return _mm512_add_epi64(A, B); }
  VORBIN_VECTOR_TARGET static void Store(uint64_t* To, TRegister Words) { _mm512_store_si512(To, Words); }
};

}  // namespace

#include "sha512_vector_steps.h"

namespace {

VORBIN_VECTOR_TARGET TVector::TRegister TVector::ConstantPair(size_t Pair) {
  return _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Sha512K + 2 * Pair)));
}

}  // namespace

TSha512BlocksFn Sha512Avx512Kernel(const TCpuFeatures& Cpu) {
  return (Cpu.Avx512F && Cpu.Avx512VL && Cpu.Avx512BW && Cpu.Bmi1 && Cpu.Bmi2) ? Sha512BlocksVector : nullptr;
}
