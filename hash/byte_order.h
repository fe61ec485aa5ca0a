// Loads and stores of 32- and 64-bit words at any address, in a stated byte
// order. Hash state and message words go through these so the byte order is
// visible at every access and no buffer needs any alignment.
#pragma once

#include <cstdint>
#include <cstring>

inline uint32_t LoadLe32(const uint8_t* P) noexcept {
  return uint32_t{P[0]} | uint32_t{P[1]} << 8 | uint32_t{P[2]} << 16 | uint32_t{P[3]} << 24;
}

inline uint32_t LoadBe32(const uint8_t* P) noexcept {
  return uint32_t{P[0]} << 24 | uint32_t{P[1]} << 16 | uint32_t{P[2]} << 8 | uint32_t{P[3]};
}

inline void StoreLe32(uint8_t* P, uint32_t V) noexcept {
  P[0] = static_cast<uint8_t>(V);
  P[1] = static_cast<uint8_t>(V >> 8);
  P[2] = static_cast<uint8_t>(V >> 16);
  P[3] = static_cast<uint8_t>(V >> 24);
}

inline void StoreBe32(uint8_t* P, uint32_t V) noexcept {
  P[0] = static_cast<uint8_t>(V >> 24);
  P[1] = static_cast<uint8_t>(V >> 16);
  P[2] = static_cast<uint8_t>(V >> 8);
  P[3] = static_cast<uint8_t>(V);
}

inline uint64_t LoadBe64(const uint8_t* P) noexcept { return uint64_t{LoadBe32(P)} << 32 | LoadBe32(P + 4); }

inline void StoreLe64(uint8_t* P, uint64_t V) noexcept {
  StoreLe32(P, static_cast<uint32_t>(V));
  StoreLe32(P + 4, static_cast<uint32_t>(V >> 32));
}

inline void StoreBe64(uint8_t* P, uint64_t V) noexcept {
  StoreBe32(P, static_cast<uint32_t>(V >> 32));
  StoreBe32(P + 4, static_cast<uint32_t>(V));
}

// Native order: the word as this machine holds it in memory.
inline uint32_t LoadNative32(const uint8_t* P) noexcept {
  uint32_t V;
  std::memcpy(&V, P, sizeof V);
  return V;
}

inline void StoreNative32(uint8_t* P, uint32_t V) noexcept { std::memcpy(P, &V, sizeof V); }

inline uint64_t LoadNative64(const uint8_t* P) noexcept {
  uint64_t V;
  std::memcpy(&V, P, sizeof V);
  return V;
}

inline void StoreNative64(uint8_t* P, uint64_t V) noexcept { std::memcpy(P, &V, sizeof V); }
