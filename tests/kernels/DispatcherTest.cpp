// The dispatcher: its choice for each CPU feature set (a table), one choice
// for every thread, the fastest kernel this CPU can run, and only portable
// kernels when VORBIN_PORTABLE_KERNELS=1 (CTest runs the DispatcherForced
// tests a second time with it set).
#include "cpu_features.h"
#include "kernels.h"
#include "kernels_accelerated.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Only the exact string "1" forces portable kernels: "0", "true", an empty value or an unset
// variable all count as not forced, so the forced test skips and the CPU-based tests run.
bool PortableForced() {
  const char* Value = std::getenv("VORBIN_PORTABLE_KERNELS");
  return Value != nullptr && std::strcmp(Value, "1") == 0;
}

// Feature sets built from named flags, so that each row of the table reads
// as the CPU it stands for.
TCpuFeatures Features(std::initializer_list<bool TCpuFeatures::*> Flags) {
  TCpuFeatures F;
  // Each pointer-to-member names one bool flag of TCpuFeatures, and writing through F.*Flag turns
  // that flag on; flags not listed keep whatever TCpuFeatures's default construction gives them.
  for (bool TCpuFeatures::*Flag : Flags) F.*Flag = true;
  return F;
}

// F is taken by value, so kEverything itself is never changed: each call returns a copy with only
// the listed flags cleared.
TCpuFeatures Without(TCpuFeatures F, std::initializer_list<bool TCpuFeatures::*> Flags) {
  for (bool TCpuFeatures::*Flag : Flags) F.*Flag = false;
  return F;
}

using C = TCpuFeatures;
// kEverything switches on every flag the table's kernels depend on, and most rows below are built
// from it by clearing one or a few flags.
const TCpuFeatures kEverything =
    Features({&C::Ssse3, &C::Sse41, &C::Pclmul, &C::ShaNi, &C::Bmi1, &C::Bmi2, &C::Avx2, &C::Avx512F,
              &C::Avx512BW, &C::Avx512VL, &C::Vpclmulqdq});
// A CPU of the AVX2 generation: no SHA extensions, no AVX-512.
const TCpuFeatures kAvx2Generation =
    Features({&C::Ssse3, &C::Sse41, &C::Pclmul, &C::Bmi1, &C::Bmi2, &C::Avx2});

// One row of the choice table: Cpu becomes the SCOPED_TRACE label, Features goes to
// KernelsForFeatures, and the five names are compared with EXPECT_STREQ, so they must match the
// dispatcher's name strings exactly, case and punctuation included.
struct TChoiceCase {
  const char* Cpu;
  TCpuFeatures Features;
  // The kernel names the dispatcher must give: SHA-1, SHA-256, SHA-512,
  // CRC-32, BLAKE3.
  const char* Sha1;
  const char* Sha256;
  const char* Sha512;
  const char* Crc32;
  const char* Blake3;
};

