// Monotonic millisecond tick counter.
#include "Ticks.h"

#include <chrono>

uint32_t SystemTickCount() {
  const auto Now = std::chrono::steady_clock::now().time_since_epoch();
  const auto Millis = std::chrono::duration_cast<std::chrono::milliseconds>(Now).count();
  // Keeping only the low 32 bits makes the counter wrap like a 32-bit one.
  return static_cast<uint32_t>(static_cast<uint64_t>(Millis));
}
