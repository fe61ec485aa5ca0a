// SHA-512 (FIPS 180-4) with the message schedules of several blocks at once
// in vector registers, shared by the AVX-512 and AVX2 kernels: each 128-bit
// lane holds two neighbouring schedule words of one block, so the
// schedule's rotations, shifts and XORs run on all the blocks in one
// instruction each. The schedule of the next group of blocks is worked out
// while the scalar registers run the 80 steps of each block of the group
// before it, with W[t] + K[t] read ready-made from memory; blocks left over
// after the last whole group run the portable steps.
//
// The including file defines, before including this header:
//  - VORBIN_VECTOR_TARGET, the target attribute of its instructions (also
//    BMI1/BMI2 for the scalar steps);
//  - TVector, with `using TRegister` (a vector of 2 * Lanes words),
//    `static constexpr size_t Lanes` (blocks in one register, 2 or 4), and
//    static functions LoadPair(Blocks, Pair) (words 2p, 2p + 1 of each
//    block as numbers), ConstantPair(Pair) (K[2p], K[2p + 1] in every lane),
//    NextPair(Back16, Back14, Back8, Back6, Back2) (the schedule's next pair
//    from the pairs 16, 14, 8, 6 and 2 words back), Add and Store (aligned).
// Everything here has internal linkage, so each file builds it for its own
// instructions only.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "sha512_steps.h"

