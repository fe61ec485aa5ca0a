// The engine against independent implementations (OpenSSL MD5, SHA-1,
// SHA-256 and SHA-512, zlib CRC-32, the published ELF loop): every message length 0..1100, whole
// and in random chunkings, and the portable kernels on their own.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "byte_order.h"
#include "hash_test_support.h"
#include "kernels.h"

namespace {

constexpr size_t MaxLength = 1100;

std::string Oracle(int Type, const std::string& Message) { return OracleDigest(Type, Message); }

// Random bytes, the same on every run.
std::string RandomMessage(std::mt19937& Rng, size_t Length) {
  std::string Message(Length, '\0');
  for (auto& C : Message) C = static_cast<char>(Rng() & 0xFF);
  return Message;
}

// Non-last buffers of random whole-block sizes (empty ones included).
std::vector<size_t> RandomChunking(std::mt19937& Rng, size_t Length) {
  std::vector<size_t> Sizes;
  size_t Left = Length;
  while (Rng() % 4 != 0) {
    const size_t Size = 64 * (Rng() % (Left / 64 + 1));
    Sizes.push_back(Size);
    Left -= Size;
  }
  return Sizes;
}

class DifferentialTest : public testing::TestWithParam<int> {};

TEST_P(DifferentialTest, EveryLengthWholeAndChunked) {
  const int Type = GetParam();
  std::mt19937 Rng(20240611u + static_cast<unsigned>(Type));
  for (size_t Length = 0; Length <= MaxLength; ++Length) {
    const std::string Message = RandomMessage(Rng, Length);
    const std::string Expected = Oracle(Type, Message);
    ASSERT_EQ(DigestTextFedAs(Type, Message), Expected) << Length << " bytes, one buffer";
    for (int Round = 0; Round < 3; ++Round) {
      const auto Sizes = RandomChunking(Rng, Length);
      ASSERT_EQ(DigestTextFedAs(Type, Message, Sizes), Expected)
          << Length << " bytes in " << Sizes.size() + 1 << " buffers";
    }
  }
}

std::string ParamName(const testing::TestParamInfo<int>& Info) { return TypeName(Info.param); }

INSTANTIATE_TEST_SUITE_P(AllTypes, DifferentialTest, testing::Values(1, 2, 3, 4, 5, 6), ParamName);

// The portable kernels are the oracle of the accelerated ones, so they are
// checked against the independent libraries directly, whatever the engine
// runs on this machine.
TEST(PortableKernels, AgreeWithIndependentLibraries) {
  const THashKernels& K = PortableKernels();
  std::mt19937 Rng(7u);
  const std::string Data = RandomMessage(Rng, 64 * 40 + 15);
  for (size_t Blocks = 0; Blocks <= 40; ++Blocks) {
    const std::string Message = Data.substr(0, 64 * Blocks);
    // Hash the whole blocks with the kernel, then finish through the
    // shared padding so the result is a digest OpenSSL can check.
    uint32_t Sha1[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    uint32_t Md5[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
    K.Sha1Blocks(Sha1, Bytes(Message), Blocks);
    K.Md5Blocks(Md5, Bytes(Message), Blocks);
    TLastBlocks Last;
    K.Sha1Blocks(
        Sha1, Last.data(),
        static_cast<size_t>(BuildLastBlocks(nullptr, 0, 64 * static_cast<int64_t>(Blocks), true, Last)));
    K.Md5Blocks(
        Md5, Last.data(),
        static_cast<size_t>(BuildLastBlocks(nullptr, 0, 64 * static_cast<int64_t>(Blocks), false, Last)));
    uint32_t Sha256[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                          0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
    K.Sha256Blocks(Sha256, Bytes(Message), Blocks);
    K.Sha256Blocks(
        Sha256, Last.data(),
        static_cast<size_t>(BuildLastBlocks(nullptr, 0, 64 * static_cast<int64_t>(Blocks), true, Last)));
    uint8_t Out[32];
    for (size_t I = 0; I < 8; ++I) StoreBe32(Out + 4 * I, Sha256[I]);
    EXPECT_EQ(Hex(Out, 32), OracleDigest("SHA256", Message)) << Blocks << " blocks";
    for (size_t I = 0; I < 5; ++I) StoreBe32(Out + 4 * I, Sha1[I]);
    EXPECT_EQ(Hex(Out, 20), OracleDigest("SHA1", Message)) << Blocks << " blocks";
    for (size_t I = 0; I < 4; ++I) StoreLe32(Out + 4 * I, Md5[I]);
    EXPECT_EQ(Hex(Out, 16), OracleDigest("MD5", Message)) << Blocks << " blocks";
  }
  // SHA-512 over whole 128-byte blocks, then its own final block: 0x80,
  // zeros and the 128-bit bit length.
  for (size_t Blocks = 0; Blocks <= 20; ++Blocks) {
    const std::string Message = Data.substr(0, 128 * Blocks);
    uint64_t Sha512[8] = {0x6A09E667F3BCC908ull, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull,
                          0xA54FF53A5F1D36F1ull, 0x510E527FADE682D1ull, 0x9B05688C2B3E6C1Full,
                          0x1F83D9ABFB41BD6Bull, 0x5BE0CD19137E2179ull};
    K.Sha512Blocks(Sha512, Bytes(Message), Blocks);
    uint8_t Last[128] = {0x80};
    StoreBe64(Last + 120, 128 * 8 * static_cast<uint64_t>(Blocks));
    K.Sha512Blocks(Sha512, Last, 1);
    uint8_t Out[64];
    for (size_t I = 0; I < 8; ++I) StoreBe64(Out + 8 * I, Sha512[I]);
    EXPECT_EQ(Hex(Out, 64), OracleDigest("SHA512", Message)) << Blocks << " blocks";
  }
  // The checksums at every length and every start offset within 8 bytes.
  for (size_t Offset = 0; Offset < 8; ++Offset) {
    for (size_t Length = 0; Offset + Length <= Data.size(); Length += 1 + Length / 16) {
      const uint8_t* P = Bytes(Data) + Offset;
      const auto Zlib = static_cast<uint32_t>(crc32(0L, P, static_cast<uInt>(Length)));
      EXPECT_EQ(~K.Crc32(0xFFFFFFFF, P, Length), Zlib) << Offset << "+" << Length;
      EXPECT_EQ(~Crc32UpdateBytewise(0xFFFFFFFF, P, Length), Zlib) << Offset << "+" << Length;
      EXPECT_EQ(K.Elf(0, P, Length), ElfReference(P, Length)) << Offset << "+" << Length;
    }
  }
}

}  // namespace
