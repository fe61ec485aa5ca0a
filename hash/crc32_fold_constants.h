// Folding constants of the reflected CRC-32, made by code at compile time.
//
// CRC-32 (IEEE 802.3, ISO/IEC 3309) divides by
//   P(x) = x^32 + x^26 + x^23 + x^22 + x^16 + x^12 + x^11 + x^10 + x^8 + x^7
//          + x^5 + x^4 + x^2 + x + 1          (0x04C11DB7 without the x^32 term)
// and runs the register least significant bit first, so every constant below is
// bit-reflected (0xEDB88320 is P reflected). The carry-less multiply kernels
// move a 64-bit lane D bits ahead in the message by multiplying it with
// x^(D +/- 32) mod P: the +/- 32 and the final shift left by one line the
// reflected 64 x 33-bit product up with the 32-bit register.
// Pure constexpr integer code: usable on any machine, and checked in the tests
// against the published values.
#pragma once

#include <cstdint>

// The divisor with its x^32 term, normal bit order (bit i = coefficient of x^i).
inline constexpr uint64_t Crc32Polynomial = 0x104C11DB7u;

// Reverses the order of the low Bits bits of Value (Bits 1 to 64).
constexpr uint64_t ReflectBits(uint64_t Value, unsigned Bits) {
  uint64_t Result = 0;
  for (unsigned I = 0; I < Bits; ++I)
    if ((Value >> I) & 1u) Result |= uint64_t{1} << (Bits - 1 - I);
  return Result;
}

// x^K mod P(x), normal bit order.
constexpr uint32_t Crc32XPowModP(unsigned K) {
  uint32_t R = 1;  // x^0
  for (unsigned I = 0; I < K; ++I) {
    const bool Carry = (R & 0x80000000u) != 0;
    R = static_cast<uint32_t>(R << 1);
    if (Carry) R ^= static_cast<uint32_t>(Crc32Polynomial);
  }
  return R;
}

// The 33-bit multiplier that moves data toward x^K: (x^K mod P) reflected, times x.
constexpr uint64_t Crc32FoldConstant(unsigned K) { return ReflectBits(Crc32XPowModP(K), 32) << 1; }

// Barrett reduction: floor(x^64 / P(x)), 33 bits, reflected.
constexpr uint64_t Crc32BarrettMu() {
  // Long division, one dividend bit at a time, through a 33-bit window.
  uint64_t Window = 0;
  uint64_t Quotient = 0;
  for (int Bit = 64; Bit >= 0; --Bit) {
    Window = (Window << 1) | (Bit == 64 ? 1u : 0u);
    if (Window & (uint64_t{1} << 32)) {
      Window ^= Crc32Polynomial;
      Quotient |= uint64_t{1} << Bit;
    }
  }
  return ReflectBits(Quotient, 33);
}

// P(x) itself, 33 bits, reflected (the Barrett step multiplies by it).
inline constexpr uint64_t Crc32ReflectedPolynomial = ReflectBits(Crc32Polynomial, 33);
