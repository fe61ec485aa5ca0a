// The 80 steps of the SHA-512 compression function (FIPS 180-4 section
// 6.4.2), forced inline, shared by the portable kernel (sha512.cpp) and any
// build of the same code for other instructions. Everything here has internal
// linkage, so each file compiles it with its own target flags and no copy
// built for one instruction set can stand in for another's.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "byte_order.h"

namespace {

// FIPS 180-4 section 4.2.3: K[t], the first 64 bits of the fractional parts
// of the cube roots of the first 80 primes.
constexpr uint64_t Sha512K[80] = {
    0x428A2F98D728AE22ull, 0x7137449123EF65CDull, 0xB5C0FBCFEC4D3B2Full, 0xE9B5DBA58189DBBCull,
    0x3956C25BF348B538ull, 0x59F111F1B605D019ull, 0x923F82A4AF194F9Bull, 0xAB1C5ED5DA6D8118ull,
    0xD807AA98A3030242ull, 0x12835B0145706FBEull, 0x243185BE4EE4B28Cull, 0x550C7DC3D5FFB4E2ull,
    0x72BE5D74F27B896Full, 0x80DEB1FE3B1696B1ull, 0x9BDC06A725C71235ull, 0xC19BF174CF692694ull,
    0xE49B69C19EF14AD2ull, 0xEFBE4786384F25E3ull, 0x0FC19DC68B8CD5B5ull, 0x240CA1CC77AC9C65ull,
    0x2DE92C6F592B0275ull, 0x4A7484AA6EA6E483ull, 0x5CB0A9DCBD41FBD4ull, 0x76F988DA831153B5ull,
    0x983E5152EE66DFABull, 0xA831C66D2DB43210ull, 0xB00327C898FB213Full, 0xBF597FC7BEEF0EE4ull,
    0xC6E00BF33DA88FC2ull, 0xD5A79147930AA725ull, 0x06CA6351E003826Full, 0x142929670A0E6E70ull,
    0x27B70A8546D22FFCull, 0x2E1B21385C26C926ull, 0x4D2C6DFC5AC42AEDull, 0x53380D139D95B3DFull,
    0x650A73548BAF63DEull, 0x766A0ABB3C77B2A8ull, 0x81C2C92E47EDAEE6ull, 0x92722C851482353Bull,
    0xA2BFE8A14CF10364ull, 0xA81A664BBC423001ull, 0xC24B8B70D0F89791ull, 0xC76C51A30654BE30ull,
    0xD192E819D6EF5218ull, 0xD69906245565A910ull, 0xF40E35855771202Aull, 0x106AA07032BBD1B8ull,
    0x19A4C116B8D2D0C8ull, 0x1E376C085141AB53ull, 0x2748774CDF8EEB99ull, 0x34B0BCB5E19B48A8ull,
    0x391C0CB3C5C95A63ull, 0x4ED8AA4AE3418ACBull, 0x5B9CCA4F7763E373ull, 0x682E6FF3D6B2B8A3ull,
    0x748F82EE5DEFB2FCull, 0x78A5636F43172F60ull, 0x84C87814A1F0AB72ull, 0x8CC702081A6439ECull,
    0x90BEFFFA23631E28ull, 0xA4506CEBDE82BDE9ull, 0xBEF9A3F7B2C67915ull, 0xC67178F2E372532Bull,
    0xCA273ECEEA26619Cull, 0xD186B8C721C0C207ull, 0xEADA7DD6CDE0EB1Eull, 0xF57D4F7FEE6ED178ull,
    0x06F067AA72176FBAull, 0x0A637DC5A2C898A6ull, 0x113F9804BEF90DAEull, 0x1B710B35131C471Bull,
    0x28DB77F523047D84ull, 0x32CAAB7B40C72493ull, 0x3C9EBE0A15C9BEBCull, 0x431D67C49C100D4Cull,
    0x4CC5D4BECB3E42B6ull, 0x597F299CFC657E2Aull, 0x5FCB6FAB3AD6FAECull, 0x6C44198C4A475817ull,
};

// The steps are forced inline: only then do the slot indices below become
// constants and the eight variables registers.
//
// Step T of the 80. The eight working variables rotate through V instead of
// being moved: step T's "a" sits at V[(0 - T) mod 8], "b" at V[(1 - T) mod 8]
// and so on. The step adds T1 into "d" (the next step's "e") and writes the
// new "a" over "h". W is the rolling 16-word schedule, extended as needed.
template <size_t T>
[[gnu::always_inline]] inline void Sha512Step(uint64_t (&V)[8], uint64_t (&W)[16], const uint8_t* Block) {
  constexpr size_t A = (8 - T % 8) % 8, B = (A + 1) % 8, C = (A + 2) % 8, D = (A + 3) % 8, E = (A + 4) % 8,
                   F = (A + 5) % 8, G = (A + 6) % 8, H = (A + 7) % 8;
  uint64_t Word;
  if constexpr (T < 16) {
    Word = W[T] = LoadBe64(Block + 8 * T);
  } else {
    const uint64_t W15 = W[(T + 1) % 16], W2 = W[(T + 14) % 16];
    const uint64_t Sigma0 = std::rotr(W15, 1) ^ std::rotr(W15, 8) ^ (W15 >> 7);
    const uint64_t Sigma1 = std::rotr(W2, 19) ^ std::rotr(W2, 61) ^ (W2 >> 6);
    Word = W[T % 16] += Sigma1 + W[(T + 9) % 16] + Sigma0;
  }
  // h, K and W do not wait for the previous step, so they are summed first.
  V[H] += Sha512K[T] + Word;
  V[H] += std::rotr(V[E], 14) ^ std::rotr(V[E], 18) ^ std::rotr(V[E], 41);
  V[H] += V[G] ^ (V[E] & (V[F] ^ V[G]));  // Ch(e, f, g)
  V[D] += V[H];
  V[H] += std::rotr(V[A], 28) ^ std::rotr(V[A], 34) ^ std::rotr(V[A], 39);
  V[H] += (V[A] & V[B]) | (V[C] & (V[A] | V[B]));  // Maj(a, b, c)
}

template <size_t... T>
[[gnu::always_inline]] inline void Sha512Steps(uint64_t (&V)[8], uint64_t (&W)[16], const uint8_t* Block,
                                               std::index_sequence<T...>) {
  (Sha512Step<T>(V, W, Block), ...);
}

// One compression of the 128-byte block at Block into State (H0..H7).
[[gnu::always_inline]] inline void Sha512CompressInline(uint64_t State[8], const uint8_t* Block) {
  uint64_t V[8];
  for (size_t I = 0; I < 8; ++I) V[I] = State[I];
  uint64_t W[16];
  Sha512Steps(V, W, Block, std::make_index_sequence<80>{});
  // After 80 steps (a multiple of 8) the variables are back in their slots.
  for (size_t I = 0; I < 8; ++I) State[I] += V[I];
}

}  // namespace
