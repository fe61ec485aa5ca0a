// The ELF symbol hash exactly as the System V ABI text writes it: the
// independent reference that the engine's shorter-chain loop is tested and
// timed against. Shared by the tests and the benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs the hash over Len bytes at Buf, continuing from H (0 for a new hash).
inline uint32_t SystemVElf(uint32_t H, const uint8_t* Buf, size_t Len) {
  for (size_t I = 0; I < Len; ++I) {
    H = (H << 4) + Buf[I];
    const uint32_t G = H & 0xF0000000u;
    if (G != 0) H ^= G >> 24;
    H &= ~G;
  }
  return H;
}
