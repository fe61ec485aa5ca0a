// What the processor (and the operating system) let this program run, asked
// once with CPUID, and XGETBV for the vector registers the OS saves on a
// thread switch. Only the features the accelerated hash kernels need.
// On a processor other than x86-64 every flag is false.
#pragma once

struct TCpuFeatures {
  bool Ssse3 = false;
  bool Sse41 = false;
  bool Pclmul = false;   // PCLMULQDQ, carry-less multiply of 64-bit lanes
  bool ShaNi = false;    // SHA extensions (SHA1RNDS4, SHA1NEXTE, SHA1MSG1/2, ...)
  bool Bmi1 = false;     // ANDN
  bool Bmi2 = false;     // RORX
  bool Avx2 = false;     // and the OS saves the YMM state
  bool Avx512F = false;  // and the OS saves the ZMM and opmask state
  bool Avx512BW = false;
  bool Avx512VL = false;
  bool Vpclmulqdq = false;  // PCLMULQDQ on 256- and 512-bit vectors
};

// Asked on the first call; any thread may call, also several at once.
const TCpuFeatures& CpuFeatures();
