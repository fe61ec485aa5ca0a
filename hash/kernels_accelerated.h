// The accelerated block kernels, each asked for itself, and the dispatcher's
// choice among them.
//
// Each function returns its kernel when a CPU with the features Cpu (and an
// operating system that saves the registers it uses) can run it, and nullptr
// otherwise (also in a build without the x86-64 kernels:
// -DVORBIN_PORTABLE_ONLY=ON or another processor). A kernel returned here
// computes exactly what the portable kernel of kernels.h computes, for every
// length and alignment. The form without an argument asks about this CPU
// (CpuFeatures()). The dispatcher and the tests are the callers; any thread
// may call.
//
// KernelsForFeatures takes for each kind the first of these that is not
// nullptr (SHA-NI before BMI2 for SHA-1, SHA-NI for SHA-256, AVX-512 before
// AVX2 before BMI2 for SHA-512, VPCLMULQDQ before PCLMULQDQ for CRC-32,
// AVX-512 before AVX2 before SSE4.1 for BLAKE3), else the portable kernel; MD5 and ELF always run portable. ActiveKernels
// (kernels.h) is KernelsForFeatures(CpuFeatures()), except that two switches
// force the portable kernels everywhere, for tests and diagnosis (not user
// settings):
//   - VORBIN_PORTABLE_KERNELS=1 in the environment, read once, at the first
//     call of ActiveKernels;
//   - the CMake option VORBIN_PORTABLE_ONLY, which compiles none of the
//     accelerated kernel files (these functions then return nullptr).
#pragma once

#include "cpu_features.h"
#include "kernels.h"

// The kernels the dispatcher chooses for a CPU with the features Cpu: a pure
// function of Cpu (the environment switch is ActiveKernels' alone).
THashKernels KernelsForFeatures(const TCpuFeatures& Cpu);

// SHA-1 with the SHA extensions (SHA1RNDS4, SHA1NEXTE, SHA1MSG1, SHA1MSG2).
TSha1BlocksFn Sha1ShaNiKernel(const TCpuFeatures& Cpu);
inline TSha1BlocksFn Sha1ShaNiKernel() { return Sha1ShaNiKernel(CpuFeatures()); }
// SHA-1: the portable code built for BMI1/BMI2 (RORX, ANDN), for CPUs
// without the SHA extensions.
TSha1BlocksFn Sha1Bmi2Kernel(const TCpuFeatures& Cpu);
inline TSha1BlocksFn Sha1Bmi2Kernel() { return Sha1Bmi2Kernel(CpuFeatures()); }
// SHA-256 with the SHA extensions (SHA256RNDS2, SHA256MSG1, SHA256MSG2).
TSha256BlocksFn Sha256ShaNiKernel(const TCpuFeatures& Cpu);
inline TSha256BlocksFn Sha256ShaNiKernel() { return Sha256ShaNiKernel(CpuFeatures()); }
// SHA-512: the portable code built for BMI1/BMI2 (RORX, ANDN).
TSha512BlocksFn Sha512Bmi2Kernel(const TCpuFeatures& Cpu);
inline TSha512BlocksFn Sha512Bmi2Kernel() { return Sha512Bmi2Kernel(CpuFeatures()); }
// SHA-512 with the message schedules of four blocks at once in AVX-512
// registers (AVX-512F, VL, BW) and the steps in scalar registers (BMI2).
TSha512BlocksFn Sha512Avx512Kernel(const TCpuFeatures& Cpu);
inline TSha512BlocksFn Sha512Avx512Kernel() { return Sha512Avx512Kernel(CpuFeatures()); }
// SHA-512 with the message schedules of two blocks at once in AVX2 registers
// and the steps in scalar registers (BMI2).
TSha512BlocksFn Sha512Avx2Kernel(const TCpuFeatures& Cpu);
inline TSha512BlocksFn Sha512Avx2Kernel() { return Sha512Avx2Kernel(CpuFeatures()); }
// CRC-32 folding four 128-bit lanes with PCLMULQDQ, Barrett reduction at the end.
TCrc32Fn Crc32PclmulKernel(const TCpuFeatures& Cpu);
inline TCrc32Fn Crc32PclmulKernel() { return Crc32PclmulKernel(CpuFeatures()); }
// CRC-32 folding four 512-bit registers with VPCLMULQDQ (AVX-512); shorter
// buffers go the PCLMULQDQ way.
TCrc32Fn Crc32VpclmulKernel(const TCpuFeatures& Cpu);
inline TCrc32Fn Crc32VpclmulKernel() { return Crc32VpclmulKernel(CpuFeatures()); }
// BLAKE3 over eight inputs at once, one per 32-bit lane of AVX2 registers.
TBlake3ManyFn Blake3Avx2Kernel(const TCpuFeatures& Cpu);
inline TBlake3ManyFn Blake3Avx2Kernel() { return Blake3Avx2Kernel(CpuFeatures()); }
// BLAKE3 over sixteen inputs at once, one per 32-bit lane of AVX-512 registers.
TBlake3ManyFn Blake3Avx512Kernel(const TCpuFeatures& Cpu);
inline TBlake3ManyFn Blake3Avx512Kernel() { return Blake3Avx512Kernel(CpuFeatures()); }
// BLAKE3 over four inputs at once, one per 32-bit lane of SSE registers
// (SSE4.1 and SSSE3).
TBlake3ManyFn Blake3Sse41Kernel(const TCpuFeatures& Cpu);
inline TBlake3ManyFn Blake3Sse41Kernel() { return Blake3Sse41Kernel(CpuFeatures()); }
