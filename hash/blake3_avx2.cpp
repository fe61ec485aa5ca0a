// BLAKE3 kernel with AVX2: eight inputs (chunks or parent nodes) at once,
// one 32-bit lane each. Register W holds word W of the state of all eight
// inputs, so the rounds are the portable G steps on vectors; the message
// blocks are turned into that layout (and the chaining values back) by an
// 8x8 word transpose. A last group of fewer than eight inputs runs with its
// spare lanes repeating the first input and their results left unwritten.
// Calls with at most four inputs (the top of a tree, a lone chunk) run them
// two to a register instead, in row order, which leaves no lane idle.
// Every function here carries its own target attribute: nothing else in the
// program is compiled for these instructions.
#include "blake3_compress.h"
#include "blake3_lanes.h"
#include "cpu_features.h"
#include "kernels_accelerated.h"

#include <immintrin.h>

#include <algorithm>
#include <utility>

#define VORBIN_AVX2_TARGET __attribute__((target("avx2")))
#define VORBIN_AVX2_INLINE VORBIN_AVX2_TARGET inline __attribute__((always_inline))

namespace {

constexpr size_t Lanes = 8;
// Up to this many inputs run two by two in row order rather than eight side
// by side: one pair takes about 57% of a group of eight, two pairs side by
// side about 96%.
constexpr size_t PairedInputsAtMost = 4;

// The byte orders of the rotations by 16 and by 8. VPSHUFB reads them from
// memory: with sixteen vector registers and sixteen state words, two
// registers held by constants would push state words out to the stack.
alignas(32) constexpr uint8_t Rotr16Bytes[32] = {2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13,
                                                  2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13};
alignas(32) constexpr uint8_t Rotr8Bytes[32] = {1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12,
                                                 1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12};

VORBIN_AVX2_INLINE __m256i ShuffleFromMemory(__m256i X, const uint8_t (&Bytes)[32]) {
  __asm__("vpshufb %1, %0, %0" : "+x"(X) : "m"(Bytes));
  return X;
}

VORBIN_AVX2_INLINE __m256i Rotr16(__m256i X) { return ShuffleFromMemory(X, Rotr16Bytes); }
VORBIN_AVX2_INLINE __m256i Rotr8(__m256i X) { return ShuffleFromMemory(X, Rotr8Bytes); }

template <int N>
VORBIN_AVX2_INLINE __m256i Rotr(__m256i X) {
  return _mm256_or_si256(_mm256_srli_epi32(X, N), _mm256_slli_epi32(X, 32 - N));
}

template <int A, int B, int C, int D>
VORBIN_AVX2_INLINE void G(__m256i (&V)[16], __m256i X, __m256i Y) {
  V[A] = _mm256_add_epi32(_mm256_add_epi32(V[A], X), V[B]);
  V[D] = Rotr16(_mm256_xor_si256(V[D], V[A]));
  V[C] = _mm256_add_epi32(V[C], V[D]);
  V[B] = Rotr<12>(_mm256_xor_si256(V[B], V[C]));
  V[A] = _mm256_add_epi32(_mm256_add_epi32(V[A], Y), V[B]);
  V[D] = Rotr8(_mm256_xor_si256(V[D], V[A]));
  V[C] = _mm256_add_epi32(V[C], V[D]);
  V[B] = Rotr<7>(_mm256_xor_si256(V[B], V[C]));
}

template <int R>
VORBIN_AVX2_INLINE void Round(__m256i (&V)[16], const __m256i (&M)[16]) {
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
VORBIN_AVX2_INLINE void Rounds(__m256i (&V)[16], const __m256i (&M)[16], std::integer_sequence<int, R...>) {
  (Round<R>(V, M), ...);
}

// Row I (eight words) becomes column I: afterwards X[W] holds the former
// word W of every row, row 0 in the low lane.
VORBIN_AVX2_INLINE void Transpose(__m256i* X) {
  const __m256i T0 = _mm256_unpacklo_epi32(X[0], X[1]), T1 = _mm256_unpackhi_epi32(X[0], X[1]);
  const __m256i T2 = _mm256_unpacklo_epi32(X[2], X[3]), T3 = _mm256_unpackhi_epi32(X[2], X[3]);
  const __m256i T4 = _mm256_unpacklo_epi32(X[4], X[5]), T5 = _mm256_unpackhi_epi32(X[4], X[5]);
  const __m256i T6 = _mm256_unpacklo_epi32(X[6], X[7]), T7 = _mm256_unpackhi_epi32(X[6], X[7]);
  // Words 0|4, 1|5, 2|6, 3|7 of rows 0..3 (and of rows 4..7).
  const __m256i U0 = _mm256_unpacklo_epi64(T0, T2), U1 = _mm256_unpackhi_epi64(T0, T2);
  const __m256i U2 = _mm256_unpacklo_epi64(T1, T3), U3 = _mm256_unpackhi_epi64(T1, T3);
  const __m256i U4 = _mm256_unpacklo_epi64(T4, T6), U5 = _mm256_unpackhi_epi64(T4, T6);
  const __m256i U6 = _mm256_unpacklo_epi64(T5, T7), U7 = _mm256_unpackhi_epi64(T5, T7);
  X[0] = _mm256_permute2x128_si256(U0, U4, 0x20);
  X[1] = _mm256_permute2x128_si256(U1, U5, 0x20);
  X[2] = _mm256_permute2x128_si256(U2, U6, 0x20);
  X[3] = _mm256_permute2x128_si256(U3, U7, 0x20);
  X[4] = _mm256_permute2x128_si256(U0, U4, 0x31);
  X[5] = _mm256_permute2x128_si256(U1, U5, 0x31);
  X[6] = _mm256_permute2x128_si256(U2, U6, 0x31);
  X[7] = _mm256_permute2x128_si256(U3, U7, 0x31);
}

// Up to eight inputs, lane L reading Input[L] and running with counter
// Counter[L]; writes the values of the first Count lanes.
VORBIN_AVX2_TARGET void HashGroup(const uint8_t* const (&Input)[Lanes], size_t Count, size_t BlockCount,
                                  const uint32_t Key[8], const uint64_t (&Counter)[Lanes], uint32_t Flags,
                                  uint32_t FlagsStart, uint32_t FlagsEnd, uint8_t* Out) {
  alignas(32) uint32_t Low[Lanes], High[Lanes];
  for (size_t L = 0; L < Lanes; ++L) {
    Low[L] = static_cast<uint32_t>(Counter[L]);
    High[L] = static_cast<uint32_t>(Counter[L] >> 32);
  }
  const __m256i CounterLow = _mm256_load_si256(reinterpret_cast<const __m256i*>(Low));
  const __m256i CounterHigh = _mm256_load_si256(reinterpret_cast<const __m256i*>(High));

  __m256i Cv[8];
#pragma GCC unroll 8
  for (int I = 0; I < 8; ++I) Cv[I] = _mm256_set1_epi32(static_cast<int>(Key[I]));
  for (size_t B = 0; B < BlockCount; ++B) {
    __m256i M[16];
#pragma GCC unroll 8
    for (size_t L = 0; L < Lanes; ++L) {
      const uint8_t* Block = Input[L] + Blake3BlockSize * B;
      M[L] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Block));
      M[8 + L] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Block + 32));
    }
    Transpose(M);
    Transpose(M + 8);

    uint32_t BlockFlags = Flags;
    if (B == 0) BlockFlags |= FlagsStart;
    if (B + 1 == BlockCount) BlockFlags |= FlagsEnd;
    __m256i V[16];
