// The System V ELF symbol hash (System V ABI, "Hash Table"): per byte,
// h = (h << 4) + byte; the top four bits, if any, are folded into bits 4..7
// and cleared. Initial value 0. The value lives in the digest buffer as a
// native-order 32-bit word and is displayed in buffer order.
#include "elf.h"

#include <cstddef>

#include "byte_order.h"
#include "kernels.h"

uint32_t ElfUpdatePortable(uint32_t Hash, const uint8_t* Buf, size_t Len) {
  // The published loop computes g = h & 0xF0000000, h ^= g >> 24, h &= ~g.
  // g >> 24 only touches bits 4..7, so the fold is one step from the sum.
  // Clearing bits 28..31 can wait until the end: the next shift by 4 pushes
  // them out before anything reads them. Keeping S = h << 4 instead of h
  // moves that shift off the chain too, leaving add, fold, xor per byte.
  if (Len == 0) return Hash;
  uint32_t S = Hash << 4;
  for (size_t I = 0; I < Len; ++I) {
    const uint32_t T = S + Buf[I];  // h << 4 + byte
    S = (T << 4) ^ ((T >> 20) & 0xF00);
  }
  return S >> 4;
}

uint32_t ElfUpdate(uint32_t Hash, const uint8_t* Buf, int32_t BufSize) {
  if (BufSize <= 0) return Hash;
  return ActiveKernels().Elf(Hash, Buf, static_cast<size_t>(BufSize));
}

void TELFHash::ResetState(uint8_t* Digest, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  StoreNative32(Digest, 0);
}

void TELFHash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  StoreNative32(DigestBuf(), ElfUpdate(LoadNative32(DigestBuf()), Buf, BufSize));
}
