// SHA-512 (FIPS 180-4) block kernel with AVX2: the message schedules of two
// blocks at once in 256-bit registers (sha512_vector_steps.h), for CPUs
// without AVX-512. AVX2 has no 64-bit rotate, so each rotation is two shifts.
// Same contract and results as Sha512BlocksPortable.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "cpu_features.h"
#include "kernels_accelerated.h"

// Target attribute for every function below, so AVX2 and the BMI instructions used by the scalar
// steps are allowed here without enabling them for the whole build.
#define VORBIN_VECTOR_TARGET __attribute__((target("avx2,bmi,bmi2")))

namespace {

// Two blocks per 256-bit register: the low 128-bit lane holds a pair of schedule words of the
// first block, the high lane the same pair of the next block.
struct TVector {
  using TRegister = __m256i;
  static constexpr size_t Lanes = 2;

  VORBIN_VECTOR_TARGET static TRegister LoadPair(const uint8_t* Blocks, size_t Pair) {
    const __m256i ByteSwap =
        _mm256_broadcastsi128_si256(_mm_set_epi8(8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7));
    // At + 8 is 128 bytes on, the next block; for Pair 3 this reads bytes 48..63 and 176..191.
    const auto* At = reinterpret_cast<const __m128i*>(Blocks + 16 * Pair);  // a block is 8 of them
    const __m256i Words =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(At)), _mm_loadu_si128(At + 8), 1);
    // The shuffle reverses the bytes of each 64-bit word, turning the big-endian message words
    // into numbers.
    return _mm256_shuffle_epi8(Words, ByteSwap);
  }
  VORBIN_VECTOR_TARGET static TRegister ConstantPair(size_t Pair);
  template <int Count>
  [[gnu::always_inline]] VORBIN_VECTOR_TARGET static TRegister RotateRight(TRegister Words) {
    // Count is 1..63 at every use, so both shifts stay within the word.
    return _mm256_or_si256(_mm256_srli_epi64(Words, Count), _mm256_slli_epi64(Words, 64 - Count));
  }
  VORBIN_VECTOR_TARGET static TRegister NextPair(TRegister Back16, TRegister Back14, TRegister Back8,
                                                 TRegister Back6, TRegister Back2) {
    // alignr works within each 128-bit lane, so the two blocks never mix.
    const __m256i Back15 = _mm256_alignr_epi8(Back14, Back16, 8);  // W[t-15], W[t-14]
    const __m256i Back7 = _mm256_alignr_epi8(Back6, Back8, 8);     // W[t-7], W[t-6]
    const __m256i Sigma0 = _mm256_xor_si256(_mm256_xor_si256(RotateRight<1>(Back15), RotateRight<8>(Back15)),
                                            _mm256_srli_epi64(Back15, 7));
    const __m256i Sigma1 = _mm256_xor_si256(_mm256_xor_si256(RotateRight<19>(Back2), RotateRight<61>(Back2)),
                                            _mm256_srli_epi64(Back2, 6));
    return _mm256_add_epi64(_mm256_add_epi64(Back16, Sigma0), _mm256_add_epi64(Back7, Sigma1));
  }
  VORBIN_VECTOR_TARGET static TRegister Add(TRegister A, TRegister B) { return _mm256_add_epi64(A, B); }
  VORBIN_VECTOR_TARGET static void Store(uint64_t* To, TRegister Words) {
    // The aligned store needs To on a 32-byte boundary, as the 64-aligned schedule rows of 32
    // bytes give.
    _mm256_store_si256(reinterpret_cast<__m256i*>(To), Words);
  }
};

}  // namespace

#include "sha512_vector_steps.h"

namespace {

VORBIN_VECTOR_TARGET TVector::TRegister TVector::ConstantPair(size_t Pair) {
  // Defined after the include because Sha512K comes from sha512_steps.h through it; both lanes get
  // K[2p] and K[2p + 1].
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Sha512K + 2 * Pair)));
}

}  // namespace

// Returns nullptr unless AVX2, BMI1 and BMI2 are all present.
TSha512BlocksFn Sha512Avx2Kernel(const TCpuFeatures& Cpu) {
  return (Cpu.Avx2 && Cpu.Bmi1 && Cpu.Bmi2) ? Sha512BlocksVector : nullptr;
}
