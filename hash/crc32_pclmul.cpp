// CRC-32 (reflected, 0xEDB88320) kernel with PCLMULQDQ: four 128-bit lanes
// folded 512 bits ahead per step, then one lane, then Barrett reduction;
// the method of Intel's white paper "Fast CRC Computation for Generic
// Polynomials Using PCLMULQDQ Instruction". Buffers under 64 bytes take the
// portable table kernel, the last 0 to 15 bytes the byte-at-a-time table.
// Raw register in and out, as every CRC-32 kernel.
#include "cpu_features.h"
#include "crc32_fold_x86.h"
#include "kernels_accelerated.h"

namespace {

VORBIN_PCLMUL_TARGET uint32_t Crc32Pclmul(uint32_t Crc, const uint8_t* Buf, size_t Len) {
  if (Len < 64) return Crc32UpdatePortable(Crc, Buf, Len);
  return Crc32Pclmul4x128(Crc, Buf, Len);
}

}  // namespace

TCrc32Fn Crc32PclmulKernel(const TCpuFeatures& Cpu) {
  return (Cpu.Pclmul && Cpu.Sse41) ? Crc32Pclmul : nullptr;
}