// Each kernel is taken only when every feature it uses is there: a row drops
// one feature of a kernel and expects the next kernel down.
const TChoiceCase kChoices[] = {
    {"nothing", {}, "portable", "portable", "portable", "portable", "portable"},
    {"SSSE3 and SSE4.1 only", Features({&C::Ssse3, &C::Sse41}), "portable", "portable", "portable",
     "portable", "SSE4.1"},
    {"SSE4.1 without SSSE3", Features({&C::Sse41}), "portable", "portable", "portable", "portable",
     "portable"},
    {"everything", kEverything, "SHA-NI", "SHA-NI", "AVX-512", "VPCLMULQDQ", "AVX-512"},
    {"AVX-512 without BW", Without(kEverything, {&C::Avx512BW}), "SHA-NI", "SHA-NI", "AVX2", "PCLMULQDQ",
     "AVX-512"},
    {"AVX-512 without VL", Without(kEverything, {&C::Avx512VL}), "SHA-NI", "SHA-NI", "AVX2", "PCLMULQDQ",
     "AVX-512"},
    {"AVX-512F alone", Without(kEverything, {&C::Avx512BW, &C::Avx512VL}), "SHA-NI", "SHA-NI", "AVX2",
     "PCLMULQDQ", "AVX-512"},
    {"no AVX-512", Without(kEverything, {&C::Avx512F, &C::Avx512BW, &C::Avx512VL}), "SHA-NI", "SHA-NI",
     "AVX2", "PCLMULQDQ", "AVX2"},
    {"no AVX-512 nor AVX2", Without(kEverything, {&C::Avx512F, &C::Avx512BW, &C::Avx512VL, &C::Avx2}),
     "SHA-NI", "SHA-NI", "BMI2", "PCLMULQDQ", "SSE4.1"},
    {"no VPCLMULQDQ", Without(kEverything, {&C::Vpclmulqdq}), "SHA-NI", "SHA-NI", "AVX-512", "PCLMULQDQ",
     "AVX-512"},
    {"no PCLMULQDQ", Without(kEverything, {&C::Pclmul}), "SHA-NI", "SHA-NI", "AVX-512", "portable",
     "AVX-512"},
    {"no SSE4.1", Without(kEverything, {&C::Sse41}), "BMI2", "portable", "AVX-512", "portable", "AVX-512"},
    {"no SSSE3", Without(kEverything, {&C::Ssse3}), "BMI2", "portable", "AVX-512", "VPCLMULQDQ", "AVX-512"},
    {"no BMI2", Without(kEverything, {&C::Bmi2}), "SHA-NI", "SHA-NI", "portable", "VPCLMULQDQ", "AVX-512"},
    {"no BMI1", Without(kEverything, {&C::Bmi1}), "SHA-NI", "SHA-NI", "portable", "VPCLMULQDQ", "AVX-512"},
    {"no SHA extensions", Without(kEverything, {&C::ShaNi}), "BMI2", "portable", "AVX-512", "VPCLMULQDQ",
     "AVX-512"},
    {"AVX2 generation", kAvx2Generation, "BMI2", "portable", "AVX2", "PCLMULQDQ", "AVX2"},
    {"AVX2 generation with VPCLMULQDQ",
     Features({&C::Ssse3, &C::Sse41, &C::Pclmul, &C::Bmi1, &C::Bmi2, &C::Avx2, &C::Vpclmulqdq}), "BMI2",
     "portable", "AVX2", "PCLMULQDQ", "AVX2"},
    {"SHA extensions without BMI", Features({&C::Ssse3, &C::Sse41, &C::ShaNi, &C::Pclmul}), "SHA-NI",
     "SHA-NI", "portable", "PCLMULQDQ", "SSE4.1"},
};

// The kernel a name stands for, asked of the same feature set.
template <typename TFn>
TFn Named(const std::string& Name, TFn Portable, const std::vector<std::pair<const char*, TFn>>& Kernels) {
  // "portable" maps straight to the portable kernel passed in; any other name takes the first list
  // entry whose name is equal. An unknown name adds a non-fatal failure and returns nullptr, so
  // the EXPECT_EQ around the call fails too while the other rows still run.
  if (Name == "portable") return Portable;
  for (const auto& [KernelName, Kernel] : Kernels)
    if (Name == KernelName) return Kernel;
  ADD_FAILURE() << "no kernel named " << Name;
  return nullptr;
}

