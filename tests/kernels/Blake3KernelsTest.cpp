// BLAKE3: the portable compression against the C2SP BLAKE3 text's worked
// example, and every accelerated many-inputs kernel against the portable one
// on random inputs, counters (the 32-bit carry included), flags, counts and
// alignments.
#include "KernelTestData.h"
#include "blake3_compress.h"
#include "kernels.h"
#include "kernels_accelerated.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// c2sp.org/BLAKE3, appendix, "hash of a single block": "IETF" padded with
// zeros, the key, counter 0, length 4, flags CHUNK_START | CHUNK_END | ROOT.
TEST(Blake3Compress, C2spSingleBlockTrace) {
  uint8_t Block[64] = {'I', 'E', 'T', 'F'};
  uint32_t Out[16];
  Blake3Compress(Blake3Iv, Block, 0, 4, Blake3ChunkStart | Blake3ChunkEnd | Blake3Root, Out);
  const uint32_t Expected[8] = {0x1edea283, 0xabe6f4e6, 0x24896868, 0xcfc04e8f,
                                0x9470c54c, 0xff82a646, 0xd6b4cbd1, 0xe2815116};
  for (int I = 0; I < 8; ++I) EXPECT_EQ(Out[I], Expected[I]) << "word " << I;

  uint32_t Cv[8];
  std::copy(std::begin(Blake3Iv), std::end(Blake3Iv), Cv);
  Blake3CompressInPlace(Cv, Block, 0, 4, Blake3ChunkStart | Blake3ChunkEnd | Blake3Root);
  for (int I = 0; I < 8; ++I) EXPECT_EQ(Cv[I], Expected[I]) << "word " << I;
}

// The same example's first chunk of 0xaa bytes: the chunk's value after its
// 16 blocks, as the many-inputs form gives it.
TEST(Blake3Compress, C2spChunkValue) {
  const std::vector<uint8_t> Chunk(1024, 0xaa);
  uint8_t Out[32];
  Blake3ManyPortable(Chunk.data(), 1, 16, Blake3Iv, 0, true, 0, Blake3ChunkStart, Blake3ChunkEnd, Out);
  const uint32_t Expected[8] = {0xc8d63b32, 0xb1d9fecb, 0xdbf2dac7, 0x7fba1e91,
                                0xa71a614b, 0x022d5eb6, 0x43b88567, 0x5fb98dbb};
  for (int I = 0; I < 8; ++I)
    EXPECT_EQ(uint32_t{Out[4 * I]} | uint32_t{Out[4 * I + 1]} << 8 | uint32_t{Out[4 * I + 2]} << 16 |
                  uint32_t{Out[4 * I + 3]} << 24,
              Expected[I])
        << "word " << I;
}

using TBlake3Kernel = TKernelUnderTest<TBlake3ManyFn>;

class Blake3KernelTest : public ::testing::TestWithParam<TBlake3Kernel> {
 protected:
  void SetUp() override {
    Kernel = GetParam().Get();
    if (Kernel == nullptr) GTEST_SKIP() << GetParam().Name << " cannot run on this CPU or is not built";
  }
  TBlake3ManyFn Kernel = nullptr;
};

TEST_P(Blake3KernelTest, MatchesThePortableKernel) {
  constexpr size_t MaxCount = 40;
  const std::vector<uint8_t> Data = TestBytes(MaxCount * 1024 + MaxAlignment, 11);
  std::mt19937_64 Rng(5);
  for (int Round = 0; Round < 400; ++Round) {
    const size_t Count = static_cast<size_t>(Round) < 2 * MaxCount
                             ? static_cast<size_t>(Round) % (MaxCount + 1)
                             : Rng() % (MaxCount + 1);
    const size_t BlockCount = Round % 3 == 0 ? 1 : Round % 3 == 1 ? 16 : 1 + Rng() % 16;
    const size_t Alignment = static_cast<size_t>(Round) % (MaxAlignment + 1);
    uint32_t Key[8];
    for (uint32_t& Word : Key) Word = static_cast<uint32_t>(Rng());
    // Counters just below 2^32 carry into the high word inside a group.
    const uint64_t Counter = Round % 4 == 0 ? 0xFFFFFFFFull - Rng() % 20 : Rng();
    const bool Increment = Round % 5 != 4;
    const auto Flags = static_cast<uint32_t>(Rng() & 0x7F), Start = static_cast<uint32_t>(Rng() & 0x7F),
               End = static_cast<uint32_t>(Rng() & 0x7F);

    std::vector<uint8_t> Expected(32 * MaxCount + 32, 0xEE), Got(32 * MaxCount + 32, 0xEE);
    const uint8_t* Inputs = Data.data() + Alignment;
    Blake3ManyPortable(Inputs, Count, BlockCount, Key, Counter, Increment, Flags, Start, End,
                       Expected.data());
    Kernel(Inputs, Count, BlockCount, Key, Counter, Increment, Flags, Start, End, Got.data());
    ASSERT_EQ(Got, Expected) << "round " << Round << ", count " << Count << ", blocks " << BlockCount;
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, Blake3KernelTest,
                         ::testing::Values(TBlake3Kernel{"portable",
                                                         [] { return TBlake3ManyFn{Blake3ManyPortable}; }},
                                           TBlake3Kernel{"Sse41", [] { return Blake3Sse41Kernel(); }},
                                           TBlake3Kernel{"Avx2", [] { return Blake3Avx2Kernel(); }},
                                           TBlake3Kernel{"Avx512", [] { return Blake3Avx512Kernel(); }}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
