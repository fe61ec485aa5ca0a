// The 80 steps of the SHA-1 compression function (FIPS 180-1), forced
// inline, shared by the portable kernel (sha1.cpp) and the BMI2 build of the
// same code (sha1_bmi2.cpp). Everything here has internal linkage, so each
// file compiles it with its own target flags and no copy built for one
// instruction set can stand in for the other's.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "byte_order.h"

namespace {

// The steps are forced inline: only then do the slot indices below become
// constants and the five variables registers.
//
// Step T of the 80. The five working variables rotate through V instead of
// being moved: step T's "a" sits at V[(0 - T) mod 5], "b" at V[(1 - T) mod 5]
// and so on; the step writes the new "a" over the old "e" and rotates "b" in
// place. W is the rolling 16-word schedule, extended as the steps need it.
template <size_t T>
[[gnu::always_inline]] inline void Sha1Step(uint32_t (&V)[5], uint32_t (&W)[16], const uint8_t* Block) {
  constexpr size_t A = (5 - T % 5) % 5, B = (A + 1) % 5, C = (A + 2) % 5, D = (A + 3) % 5, E = (A + 4) % 5;
  uint32_t Word;
  if constexpr (T < 16) {
    Word = W[T] = LoadBe32(Block + 4 * T);
  } else {
    Word = W[T % 16] = std::rotl(W[(T + 13) % 16] ^ W[(T + 8) % 16] ^ W[(T + 2) % 16] ^ W[T % 16], 1);
  }
  uint32_t F, K;
  if constexpr (T < 20) {
    F = V[D] ^ (V[B] & (V[C] ^ V[D]));  // Ch: (b & c) | (~b & d)
    K = 0x5A827999;
  } else if constexpr (T < 40) {
    F = V[B] ^ V[C] ^ V[D];
    K = 0x6ED9EBA1;
  } else if constexpr (T < 60) {
    // Maj: (b & c) | (b & d) | (c & d). The two parts share no bit, so they
    // can be added separately, one op fewer than the or form.
    V[E] += V[B] & V[C];
    F = V[D] & (V[B] ^ V[C]);
    K = 0x8F1BBCDC;
  } else {
    F = V[B] ^ V[C] ^ V[D];
    K = 0xCA62C1D6;
  }
  // e, the constant and the schedule word do not depend on the previous
  // step's result, so they are summed before the rotated "a" joins.
  V[E] += K + Word + F;
  V[E] += std::rotl(V[A], 5);
  V[B] = std::rotl(V[B], 30);
}

template <size_t... T>
[[gnu::always_inline]] inline void Sha1Steps(uint32_t (&V)[5], uint32_t (&W)[16], const uint8_t* Block,
                                             std::index_sequence<T...>) {
  (Sha1Step<T>(V, W, Block), ...);
}

// One compression of the 64-byte block at Block into State (H0..H4, native words).
[[gnu::always_inline]] inline void Sha1CompressInline(uint32_t State[5], const uint8_t* Block) {
  uint32_t V[5] = {State[0], State[1], State[2], State[3], State[4]};
  uint32_t W[16];
  Sha1Steps(V, W, Block, std::make_index_sequence<80>{});
  // After 80 steps (a multiple of 5) the variables are back in their slots.
  for (size_t I = 0; I < 5; ++I) State[I] += V[I];
}

}  // namespace