#pragma GCC unroll 8
    for (int I = 0; I < 8; ++I) V[I] = Cv[I];
#pragma GCC unroll 4
    for (int I = 0; I < 4; ++I) V[8 + I] = _mm256_set1_epi32(static_cast<int>(Blake3Iv[I]));
    V[12] = CounterLow;
    V[13] = CounterHigh;
    V[14] = _mm256_set1_epi32(static_cast<int>(Blake3BlockSize));
    V[15] = _mm256_set1_epi32(static_cast<int>(BlockFlags));
    Rounds(V, M, std::make_integer_sequence<int, 7>{});
#pragma GCC unroll 8
    for (int I = 0; I < 8; ++I) Cv[I] = _mm256_xor_si256(V[I], V[I + 8]);
  }

  Transpose(Cv);
  for (size_t L = 0; L < Count; ++L) _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + 32 * L), Cv[L]);
}

// Two inputs, one in each 128-bit half: register I holds row I of the 4x4
// state of both (words 4I..4I+3), and G runs on the four columns, then on
// the diagonals once the rows are rotated into columns. The message is kept
// as the four registers the G steps of a round take, X and Y (first and
// second word of each column step), Z and W (of each diagonal step); one
// fixed reordering of those sixteen words gives the next round's.

// (A[I0], A[I1], B[I2], B[I3]) in each 128-bit half.
template <int I0, int I1, int I2, int I3>
VORBIN_AVX2_INLINE __m256i Pick(__m256i A, __m256i B) {
  return _mm256_castps_si256(
      _mm256_shuffle_ps(_mm256_castsi256_ps(A), _mm256_castsi256_ps(B), _MM_SHUFFLE(I3, I2, I1, I0)));
}

