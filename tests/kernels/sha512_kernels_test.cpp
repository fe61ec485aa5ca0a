// Every SHA-512 block kernel against OpenSSL (whole messages, every length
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

using TSha512Kernel = TKernelUnderTest<TSha512BlocksFn>;

// Gives the portable function in getter form. It returns a function address, so the portable case
// always runs.
TSha512BlocksFn Portable() { return Sha512BlocksPortable; }

class Sha512KernelTest : public ::testing::TestWithParam<TSha512Kernel> {
 protected:
  // A null result means the kernel is not built or cannot run here, and the skip keeps the body
  // from calling it.
  void SetUp() override {
    Kernel = GetParam().Get();
    if (Kernel == nullptr) GTEST_SKIP() << GetParam().Name << " cannot run on this CPU or is not built";
  }
  TSha512BlocksFn Kernel = nullptr;
};

// FIPS 180-4 padding of Message written at Out (128-byte blocks, 128-bit
// big-endian bit length, whose top 64 bits are 0 here): returns the block count.
size_t PadSha512(const uint8_t* Message, size_t Length, uint8_t* Out) {
  // Room for the 0x80 byte and the 16-byte length, in 128-byte blocks. For example, Length 111
  // gives 127 / 128 + 1 = 1 block, and Length 112 gives 2 blocks, since 112 + 1 + 16 = 129.
  const size_t Blocks = (Length + 16) / 128 + 1;
  // The zeroing also leaves the top 64 bits of the 128-bit length at 0, since only the low 8 bytes
  // are written below.
  std::memset(Out, 0, Blocks * 128);
  if (Length != 0) std::memcpy(Out, Message, Length);
  Out[Length] = 0x80;
  const uint64_t Bits = static_cast<uint64_t>(Length) * 8;
  // The low 64 bits of the bit count are stored big-endian in the block's last 8 bytes.
  for (int I = 0; I < 8; ++I)
    Out[Blocks * 128 - 1 - static_cast<size_t>(I)] = static_cast<uint8_t>(Bits >> (8 * I));
  return Blocks;
}

// The FIPS 180-4 SHA-512 starting hash words.
constexpr uint64_t Sha512Initial[8] = {0x6A09E667F3BCC908ull, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull,
                                       0xA54FF53A5F1D36F1ull, 0x510E527FADE682D1ull, 0x9B05688C2B3E6C1Full,
                                       0x1F83D9ABFB41BD6Bull, 0x5BE0CD19137E2179ull};

TEST_P(Sha512KernelTest, MatchesOpenSslForEveryLengthAndAlignment) {
  const std::vector<uint8_t> Message = TestBytes(MaxTestLength);
  // 256 bytes of slack, because with 128-byte blocks up to two blocks of padding can follow a
  // message.
  std::vector<uint8_t> Padded(MaxTestLength + 256 + MaxAlignment);
  for (size_t Length = 0; Length <= MaxTestLength; ++Length) {
    // One expected digest per length, shared by all the offsets.
    const std::string Expected = OracleDigest("SHA512", Message.data(), Length);
    for (size_t Alignment = 0; Alignment <= MaxAlignment; ++Alignment) {
      const size_t Blocks = PadSha512(Message.data(), Length, Padded.data() + Alignment);
      uint64_t State[8];
      std::memcpy(State, Sha512Initial, sizeof State);
      Kernel(State, Padded.data() + Alignment, Blocks);
      std::array<uint8_t, 64> Digest{};
      for (size_t W = 0; W < 8; ++W)
        for (size_t B = 0; B < 8; ++B) Digest[8 * W + B] = static_cast<uint8_t>(State[W] >> (56 - 8 * B));
      ASSERT_EQ(HexText(Digest.data(), Digest.size()), Expected)
          << "length " << Length << ", alignment " << Alignment;
    }
  }
}

TEST_P(Sha512KernelTest, SplitFeedsMatchThePortableKernel) {
  constexpr size_t BlockTotal = 300;
  // Blocks here are 128 bytes, so both the buffer and the offsets below scale by 128.
  const std::vector<uint8_t> Data = TestBytes(BlockTotal * 128 + MaxAlignment, 7);
  std::mt19937 Generator(99);
  for (int Round = 0; Round < 50; ++Round) {
    const size_t Alignment = static_cast<size_t>(Round) % (MaxAlignment + 1);
    uint64_t Expected[8];
    for (uint64_t& Word : Expected)
      Word = uint64_t{Generator()} << 32 | Generator();  // any state, not only the initial one
    uint64_t State[8];
    std::memcpy(State, Expected, sizeof State);
    // The reference is the portable kernel run over all 300 blocks at once.
    Sha512BlocksPortable(Expected, Data.data() + Alignment, BlockTotal);

    for (size_t Done = 0; Done < BlockTotal;) {
      // Chunks of 0 to 39 blocks, trimmed so that Done ends exactly at BlockTotal.
      const size_t Count = std::min<size_t>(BlockTotal - Done, Generator() % 40);
      Kernel(State, Data.data() + Alignment + 128 * Done, Count);  // 0 blocks included
      Done += Count;
    }
    ASSERT_EQ(0, std::memcmp(State, Expected, sizeof State)) << "round " << Round;
  }
}

// A zero count with a null pointer must leave all eight 64-bit words unchanged; the first and last
// are checked.
TEST_P(Sha512KernelTest, ZeroBlocksLeaveTheStateAlone) {
  uint64_t State[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  Kernel(State, nullptr, 0);
  EXPECT_EQ(State[0], 1u);
  EXPECT_EQ(State[7], 8u);
}

// Four kernels, each skipped on a CPU or build that lacks it, and each test named after its
// kernel.
INSTANTIATE_TEST_SUITE_P(Kernels, Sha512KernelTest,
                         ::testing::Values(TSha512Kernel{"portable", Portable},
                                           TSha512Kernel{"Bmi2", Sha512Bmi2Kernel},
                                           TSha512Kernel{"Avx2", Sha512Avx2Kernel},
                                           TSha512Kernel{"Avx512", Sha512Avx512Kernel}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
