// CPUID and XGETBV, asked once.
#include "cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstdint>

namespace {

#if defined(__x86_64__) || defined(__i386__)

bool Bit(unsigned Word, unsigned Index) { return ((Word >> Index) & 1u) != 0; }

// XCR0: which register states the OS saves (bit 1 SSE, 2 AVX, 5..7 AVX-512).
// Read with the instruction's bytes so that no file needs -mxsave.
uint64_t ReadXcr0() {
  uint32_t Low = 0;
  uint32_t High = 0;
  __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(Low), "=d"(High) : "c"(0));
  return (static_cast<uint64_t>(High) << 32) | Low;
}

TCpuFeatures Detect() {
  TCpuFeatures F;
  unsigned A = 0, B = 0, C = 0, D = 0;
  if (__get_cpuid(0, &A, &B, &C, &D) == 0) return F;
  const unsigned MaxLeaf = A;
  if (MaxLeaf < 1) return F;

  __cpuid(1, A, B, C, D);
  F.Ssse3 = Bit(C, 9);
  F.Sse41 = Bit(C, 19);
  F.Pclmul = Bit(C, 1);
  const bool OsXsave = Bit(C, 27);
  const bool CpuAvx = Bit(C, 28);

  const uint64_t Xcr0 = OsXsave ? ReadXcr0() : 0;
  const bool OsYmm = (Xcr0 & 0x6) == 0x6;             // SSE and AVX state
  const bool OsZmm = OsYmm && (Xcr0 & 0xE0) == 0xE0;  // opmask, ZMM_Hi256, Hi16_ZMM

  if (MaxLeaf >= 7) {
    __cpuid_count(7, 0, A, B, C, D);
    F.ShaNi = Bit(B, 29);
    F.Bmi1 = Bit(B, 3);
    F.Bmi2 = Bit(B, 8);
    F.Avx2 = CpuAvx && OsYmm && Bit(B, 5);
    F.Avx512F = OsZmm && Bit(B, 16);
    F.Avx512BW = F.Avx512F && Bit(B, 30);
    F.Avx512VL = F.Avx512F && Bit(B, 31);
    F.Vpclmulqdq = CpuAvx && OsYmm && Bit(C, 10);
  }
  return F;
}

#else

TCpuFeatures Detect() { return {}; }

#endif

}  // namespace

const TCpuFeatures& CpuFeatures() {
  static const TCpuFeatures Features = Detect();
  return Features;
}