// The feature sets are made up, so this test checks the dispatcher's rules on any machine,
// whatever this CPU has. Each kernel getter is asked with the same F, so the pointer a name maps
// to is the one that feature set yields.
TEST(Dispatcher, ChoiceForEachFeatureSet) {
  const THashKernels& Portable = PortableKernels();
  for (const TChoiceCase& Case : kChoices) {
    SCOPED_TRACE(Case.Cpu);
    const TCpuFeatures& F = Case.Features;
    const THashKernels Chosen = KernelsForFeatures(F);
#ifdef VORBIN_HAVE_X86_KERNELS
    // The names are checked against the table only in builds with VORBIN_HAVE_X86_KERNELS defined.
    EXPECT_STREQ(Chosen.Sha1Name, Case.Sha1);
    EXPECT_STREQ(Chosen.Sha256Name, Case.Sha256);
    EXPECT_STREQ(Chosen.Sha512Name, Case.Sha512);
    EXPECT_STREQ(Chosen.Crc32Name, Case.Crc32);
    EXPECT_STREQ(Chosen.Blake3Name, Case.Blake3);
#else
    // Without the x86-64 kernels every CPU gets the portable ones.
    for (const char* Name :
         {Chosen.Sha1Name, Chosen.Sha256Name, Chosen.Sha512Name, Chosen.Crc32Name, Chosen.Blake3Name})
      EXPECT_STREQ(Name, "portable");
#endif
    // Each name goes with its own kernel, and that kernel says it can run.
    EXPECT_EQ(Chosen.Sha1Blocks,
              Named<TSha1BlocksFn>(Chosen.Sha1Name, Portable.Sha1Blocks,
                                   {{"SHA-NI", Sha1ShaNiKernel(F)}, {"BMI2", Sha1Bmi2Kernel(F)}}));
    EXPECT_EQ(Chosen.Sha256Blocks, Named<TSha256BlocksFn>(Chosen.Sha256Name, Portable.Sha256Blocks,
                                                          {{"SHA-NI", Sha256ShaNiKernel(F)}}));
    // SHA-512 has three accelerated candidates: the chosen name picks which getter's result
    // Chosen.Sha512Blocks must equal.
    EXPECT_EQ(Chosen.Sha512Blocks, Named<TSha512BlocksFn>(Chosen.Sha512Name, Portable.Sha512Blocks,
                                                          {{"AVX-512", Sha512Avx512Kernel(F)},
                                                           {"AVX2", Sha512Avx2Kernel(F)},
                                                           {"BMI2", Sha512Bmi2Kernel(F)}}));
    EXPECT_EQ(Chosen.Crc32,
              Named<TCrc32Fn>(Chosen.Crc32Name, Portable.Crc32,
                              {{"VPCLMULQDQ", Crc32VpclmulKernel(F)}, {"PCLMULQDQ", Crc32PclmulKernel(F)}}));
    EXPECT_EQ(Chosen.Blake3Many, Named<TBlake3ManyFn>(Chosen.Blake3Name, Portable.Blake3Many,
                                                      {{"AVX-512", Blake3Avx512Kernel(F)},
                                                       {"AVX2", Blake3Avx2Kernel(F)},
                                                       {"SSE4.1", Blake3Sse41Kernel(F)}}));
    // If a name matched a getter that returned nullptr for F, the equality checks above would pass
    // with nullptr on both sides; these checks catch that case for the four kernels listed.
    EXPECT_NE(Chosen.Sha1Blocks, nullptr);
    EXPECT_NE(Chosen.Sha256Blocks, nullptr);
    EXPECT_NE(Chosen.Sha512Blocks, nullptr);
    EXPECT_NE(Chosen.Crc32, nullptr);
    // MD5 and ELF have no accelerated kernels here, so every feature set must leave them as the
    // portable ones.
    EXPECT_EQ(Chosen.Md5Blocks, Portable.Md5Blocks);
    EXPECT_EQ(Chosen.Elf, Portable.Elf);
  }
}

// This CPU's own choice is the table's function of its own features.
TEST(Dispatcher, ThisCpuGetsTheChoiceForItsFeatures) {
  if (PortableForced()) GTEST_SKIP() << "portable kernels forced";
  // The comparison is by function pointer: the active set must be exactly what KernelsForFeatures
  // gives for this machine's CpuFeatures(). It is skipped when portable kernels are forced,
  // because the environment variable then overrides the feature-based choice.
  const THashKernels Expected = KernelsForFeatures(CpuFeatures());
  const THashKernels& Active = ActiveKernels();
  EXPECT_EQ(Active.Sha1Blocks, Expected.Sha1Blocks);
  EXPECT_EQ(Active.Sha256Blocks, Expected.Sha256Blocks);
  EXPECT_EQ(Active.Sha512Blocks, Expected.Sha512Blocks);
  EXPECT_EQ(Active.Crc32, Expected.Crc32);
  EXPECT_EQ(Active.Md5Blocks, Expected.Md5Blocks);
  EXPECT_EQ(Active.Elf, Expected.Elf);
  EXPECT_EQ(Active.Blake3Many, Expected.Blake3Many);
}