namespace {

constexpr size_t Sha512BlockSize = 128;

// The schedule of one group, W[t] + K[t]: pair p (words 2p and 2p + 1) of
// block b at [p][2b] and [p][2b + 1].
using TScheduledWords = uint64_t[40][2 * TVector::Lanes];
using TRegister = TVector::TRegister;

// The first 8 pairs of the group at Blocks: into Pairs, and with their round
// constants into WK.
VORBIN_VECTOR_TARGET inline void StartSchedule(const uint8_t* Blocks, TRegister (&Pairs)[8],
                                               TScheduledWords& WK) {
  for (size_t P = 0; P < 8; ++P) {
    Pairs[P] = TVector::LoadPair(Blocks, P);
    TVector::Store(WK[P], TVector::Add(Pairs[P], TVector::ConstantPair(P)));
  }
}

// Pair number Pair (8..39) of the schedule: W[t] = s1(W[t-2]) + W[t-7] +
// s0(W[t-15]) + W[t-16] needs W[t-1] only through s1 of the word after, so
// the pair depends on earlier pairs alone. Pairs holds the last 16 words,
// pair p at Pairs[p % 8]; Slot is Pair % 8, a constant, so that they stay in
// registers.
template <size_t Slot>
[[gnu::always_inline]] VORBIN_VECTOR_TARGET inline void SchedulePair(TRegister (&Pairs)[8],
                                                                     TScheduledWords& WK, size_t Pair) {
  const TRegister Word = TVector::NextPair(Pairs[Slot], Pairs[(Slot + 1) % 8], Pairs[(Slot + 4) % 8],
                                           Pairs[(Slot + 5) % 8], Pairs[(Slot + 7) % 8]);
  Pairs[Slot] = Word;
  TVector::Store(WK[Pair], TVector::Add(Word, TVector::ConstantPair(Pair)));
}

template <size_t... Index>
[[gnu::always_inline]] VORBIN_VECTOR_TARGET inline void FinishSchedule(TRegister (&Pairs)[8],
                                                                       TScheduledWords& WK,
                                                                       std::index_sequence<Index...>) {
  (SchedulePair<Index % 8>(Pairs, WK, 8 + Index), ...);
}

// The 32 pairs of a group's schedule are spread over the steps of its
// blocks: one every StepsPerPair steps.
constexpr size_t PairsPerBlock = 32 / TVector::Lanes;
constexpr size_t StepsPerPair = 80 / PairsPerBlock;

// Step T of one block with W[T] + K[T] read from the current schedule (WK
// points at the block's first word, [0][2b]). The variables rotate through
// V as in Sha512Step. Maj(a, b, c) is b ^ ((a ^ b) & (b ^ c)): this step's
// a ^ b is the next step's b ^ c, carried in BC, which saves an operation a
// step. Every StepsPerPair steps one pair of the next group's schedule
// (pair First + T / StepsPerPair) is worked out, so that the vector unit
// does it while the scalar units run the steps instead of before them.
template <size_t T>
[[gnu::always_inline]] VORBIN_VECTOR_TARGET inline void Sha512StepScheduled(uint64_t (&V)[8],
                                                                            const uint64_t* WK, uint64_t& BC,
                                                                            TRegister (&NextPairs)[8],
                                                                            TScheduledWords& NextWK,
                                                                            size_t First) {
  constexpr size_t A = (8 - T % 8) % 8, B = (A + 1) % 8, D = (A + 3) % 8, E = (A + 4) % 8, F = (A + 5) % 8,
                   G = (A + 6) % 8, H = (A + 7) % 8;
  V[H] += WK[(T / 2) * 2 * TVector::Lanes + T % 2];
  V[H] += std::rotr(V[E], 14) ^ std::rotr(V[E], 18) ^ std::rotr(V[E], 41);
  V[H] += (V[E] & V[F]) + (~V[E] & V[G]);  // Ch(e, f, g): the two terms share no bit
  V[D] += V[H];
  const uint64_t AB = V[A] ^ V[B];
  V[H] += std::rotr(V[A], 28) ^ std::rotr(V[A], 34) ^ std::rotr(V[A], 39);
  V[H] += V[B] ^ (AB & BC);
  BC = AB;
  // First is a multiple of 8, so the pair's slot is its number among this
  // block's pairs, modulo 8.
  if constexpr (T % StepsPerPair == StepsPerPair / 2) {
    SchedulePair<(T / StepsPerPair) % 8>(NextPairs, NextWK, First + T / StepsPerPair);
  }
}

template <size_t... T>
[[gnu::always_inline]] VORBIN_VECTOR_TARGET inline void Sha512StepsScheduled(
    uint64_t (&V)[8], const uint64_t* WK, TRegister (&NextPairs)[8], TScheduledWords& NextWK, size_t First,
    std::index_sequence<T...>) {
  uint64_t BC = V[1] ^ V[2];
  (Sha512StepScheduled<T>(V, WK, BC, NextPairs, NextWK, First), ...);
}

VORBIN_VECTOR_TARGET void Sha512BlocksVector(uint64_t State[8], const uint8_t* Blocks, size_t BlockCount) {
  constexpr size_t Lanes = TVector::Lanes;
  const size_t Groups = BlockCount / Lanes;
  alignas(64) TScheduledWords WK[2];
  TRegister Pairs[8];
  if (Groups > 0) {
    StartSchedule(Blocks, Pairs, WK[0]);
    FinishSchedule(Pairs, WK[0], std::make_index_sequence<32>{});
  }
  for (size_t Group = 0; Group < Groups; ++Group, Blocks += Lanes * Sha512BlockSize) {
    const TScheduledWords& Current = WK[Group % 2];
    TScheduledWords& Next = WK[(Group + 1) % 2];
    // The last group schedules its own blocks once more, unused: that keeps
    // the steps free of a branch.
    StartSchedule(Group + 1 < Groups ? Blocks + Lanes * Sha512BlockSize : Blocks, Pairs, Next);
    for (size_t Block = 0; Block < Lanes; ++Block) {
      uint64_t V[8];
      for (size_t I = 0; I < 8; ++I) V[I] = State[I];
      Sha512StepsScheduled(V, &Current[0][2 * Block], Pairs, Next, 8 + PairsPerBlock * Block,
                           std::make_index_sequence<80>{});
      for (size_t I = 0; I < 8; ++I) State[I] += V[I];
    }
  }
  for (size_t Left = BlockCount % Lanes; Left > 0; --Left, Blocks += Sha512BlockSize) {
    Sha512CompressInline(State, Blocks);
  }
}

}  // namespace