// Rows L[0..3] (message words 0-3, 4-7, 8-11, 12-15) into the order of the
// first round: X = words 0 2 4 6, Y = 1 3 5 7, Z = 8 10 12 14, W = 9 11 13 15.
VORBIN_AVX2_INLINE void FirstRoundOrder(const __m256i (&L)[4], __m256i (&Msg)[4]) {
  Msg[0] = Pick<0, 2, 0, 2>(L[0], L[1]);
  Msg[1] = Pick<1, 3, 1, 3>(L[0], L[1]);
  Msg[2] = Pick<0, 2, 0, 2>(L[2], L[3]);
  Msg[3] = Pick<1, 3, 1, 3>(L[2], L[3]);
}

// From one round's order to the next's (the message permutation, seen
// through the order in which the G steps take the words):
//   X' = X1 Y1 Y3 X2,  Y' = X3 Z1 X0 W2,  Z' = Y0 Z2 W0 W3,  W' = W1 Y2 Z3 Z0.
VORBIN_AVX2_INLINE void NextRoundOrder(__m256i (&Msg)[4]) {
  const __m256i X = Msg[0], Y = Msg[1], Z = Msg[2], W = Msg[3];
  // X1 X2 Y1 Y3 and X3 X0 Z1 W2, each then put in order.
  const __m256i NextX = Pick<1, 2, 1, 3>(X, Y);
  const __m256i NextY = Pick<3, 0, 0, 2>(X, Pick<1, 1, 2, 2>(Z, W));
  Msg[0] = _mm256_shuffle_epi32(NextX, _MM_SHUFFLE(1, 3, 2, 0));
  Msg[1] = _mm256_shuffle_epi32(NextY, _MM_SHUFFLE(3, 1, 2, 0));
  Msg[2] = Pick<0, 2, 0, 3>(Pick<0, 0, 2, 2>(Y, Z), W);
  Msg[3] = Pick<0, 2, 3, 0>(Pick<1, 1, 2, 2>(W, Y), Z);
}

