// The ELF hash kernel against the System V text's byte loop: every length
// 0..1100 at every alignment 0..15 (bytes 0x80 and above included), any
// starting value, split at any byte.
#include "ElfReference.h"
#include "KernelTestData.h"
#include "kernels.h"

#include <gtest/gtest.h>

namespace {

TEST(ElfKernel, KnownValues) {
  const uint8_t Digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(ElfUpdatePortable(0, Digits, sizeof Digits), 0x0678AEE9u);
  EXPECT_EQ(ElfUpdatePortable(0x1234u, nullptr, 0), 0x1234u);
}

TEST(ElfKernel, MatchesTheSystemVLoopForEveryLengthAndAlignment) {
  const std::vector<uint8_t> Data = TestBytes(MaxTestLength + MaxAlignment, 21);
  for (size_t Alignment = 0; Alignment <= MaxAlignment; ++Alignment)
    for (size_t Length = 0; Length <= MaxTestLength; ++Length)
      ASSERT_EQ(ElfUpdatePortable(0, Data.data() + Alignment, Length),
                SystemVElf(0, Data.data() + Alignment, Length))
          << "length " << Length << ", alignment " << Alignment;
}

TEST(ElfKernel, AnyStartAndSplitsMatchTheSystemVLoop) {
  const std::vector<uint8_t> Data = TestBytes(20000, 22);
  std::mt19937 Generator(77);
  for (int Round = 0; Round < 200; ++Round) {
    // Any value a previous piece can leave: the top four bits are always clear.
    const uint32_t Start = static_cast<uint32_t>(Generator()) & 0x0FFFFFFFu;
    const size_t Length = Generator() % Data.size();
    const uint32_t Expected = SystemVElf(Start, Data.data(), Length);
    ASSERT_EQ(ElfUpdatePortable(Start, Data.data(), Length), Expected);
    uint32_t Value = Start;
    for (size_t Done = 0; Done < Length;) {
      const size_t Piece = std::min<size_t>(Length - Done, Generator() % 500);
      Value = ElfUpdatePortable(Value, Data.data() + Done, Piece);
      Done += Piece;
    }
    ASSERT_EQ(Value, Expected) << "round " << Round;
  }
}

}  // namespace
