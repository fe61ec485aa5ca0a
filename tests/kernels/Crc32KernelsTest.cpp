// Every CRC-32 kernel against zlib (every length 0..1100 at every alignment
// 0..15, and long buffers around the folding boundaries) and against the
// byte-at-a-time definition (any starting register, split at any byte).
#include "KernelTestData.h"
#include "kernels.h"
#include "kernels_accelerated.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using TCrc32Kernel = TKernelUnderTest<TCrc32Fn>;

TCrc32Fn Bytewise() { return Crc32UpdateBytewise; }
TCrc32Fn Portable() { return Crc32UpdatePortable; }

class Crc32KernelTest : public ::testing::TestWithParam<TCrc32Kernel> {
 protected:
  void SetUp() override {
    Kernel = GetParam().Get();
    if (Kernel == nullptr) GTEST_SKIP() << GetParam().Name << " cannot run on this CPU or is not built";
  }
  // The standard CRC-32 (zlib's form): register from all ones, complemented at the end.
  uint32_t Standard(const uint8_t* Buf, size_t Len) const { return ~Kernel(0xFFFFFFFFu, Buf, Len); }
  TCrc32Fn Kernel = nullptr;
};

uint32_t Zlib(const uint8_t* Buf, size_t Len) { return static_cast<uint32_t>(crc32_z(0, Buf, Len)); }

TEST_P(Crc32KernelTest, CheckValue) {
  const uint8_t Digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(Standard(Digits, sizeof Digits), 0xCBF43926u);
  EXPECT_EQ(Kernel(0x12345678u, Digits, 0), 0x12345678u);
  EXPECT_EQ(Kernel(0x12345678u, nullptr, 0), 0x12345678u);
}

TEST_P(Crc32KernelTest, MatchesZlibForEveryLengthAndAlignment) {
  const std::vector<uint8_t> Data = TestBytes(MaxTestLength + MaxAlignment);
  for (size_t Alignment = 0; Alignment <= MaxAlignment; ++Alignment)
    for (size_t Length = 0; Length <= MaxTestLength; ++Length) {
      const uint8_t* At = Data.data() + Alignment;
      ASSERT_EQ(Standard(At, Length), Zlib(At, Length)) << "length " << Length << ", alignment " << Alignment;
    }
}

TEST_P(Crc32KernelTest, MatchesZlibOnLongBuffers) {
  // Around the 64-, 256- and 16384-byte steps of the folding loops, and long runs.
  const size_t Lengths[] = {2047,  2048,        2049,        4096 + 17, 16383,
                            16384, 16384 + 255, 16384 + 256, 65536 + 1, (size_t{1} << 20) + 3};
  const std::vector<uint8_t> Data = TestBytes((size_t{1} << 20) + 3 + MaxAlignment, 13);
  for (const size_t Length : Lengths)
    for (size_t Alignment : {size_t{0}, size_t{1}, size_t{7}, size_t{15}})
      ASSERT_EQ(Standard(Data.data() + Alignment, Length), Zlib(Data.data() + Alignment, Length))
          << "length " << Length << ", alignment " << Alignment;
}

TEST_P(Crc32KernelTest, SpecialContentMatchesZlib) {
  // All zeros and all ones: the folded lanes then cancel or saturate.
  for (const uint8_t Fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
    const std::vector<uint8_t> Data(5000, Fill);
    for (size_t Length : {size_t{64}, size_t{255}, size_t{256}, size_t{1024}, size_t{5000}})
      ASSERT_EQ(Standard(Data.data(), Length), Zlib(Data.data(), Length)) << int{Fill} << " " << Length;
  }
}

TEST_P(Crc32KernelTest, AnyRegisterAndSplitsMatchTheByteLoop) {
  const std::vector<uint8_t> Data = TestBytes(40000, 17);
  std::mt19937 Generator(1234);
  for (int Round = 0; Round < 200; ++Round) {
    const uint32_t Start = static_cast<uint32_t>(Generator());
    const size_t Offset = Generator() % 16;
    const size_t Length = Generator() % (Data.size() - Offset);
    const uint32_t Expected = Crc32UpdateBytewise(Start, Data.data() + Offset, Length);
    ASSERT_EQ(Kernel(Start, Data.data() + Offset, Length), Expected) << "round " << Round;

    // The same bytes in pieces of any length, the register carried across.
    uint32_t Register = Start;
    for (size_t Done = 0; Done < Length;) {
      const size_t Piece = std::min<size_t>(Length - Done, Generator() % 3000);
      Register = Kernel(Register, Data.data() + Offset + Done, Piece);
      Done += Piece;
    }
    ASSERT_EQ(Register, Expected) << "split round " << Round;
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, Crc32KernelTest,
                         ::testing::Values(TCrc32Kernel{"bytewise", Bytewise},
                                           TCrc32Kernel{"portable", Portable},
                                           TCrc32Kernel{"Pclmul", Crc32PclmulKernel},
                                           TCrc32Kernel{"Vpclmul", Crc32VpclmulKernel}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