TEST(Dispatcher, EveryThreadGetsTheSameChoice) {
  // Slots start as nullptr, so a thread that never stored its pointer shows up as a mismatch.
  // Comparing addresses, not contents, checks that every thread got the one shared THashKernels
  // object.
  std::vector<const THashKernels*> Seen(8, nullptr);
  std::vector<std::thread> Threads;
  for (size_t I = 0; I < Seen.size(); ++I) Threads.emplace_back([&Seen, I] { Seen[I] = &ActiveKernels(); });
  // Every thread is joined before Seen is read: the join orders each thread's write before the
  // reads below.
  for (std::thread& Thread : Threads) Thread.join();
  for (const THashKernels* Kernels : Seen) EXPECT_EQ(Kernels, &ActiveKernels());
}

// The expectation is built independently of the dispatcher, from the parameterless getters, which
// answer for this CPU. For each hash the candidates are tried from most to least preferred, the
// first non-null one wins, and the portable kernel is used when all of them are null.
TEST(Dispatcher, PicksTheFastestKernelThisCpuRuns) {
  if (PortableForced()) GTEST_SKIP() << "portable kernels forced";
  const THashKernels& Active = ActiveKernels();
  const THashKernels& Portable = PortableKernels();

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

  // VPCLMULQDQ is preferred over PCLMULQDQ, matching the order in the choice table.
  TCrc32Fn Crc32 = Crc32VpclmulKernel();
  if (Crc32 == nullptr) Crc32 = Crc32PclmulKernel();
  EXPECT_EQ(Active.Crc32, Crc32 != nullptr ? Crc32 : Portable.Crc32);

  // SHA-512 preference order: AVX-512, then AVX2, then BMI2, then portable.
  TSha512BlocksFn Sha512 = Sha512Avx512Kernel();
  if (Sha512 == nullptr) Sha512 = Sha512Avx2Kernel();
  if (Sha512 == nullptr) Sha512 = Sha512Bmi2Kernel();
  EXPECT_EQ(Active.Sha512Blocks, Sha512 != nullptr ? Sha512 : Portable.Sha512Blocks);

  TBlake3ManyFn Blake3 = Blake3Avx512Kernel();
  if (Blake3 == nullptr) Blake3 = Blake3Avx2Kernel();
  if (Blake3 == nullptr) Blake3 = Blake3Sse41Kernel();
  EXPECT_EQ(Active.Blake3Many, Blake3 != nullptr ? Blake3 : Portable.Blake3Many);

  EXPECT_EQ(Active.Md5Blocks, Portable.Md5Blocks);
  EXPECT_EQ(Active.Elf, Portable.Elf);
  // The chosen names are printed so the test log shows which kernels this machine actually ran.
  std::printf("kernels: SHA-1 %s, MD5 %s, CRC-32 %s, ELF %s, SHA-256 %s, SHA-512 %s, BLAKE3 %s\n",
              Active.Sha1Name, Active.Md5Name, Active.Crc32Name, Active.ElfName, Active.Sha256Name,
              Active.Sha512Name, Active.Blake3Name);
}

TEST(DispatcherForced, OnlyPortableKernels) {
  // CTest runs this test a second time with the variable set, and without it the test skips. In
  // the forced run all seven pointers must be the portable ones and all seven names must read
  // "portable".
  if (!PortableForced()) GTEST_SKIP() << "runs with VORBIN_PORTABLE_KERNELS=1";
  const THashKernels& Active = ActiveKernels();
  const THashKernels& Portable = PortableKernels();
  EXPECT_EQ(Active.Sha1Blocks, Portable.Sha1Blocks);
  EXPECT_EQ(Active.Md5Blocks, Portable.Md5Blocks);
  EXPECT_EQ(Active.Crc32, Portable.Crc32);
  EXPECT_EQ(Active.Elf, Portable.Elf);
  EXPECT_EQ(Active.Sha256Blocks, Portable.Sha256Blocks);
  EXPECT_EQ(Active.Sha512Blocks, Portable.Sha512Blocks);
  EXPECT_EQ(Active.Blake3Many, Portable.Blake3Many);
  for (const char* Name : {Active.Sha1Name, Active.Md5Name, Active.Crc32Name, Active.ElfName,
                           Active.Sha256Name, Active.Sha512Name, Active.Blake3Name})
    EXPECT_STREQ(Name, "portable");
}

}  // namespace
