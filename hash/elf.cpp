// The System V ELF symbol hash (System V ABI, "Hash Table"): per byte,
// h = (h << 4) + byte; the top four bits, if any, are folded into bits 4..7
// and cleared. Initial value 0. The value lives in the digest buffer as a
// native-order 32-bit word and is displayed in buffer order.
#include "elf.h"

#include <cstddef>

#include "byte_order.h"
#include "kernels.h"

uint32_t ElfUpdatePortable(uint32_t Hash, const uint8_t* Buf, size_t Len) {
  // The standard text computes g = h & 0xF0000000, h ^= g >> 24, h &= ~g.
  // g >> 24 only touches bits 4..7 and the mask only bits 28..31, so both
  // are one step from the shifted sum: a shorter dependency chain per byte.
  for (size_t I = 0; I < Len; ++I) {
    const uint32_t H = (Hash << 4) + Buf[I];
    Hash = (H & 0x0FFFFFFF) ^ ((H >> 24) & 0xF0);
  }
  return Hash;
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
