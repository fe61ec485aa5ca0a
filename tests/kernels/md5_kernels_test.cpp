// Every MD5 block kernel against OpenSSL (whole messages, every length
// 0..1100 at every alignment 0..15) and against itself fed in splits.
// MD5 has one kernel, the portable one: a single stream has no SIMD shortcut.
#include "OracleDigest.h"
#include "kernel_test_data.h"
#include "kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

// The four RFC 1321 starting words A, B, C and D.
constexpr uint32_t Md5Initial[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};

// RFC 1321 padding of Message written at Out: returns the block count.
size_t PadMd5(const uint8_t* Message, size_t Length, uint8_t* Out) {
  // Room for the message, the 0x80 byte and the 8-byte length, rounded up to whole 64-byte blocks.
  // For example, Length 55 gives 63 / 64 + 1 = 1 block, and Length 56 gives 2 blocks because 56 +
  // 1 + 8 = 65 does not fit in one.
  const size_t Blocks = (Length + 8) / 64 + 1;
  // The zeroing supplies every pad byte between the 0x80 byte and the length.
  std::memset(Out, 0, Blocks * 64);
  if (Length != 0) std::memcpy(Out, Message, Length);
  Out[Length] = 0x80;
  const uint64_t Bits = static_cast<uint64_t>(Length) * 8;
  for (size_t I = 0; I < 8; ++I) Out[Blocks * 64 - 8 + I] = static_cast<uint8_t>(Bits >> (8 * I));
  return Blocks;
}

TEST(Md5Kernel, MatchesOpenSslForEveryLengthAndAlignment) {
  const std::vector<uint8_t> Message = TestBytes(MaxTestLength, 3);
  // Room for the longest message, up to two blocks of padding, and the largest offset.
  std::vector<uint8_t> Padded(MaxTestLength + 128 + MaxAlignment);
  for (size_t Length = 0; Length <= MaxTestLength; ++Length) {
    const std::string Expected = OracleDigest("MD5", Message.data(), Length);
    for (size_t Alignment = 0; Alignment <= MaxAlignment; ++Alignment) {
      // Writing at an offset of 0 to 15 bytes makes the kernel read unaligned input.
      const size_t Blocks = PadMd5(Message.data(), Length, Padded.data() + Alignment);
      uint32_t State[4];
      std::memcpy(State, Md5Initial, sizeof State);
      Md5BlocksPortable(State, Padded.data() + Alignment, Blocks);
      std::array<uint8_t, 16> Digest{};
      // MD5 emits each state word little-endian, low byte first.
      for (size_t W = 0; W < 4; ++W)
        for (size_t B = 0; B < 4; ++B) Digest[4 * W + B] = static_cast<uint8_t>(State[W] >> (8 * B));
      ASSERT_EQ(HexText(Digest.data(), Digest.size()), Expected)
          << "length " << Length << ", alignment " << Alignment;
    }
  }
}

// One call over 300 blocks from a random state must give the same state as many calls of 0 to 39
// blocks over the same bytes.
TEST(Md5Kernel, SplitFeedsMatchOneFeed) {
  constexpr size_t BlockTotal = 300;
  const std::vector<uint8_t> Data = TestBytes(BlockTotal * 64 + MaxAlignment, 8);
  std::mt19937 Generator(5);
  for (int Round = 0; Round < 50; ++Round) {
    const size_t Alignment = static_cast<size_t>(Round) % (MaxAlignment + 1);
    uint32_t Expected[4];
    for (uint32_t& Word : Expected) Word = static_cast<uint32_t>(Generator());
    uint32_t State[4];
    std::memcpy(State, Expected, sizeof State);
    Md5BlocksPortable(Expected, Data.data() + Alignment, BlockTotal);
    for (size_t Done = 0; Done < BlockTotal;) {
      // A zero count is possible and kept. The min stops the last chunk at BlockTotal: at Done
      // 290, a draw of 25 gives 10.
      const size_t Count = std::min<size_t>(BlockTotal - Done, Generator() % 40);
      Md5BlocksPortable(State, Data.data() + Alignment + 64 * Done, Count);
      Done += Count;
    }
    ASSERT_EQ(0, std::memcmp(State, Expected, sizeof State)) << "round " << Round;
  }
}

// Md5Compress must agree with a one-block call of the block kernel.
TEST(Md5Kernel, OneBlockEqualsCompress) {
  const std::vector<uint8_t> Block = TestBytes(64, 11);
  uint32_t A[4], B[4];
  std::memcpy(A, Md5Initial, sizeof A);
  std::memcpy(B, Md5Initial, sizeof B);
  Md5BlocksPortable(A, Block.data(), 1);
  Md5Compress(B, Block.data());
  EXPECT_EQ(0, std::memcmp(A, B, sizeof A));
}

}  // namespace
