// The one loop every side-by-side BLAKE3 kernel runs its inputs through:
// whole groups of as many inputs as the kernel has lanes, then the rest.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "blake3_compress.h"

// Cuts the Count inputs of a TBlake3ManyFn call (blake3_compress.h) into
// groups of Lanes and calls HashGroup(Input, Group, Counters, GroupOut) for
// each: the group's Lanes input addresses and counters (the lanes past Group
// repeat the group's first input, so that every lane reads real bytes), how
// many of them count, and where their Group values go.
template <size_t Lanes, typename THashGroup>
inline void Blake3InGroups(const uint8_t* Inputs, size_t Count, size_t BlockCount, uint64_t Counter,
                           bool IncrementCounter, uint8_t* Out, THashGroup&& HashGroup) {
  const size_t Stride = Blake3BlockSize * BlockCount;
  while (Count > 0) {
    const size_t Group = std::min(Count, Lanes);
    const uint8_t* Input[Lanes];
    uint64_t Counters[Lanes];
    for (size_t L = 0; L < Lanes; ++L) {
      const size_t From = L < Group ? L : 0;
      Input[L] = Inputs + Stride * From;
      Counters[L] = IncrementCounter ? Counter + From : Counter;
    }
    HashGroup(Input, Group, Counters, Out);
    Inputs += Stride * Group;
    Out += 32 * Group;
    if (IncrementCounter) Counter += Group;
    Count -= Group;
  }
}
