// The CRC-32 folding constants made by code, against the values published
// for the reflected CRC-32 (Intel's PCLMULQDQ white paper and the
// implementations that follow it), and against their definitions checked
// by plain GF(2) polynomial arithmetic.
#include "crc32_fold_constants.h"

#include <gtest/gtest.h>

namespace {

// Carry-less product of two polynomials of degree < 64 (normal bit order):
// returns the high and low 64 coefficients.
struct TProduct {
  uint64_t High, Low;
};
TProduct ClMul(uint64_t A, uint64_t B) {
  TProduct P{0, 0};
  for (unsigned I = 0; I < 64; ++I)
    if ((B >> I) & 1u) {
      P.Low ^= A << I;
      if (I != 0) P.High ^= A >> (64 - I);
    }
  return P;
}

// (A * B) mod P for A, B of degree < 32.
uint32_t MulModP(uint32_t A, uint32_t B) {
  uint64_t R = ClMul(A, B).Low;  // degree < 63
  for (int Bit = 62; Bit >= 32; --Bit)
    if ((R >> Bit) & 1u) R ^= Crc32Polynomial << (Bit - 32);
  return static_cast<uint32_t>(R);
}

struct TPublished {
  unsigned Power;
  uint64_t Value;
};

TEST(Crc32FoldConstants, MatchPublishedValues) {
  // The 4x128-bit fold (x^544, x^480), the 1x128-bit fold (x^160, x^96) and
  // the 64-bit step (x^64) of the white paper's reflected CRC-32 example.
  const TPublished Table[] = {
      {544, 0x154442bd4}, {480, 0x1c6e41596}, {160, 0x1751997d0}, {96, 0x0ccaa009e}, {64, 0x163cd6124},
  };
  for (const TPublished& Row : Table) EXPECT_EQ(Crc32FoldConstant(Row.Power), Row.Value) << "x^" << Row.Power;
  EXPECT_EQ(Crc32BarrettMu(), 0x1f7011641u);
  EXPECT_EQ(Crc32ReflectedPolynomial, 0x1db710641u);
  EXPECT_EQ(ReflectBits(0x04C11DB7u, 32), 0xEDB88320u);
}

TEST(Crc32FoldConstants, PowersComposeModP) {
  // x^(a+b) mod P = (x^a mod P)(x^b mod P) mod P, for every power the kernels use.
  for (unsigned K : {64u, 96u, 160u, 224u, 288u, 352u, 416u, 480u, 544u, 2016u, 2080u})
    for (unsigned A : {1u, 31u, 32u, 33u, K / 2})
      EXPECT_EQ(Crc32XPowModP(K), MulModP(Crc32XPowModP(A), Crc32XPowModP(K - A))) << K << " " << A;
  EXPECT_EQ(Crc32XPowModP(0), 1u);
  EXPECT_EQ(Crc32XPowModP(31), 0x80000000u);
  EXPECT_EQ(Crc32XPowModP(32), 0x04C11DB7u);
}

TEST(Crc32FoldConstants, BarrettMuIsTheQuotientOfX64ByP) {
  // x^64 - mu * P must have degree below 32.
  const uint64_t Mu = ReflectBits(Crc32BarrettMu(), 33);
  // mu * P has degree 64: compute it split into the x^64 bit and the rest.
  const TProduct P = ClMul(Mu, Crc32Polynomial);
  EXPECT_EQ(P.High, 1u);       // the x^64 term cancels x^64
  EXPECT_EQ(P.Low >> 32, 0u);  // nothing left from x^32 to x^63
}

}  // namespace
