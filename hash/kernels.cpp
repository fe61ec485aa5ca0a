// Chooses the block kernels the engine runs: once, on first use, the fastest
// kernel of each kind that this CPU can run, else the portable one. The
// choice itself is a pure function of a feature set, so that it can be
// tested for CPUs other than the one at hand.
#include "kernels.h"

#include "kernels_accelerated.h"

#include <cstdlib>
#include <cstring>

namespace {

// VORBIN_PORTABLE_KERNELS=1 in the environment makes ActiveKernels return
// the portable set, so that the engine's tests can run both ways and a wrong
// result can be pinned on a kernel. A diagnostic switch, read once; it is not
// a user setting.
bool PortableForced() {
  const char* Value = std::getenv("VORBIN_PORTABLE_KERNELS");
  return Value != nullptr && std::strcmp(Value, "1") == 0;
}

}  // namespace

THashKernels KernelsForFeatures(const TCpuFeatures& Cpu) {
  THashKernels Chosen = PortableKernels();
  if (const TSha1BlocksFn ShaNi = Sha1ShaNiKernel(Cpu)) {
    Chosen.Sha1Blocks = ShaNi;
    Chosen.Sha1Name = "SHA-NI";
  } else if (const TSha1BlocksFn Bmi2 = Sha1Bmi2Kernel(Cpu)) {
    Chosen.Sha1Blocks = Bmi2;
    Chosen.Sha1Name = "BMI2";
  }
  if (const TSha256BlocksFn ShaNi = Sha256ShaNiKernel(Cpu)) {
    Chosen.Sha256Blocks = ShaNi;
    Chosen.Sha256Name = "SHA-NI";
  }
  if (const TSha512BlocksFn Avx512 = Sha512Avx512Kernel(Cpu)) {
    Chosen.Sha512Blocks = Avx512;
    Chosen.Sha512Name = "AVX-512";
  } else if (const TSha512BlocksFn Avx2 = Sha512Avx2Kernel(Cpu)) {
    Chosen.Sha512Blocks = Avx2;
    Chosen.Sha512Name = "AVX2";
  } else if (const TSha512BlocksFn Bmi2 = Sha512Bmi2Kernel(Cpu)) {
    Chosen.Sha512Blocks = Bmi2;
    Chosen.Sha512Name = "BMI2";
  }
  if (const TCrc32Fn Wide = Crc32VpclmulKernel(Cpu)) {
    Chosen.Crc32 = Wide;
    Chosen.Crc32Name = "VPCLMULQDQ";
  } else if (const TCrc32Fn Narrow = Crc32PclmulKernel(Cpu)) {
    Chosen.Crc32 = Narrow;
    Chosen.Crc32Name = "PCLMULQDQ";
  }
  if (const TBlake3ManyFn Avx512 = Blake3Avx512Kernel(Cpu)) {
    Chosen.Blake3Many = Avx512;
    Chosen.Blake3Name = "AVX-512";
  } else if (const TBlake3ManyFn Avx2 = Blake3Avx2Kernel(Cpu)) {
    Chosen.Blake3Many = Avx2;
    Chosen.Blake3Name = "AVX2";
  } else if (const TBlake3ManyFn Sse41 = Blake3Sse41Kernel(Cpu)) {
    Chosen.Blake3Many = Sse41;
    Chosen.Blake3Name = "SSE4.1";
  }
  return Chosen;
}

const THashKernels& PortableKernels() {
  static constexpr THashKernels Portable{
      Sha1BlocksPortable,   Md5BlocksPortable, Crc32UpdatePortable, ElfUpdatePortable, Sha256BlocksPortable,
      Sha512BlocksPortable, "portable",        "portable",          "portable",        "portable",
      "portable",           "portable",        Blake3ManyPortable,  "portable"};
  return Portable;
}

const THashKernels& ActiveKernels() {
  // A function-local static: initialised once, thread-safe.
  static const THashKernels Active = PortableForced() ? PortableKernels() : KernelsForFeatures(CpuFeatures());
  return Active;
}

#ifndef VORBIN_HAVE_X86_KERNELS
// A build without the x86-64 kernel files: none of them can run.
TSha1BlocksFn Sha1ShaNiKernel(const TCpuFeatures&) { return nullptr; }
TSha1BlocksFn Sha1Bmi2Kernel(const TCpuFeatures&) { return nullptr; }
TCrc32Fn Crc32PclmulKernel(const TCpuFeatures&) { return nullptr; }
TCrc32Fn Crc32VpclmulKernel(const TCpuFeatures&) { return nullptr; }
TSha256BlocksFn Sha256ShaNiKernel(const TCpuFeatures&) { return nullptr; }
TSha512BlocksFn Sha512Bmi2Kernel(const TCpuFeatures&) { return nullptr; }
TSha512BlocksFn Sha512Avx512Kernel(const TCpuFeatures&) { return nullptr; }
TSha512BlocksFn Sha512Avx2Kernel(const TCpuFeatures&) { return nullptr; }
TBlake3ManyFn Blake3Avx2Kernel(const TCpuFeatures&) { return nullptr; }
TBlake3ManyFn Blake3Avx512Kernel(const TCpuFeatures&) { return nullptr; }
TBlake3ManyFn Blake3Sse41Kernel(const TCpuFeatures&) { return nullptr; }
#endif
