// Every SHA-256 block kernel against OpenSSL (whole messages, every length
// 0..1100 at every alignment 0..15) and against the portable kernel (split
// feeds from arbitrary states).
#include "OracleDigest.h"
#include "kernel_test_data.h"
#include "kernels.h"
#include "kernels_accelerated.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

using TSha256Kernel = TKernelUnderTest<TSha256BlocksFn>;

// Puts the portable function in the getter form that TKernelUnderTest holds, so it runs through
// the same suite. It returns a function address, so the portable case is never skipped.
TSha256BlocksFn Portable() { return Sha256BlocksPortable; }

class Sha256KernelTest : public ::testing::TestWithParam<TSha256Kernel> {
 protected:
  // Get() gives nullptr for a kernel that is not built or cannot run here. Skipping in SetUp keeps
  // the test body from calling a null Kernel.
  void SetUp() override {
    Kernel = GetParam().Get();
    if (Kernel == nullptr) GTEST_SKIP() << GetParam().Name << " cannot run on this CPU or is not built";
  }
  TSha256BlocksFn Kernel = nullptr;
};

// FIPS 180-4 padding of Message written at Out (64-byte blocks, 64-bit
// big-endian bit length): returns the block count.
size_t PadSha256(const uint8_t* Message, size_t Length, uint8_t* Out) {
  // Same sizing as MD5: Length 55 gives 1 block, and Length 56 gives 2 blocks, since 56 + 1 + 8 =
  // 65 bytes.
  const size_t Blocks = (Length + 8) / 64 + 1;
  std::memset(Out, 0, Blocks * 64);
  if (Length != 0) std::memcpy(Out, Message, Length);
  Out[Length] = 0x80;
  const uint64_t Bits = static_cast<uint64_t>(Length) * 8;
  // Big-endian: the last byte gets the low 8 bits of the bit count.
  for (int I = 0; I < 8; ++I)
    Out[Blocks * 64 - 1 - static_cast<size_t>(I)] = static_cast<uint8_t>(Bits >> (8 * I));
  return Blocks;
}

// The FIPS 180-4 starting hash words.
constexpr uint32_t Sha256Initial[8] = {0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au,
                                       0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u};

TEST_P(Sha256KernelTest, MatchesOpenSslForEveryLengthAndAlignment) {
  const std::vector<uint8_t> Message = TestBytes(MaxTestLength);
  std::vector<uint8_t> Padded(MaxTestLength + 128 + MaxAlignment);
  for (size_t Length = 0; Length <= MaxTestLength; ++Length) {
    // The expected digest is computed once per length and reused for all 16 offsets.
    const std::string Expected = OracleDigest("SHA256", Message.data(), Length);
    for (size_t Alignment = 0; Alignment <= MaxAlignment; ++Alignment) {
      const size_t Blocks = PadSha256(Message.data(), Length, Padded.data() + Alignment);
      uint32_t State[8];
      std::memcpy(State, Sha256Initial, sizeof State);
      Kernel(State, Padded.data() + Alignment, Blocks);
      std::array<uint8_t, 32> Digest{};
      for (size_t W = 0; W < 8; ++W)
        for (size_t B = 0; B < 4; ++B) Digest[4 * W + B] = static_cast<uint8_t>(State[W] >> (24 - 8 * B));
      ASSERT_EQ(HexText(Digest.data(), Digest.size()), Expected)
          << "length " << Length << ", alignment " << Alignment;
    }
  }
}

TEST_P(Sha256KernelTest, SplitFeedsMatchThePortableKernel) {
  constexpr size_t BlockTotal = 300;
  // Enough for 300 blocks read from the largest offset.
  const std::vector<uint8_t> Data = TestBytes(BlockTotal * 64 + MaxAlignment, 7);
  std::mt19937 Generator(99);
  for (int Round = 0; Round < 50; ++Round) {
    const size_t Alignment = static_cast<size_t>(Round) % (MaxAlignment + 1);
    uint32_t Expected[8];
    for (uint32_t& Word : Expected)
      Word = static_cast<uint32_t>(Generator());  // any state, not only the initial one
    uint32_t State[8];
    std::memcpy(State, Expected, sizeof State);
    // The portable kernel in one call is the reference; the kernel under test must reach the same
    // state however the blocks are split.
    Sha256BlocksPortable(Expected, Data.data() + Alignment, BlockTotal);

    for (size_t Done = 0; Done < BlockTotal;) {
      // The draw gives 0 to 39 blocks. The min trims the last chunk: at Done 290, a draw of 25
      // gives 10.
      const size_t Count = std::min<size_t>(BlockTotal - Done, Generator() % 40);
      Kernel(State, Data.data() + Alignment + 64 * Done, Count);  // 0 blocks included
      Done += Count;
    }
    ASSERT_EQ(0, std::memcmp(State, Expected, sizeof State)) << "round " << Round;
  }
}

// With zero blocks the data pointer is null, so the kernel must read nothing and change no state
// word; the first and last words are checked.
TEST_P(Sha256KernelTest, ZeroBlocksLeaveTheStateAlone) {
  uint32_t State[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  Kernel(State, nullptr, 0);
  EXPECT_EQ(State[0], 1u);
  EXPECT_EQ(State[7], 8u);
}

// The lambda names each case after its kernel, so a failure reports, for example, ShaNi.
INSTANTIATE_TEST_SUITE_P(Kernels, Sha256KernelTest,
                         ::testing::Values(TSha256Kernel{"portable", Portable},
                                           TSha256Kernel{"ShaNi", Sha256ShaNiKernel}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
