// Shared test data for the kernel tests: a fixed pseudo-random byte pool with
// room for every alignment 0..15 in front of the longest message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

inline constexpr size_t MaxTestLength = 1100;
inline constexpr size_t MaxAlignment = 15;

// Bytes from a fixed seed, the same in every run.
inline std::vector<uint8_t> TestBytes(size_t Count, uint32_t Seed = 20240601u) {
  std::mt19937 Generator(Seed);
  std::vector<uint8_t> Bytes(Count);
  for (uint8_t& Byte : Bytes) Byte = static_cast<uint8_t>(Generator() >> 24);
  return Bytes;
}

// A kernel under test: its name and the function, or nullptr when this CPU
// (or this build) has no such kernel.
template <typename TFn>
struct TKernelUnderTest {
  const char* Name;
  TFn (*Get)();
};

template <typename TFn>
void PrintTo(const TKernelUnderTest<TFn>& Kernel, std::ostream* Out) {
  *Out << Kernel.Name;
}