VORBIN_AVX2_INLINE void GColumns(__m256i (&Row)[4], __m256i X, __m256i Y) {
  Row[0] = _mm256_add_epi32(_mm256_add_epi32(Row[0], X), Row[1]);
  Row[3] = Rotr16(_mm256_xor_si256(Row[3], Row[0]));
  Row[2] = _mm256_add_epi32(Row[2], Row[3]);
  Row[1] = Rotr<12>(_mm256_xor_si256(Row[1], Row[2]));
  Row[0] = _mm256_add_epi32(_mm256_add_epi32(Row[0], Y), Row[1]);
  Row[3] = Rotr8(_mm256_xor_si256(Row[3], Row[0]));
  Row[2] = _mm256_add_epi32(Row[2], Row[3]);
  Row[1] = Rotr<7>(_mm256_xor_si256(Row[1], Row[2]));
}

// One round of P pairs, each step of each pair next to the same step of the
// others: a pair alone is one chain of dependent instructions.
template <size_t P>
VORBIN_AVX2_INLINE void RowRound(__m256i (&Row)[P][4], const __m256i (&Msg)[P][4]) {
#pragma GCC unroll 2
  for (size_t K = 0; K < P; ++K) GColumns(Row[K], Msg[K][0], Msg[K][1]);
  // Words 5, 10 and 15 (and their neighbours) move under words 0..3.
#pragma GCC unroll 2
  for (size_t K = 0; K < P; ++K) {
    Row[K][1] = _mm256_shuffle_epi32(Row[K][1], _MM_SHUFFLE(0, 3, 2, 1));
    Row[K][2] = _mm256_shuffle_epi32(Row[K][2], _MM_SHUFFLE(1, 0, 3, 2));
    Row[K][3] = _mm256_shuffle_epi32(Row[K][3], _MM_SHUFFLE(2, 1, 0, 3));
  }
#pragma GCC unroll 2
  for (size_t K = 0; K < P; ++K) GColumns(Row[K], Msg[K][2], Msg[K][3]);
#pragma GCC unroll 2
  for (size_t K = 0; K < P; ++K) {
    Row[K][1] = _mm256_shuffle_epi32(Row[K][1], _MM_SHUFFLE(2, 1, 0, 3));
    Row[K][2] = _mm256_shuffle_epi32(Row[K][2], _MM_SHUFFLE(1, 0, 3, 2));
    Row[K][3] = _mm256_shuffle_epi32(Row[K][3], _MM_SHUFFLE(0, 3, 2, 1));
  }
}

// Pair K hashes Input[2K] (its value to Out + 64K) and Input[2K + 1] (to
// Out + 64K + 32, when 2K + 1 < Count), with counters Counter[2K] and
// Counter[2K + 1]. An unused second input repeats the first.
template <size_t P>
VORBIN_AVX2_TARGET void HashPairs(const uint8_t* const (&Input)[2 * P], size_t Count, size_t BlockCount,
                                  const uint32_t Key[8], const uint64_t (&Counter)[2 * P], uint32_t Flags,
                                  uint32_t FlagsStart, uint32_t FlagsEnd, uint8_t* Out) {
  const __m256i Iv = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Blake3Iv)));
  __m256i Cv[P][2];
  for (size_t K = 0; K < P; ++K) {
    Cv[K][0] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Key)));
    Cv[K][1] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Key + 4)));
  }
  for (size_t B = 0; B < BlockCount; ++B) {
    uint32_t BlockFlags = Flags;
    if (B == 0) BlockFlags |= FlagsStart;
    if (B + 1 == BlockCount) BlockFlags |= FlagsEnd;
    __m256i Row[P][4], Msg[P][4];
#pragma GCC unroll 2
    for (size_t K = 0; K < P; ++K) {
      const uint64_t C0 = Counter[2 * K], C1 = Counter[2 * K + 1];
      Row[K][0] = Cv[K][0];
      Row[K][1] = Cv[K][1];
      Row[K][2] = Iv;
      Row[K][3] = _mm256_setr_epi32(static_cast<int>(C0), static_cast<int>(C0 >> 32),
                                    static_cast<int>(Blake3BlockSize), static_cast<int>(BlockFlags),
                                    static_cast<int>(C1), static_cast<int>(C1 >> 32),
                                    static_cast<int>(Blake3BlockSize), static_cast<int>(BlockFlags));
      const uint8_t* First = Input[2 * K] + Blake3BlockSize * B;
      const uint8_t* Second = Input[2 * K + 1] + Blake3BlockSize * B;
      __m256i L[4];
#pragma GCC unroll 4
      for (size_t I = 0; I < 4; ++I)
        L[I] = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(First + 16 * I))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(Second + 16 * I)), 1);
      FirstRoundOrder(L, Msg[K]);
    }
