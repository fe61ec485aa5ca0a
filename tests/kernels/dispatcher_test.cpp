// The dispatcher: one choice for every thread, the fastest kernel this CPU
// can run, and only portable kernels when VORBIN_PORTABLE_KERNELS=1 (CTest
// runs the DispatcherForced tests a second time with it set).
#include "kernels.h"
#include "kernels_accelerated.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// True only when the variable is set to exactly "1"; any other value, or none, leaves the usual
// dispatch in force for these tests.
bool PortableForced() {
  const char* Value = std::getenv("VORBIN_PORTABLE_KERNELS");
  return Value != nullptr && std::strcmp(Value, "1") == 0;
}

// Eight threads take the address of ActiveKernels() at once and each must match what this thread
// sees afterwards, so the choice is made once and shared. Each thread writes only its own slot of
// Seen, which is sized before any thread starts, and the joins order those writes before the
// checks.
TEST(Dispatcher, EveryThreadGetsTheSameChoice) {
  std::vector<const THashKernels*> Seen(8, nullptr);
  std::vector<std::thread> Threads;
  for (size_t I = 0; I < Seen.size(); ++I) Threads.emplace_back([&Seen, I] { Seen[I] = &ActiveKernels(); });
  for (std::thread& Thread : Threads) Thread.join();
  for (const THashKernels* Kernels : Seen) EXPECT_EQ(Kernels, &ActiveKernels());
}

// Skipped in the forced run, since the picks expected below would not hold there.
TEST(Dispatcher, PicksTheFastestKernelThisCpuRuns) {
  if (PortableForced()) GTEST_SKIP() << "portable kernels forced";
  const THashKernels& Active = ActiveKernels();
  const THashKernels& Portable = PortableKernels();

  // Each getter gives nullptr when its kernel cannot run here or is not built, so the chain of
  // tries is the order of preference: SHA-NI, then BMI2, then portable.
  const TSha1BlocksFn ShaNi = Sha1ShaNiKernel();
  const TSha1BlocksFn Bmi2 = Sha1Bmi2Kernel();
  if (ShaNi != nullptr)
    EXPECT_EQ(Active.Sha1Blocks, ShaNi);
  else if (Bmi2 != nullptr)
    EXPECT_EQ(Active.Sha1Blocks, Bmi2);
  else
    EXPECT_EQ(Active.Sha1Blocks, Portable.Sha1Blocks);

  const TSha256BlocksFn Sha256ShaNi = Sha256ShaNiKernel();
  EXPECT_EQ(Active.Sha256Blocks, Sha256ShaNi != nullptr ? Sha256ShaNi : Portable.Sha256Blocks);

  // CRC-32 prefers VPCLMUL, then PCLMUL, then the portable kernel.
  TCrc32Fn Crc32 = Crc32VpclmulKernel();
  if (Crc32 == nullptr) Crc32 = Crc32PclmulKernel();
  EXPECT_EQ(Active.Crc32, Crc32 != nullptr ? Crc32 : Portable.Crc32);

  // SHA-512 prefers AVX-512, then AVX2, then BMI2, then the portable kernel.
  TSha512BlocksFn Sha512 = Sha512Avx512Kernel();
  if (Sha512 == nullptr) Sha512 = Sha512Avx2Kernel();
  if (Sha512 == nullptr) Sha512 = Sha512Bmi2Kernel();
  EXPECT_EQ(Active.Sha512Blocks, Sha512 != nullptr ? Sha512 : Portable.Sha512Blocks);

  // MD5 and ELF have only the portable kernel, so on every CPU the active kernel must be that one.
  EXPECT_EQ(Active.Md5Blocks, Portable.Md5Blocks);
  EXPECT_EQ(Active.Elf, Portable.Elf);
  // Prints the chosen names so that the test log shows which kernels this machine uses.
  std::printf("kernels: SHA-1 %s, MD5 %s, CRC-32 %s, ELF %s, SHA-256 %s, SHA-512 %s\n", Active.Sha1Name,
              Active.Md5Name, Active.Crc32Name, Active.ElfName, Active.Sha256Name, Active.Sha512Name);
}

// Every pointer and every name must be the portable one.
TEST(DispatcherForced, OnlyPortableKernels) {
  if (!PortableForced()) GTEST_SKIP() << "runs with VORBIN_PORTABLE_KERNELS=1";
  const THashKernels& Active = ActiveKernels();
  const THashKernels& Portable = PortableKernels();
  EXPECT_EQ(Active.Sha1Blocks, Portable.Sha1Blocks);
  EXPECT_EQ(Active.Md5Blocks, Portable.Md5Blocks);
  EXPECT_EQ(Active.Crc32, Portable.Crc32);
  EXPECT_EQ(Active.Elf, Portable.Elf);
  EXPECT_EQ(Active.Sha256Blocks, Portable.Sha256Blocks);
  EXPECT_EQ(Active.Sha512Blocks, Portable.Sha512Blocks);
  for (const char* Name : {Active.Sha1Name, Active.Md5Name, Active.Crc32Name, Active.ElfName,
                           Active.Sha256Name, Active.Sha512Name})
    EXPECT_STREQ(Name, "portable");
}

}  // namespace