#pragma GCC unroll 7
    for (int R = 0; R < 7; ++R) {
      RowRound(Row, Msg);
      if (R < 6)
#pragma GCC unroll 2
        for (size_t K = 0; K < P; ++K) NextRoundOrder(Msg[K]);
    }
#pragma GCC unroll 2
    for (size_t K = 0; K < P; ++K) {
      Cv[K][0] = _mm256_xor_si256(Row[K][0], Row[K][2]);
      Cv[K][1] = _mm256_xor_si256(Row[K][1], Row[K][3]);
    }
  }
  for (size_t K = 0; K < P && 2 * K < Count; ++K) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + 64 * K),
                        _mm256_permute2x128_si256(Cv[K][0], Cv[K][1], 0x20));
    if (2 * K + 1 < Count)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + 64 * K + 32),
                          _mm256_permute2x128_si256(Cv[K][0], Cv[K][1], 0x31));
  }
}

// Count (at most 2P) inputs at Inputs, as HashPairs takes them.
template <size_t P>
VORBIN_AVX2_TARGET void HashFew(const uint8_t* Inputs, size_t Count, size_t BlockCount, const uint32_t Key[8],
                                uint64_t Counter, bool IncrementCounter, uint32_t Flags, uint32_t FlagsStart,
                                uint32_t FlagsEnd, uint8_t* Out) {
  const size_t Stride = Blake3BlockSize * BlockCount;
  const uint8_t* Input[2 * P];
  uint64_t Counters[2 * P];
  for (size_t I = 0; I < 2 * P; ++I) {
    // A missing second input of a pair repeats the first; missing pairs
    // repeat input 0.
    const size_t From = I < Count ? I : I % 2 == 1 && I - 1 < Count ? I - 1 : 0;
    Input[I] = Inputs + Stride * From;
    Counters[I] = IncrementCounter ? Counter + From : Counter;
  }
  HashPairs<P>(Input, Count, BlockCount, Key, Counters, Flags, FlagsStart, FlagsEnd, Out);
}

VORBIN_AVX2_TARGET void Blake3ManyAvx2(const uint8_t* Inputs, size_t Count, size_t BlockCount,
                                       const uint32_t Key[8], uint64_t Counter, bool IncrementCounter,
                                       uint32_t Flags, uint32_t FlagsStart, uint32_t FlagsEnd, uint8_t* Out) {
  if (Count == 0) return;  // Inputs may then point at no readable byte.
  if (Count <= PairedInputsAtMost) {
    if (Count <= 2)
      HashFew<1>(Inputs, Count, BlockCount, Key, Counter, IncrementCounter, Flags, FlagsStart, FlagsEnd, Out);
    else
      HashFew<2>(Inputs, Count, BlockCount, Key, Counter, IncrementCounter, Flags, FlagsStart, FlagsEnd, Out);
    return;
  }
  Blake3InGroups<Lanes>(Inputs, Count, BlockCount, Counter, IncrementCounter, Out,
                        [&](const uint8_t* const (&Input)[Lanes], size_t Group, const uint64_t (&Counters)[Lanes],
                            uint8_t* GroupOut) {
                          HashGroup(Input, Group, BlockCount, Key, Counters, Flags, FlagsStart, FlagsEnd, GroupOut);
                        });
}

}  // namespace

TBlake3ManyFn Blake3Avx2Kernel(const TCpuFeatures& Cpu) { return Cpu.Avx2 ? Blake3ManyAvx2 : nullptr; }
