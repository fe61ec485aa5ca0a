// A stream longer than 4 GiB, fed as the file worker feeds a file (16384-byte
// chunks, the last one shorter), gives OpenSSL's MD5, SHA-1, SHA-256 and
// SHA-512: the byte count carries past 32 bits and the bit length fills more
// than 32. BLAKE3's tree over the same stream, built from its definition,
// checks its chunk counter and its stack of subtrees that deep. Label "slow".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blake3.h"
#include "blake3_reference.h"
#include "byte_order.h"
#include "hash_test_support.h"

namespace {

constexpr size_t ChunkSize = 16384;
constexpr size_t FullChunks = (size_t{1} << 32) / ChunkSize + 3;  // 4 GiB + 48 KiB
constexpr size_t LastSize = 1000;

class LongStreamTest : public testing::TestWithParam<int> {};

TEST_P(LongStreamTest, MoreThan4GiBMatchesOpenSsl) {
  const int Type = GetParam();
  auto Hash = CreateHashByType(Type);
  std::vector<uint8_t> Digest(static_cast<size_t>(Hash->GetDigestSize()));
  Hash->StartDigest(Digest.data(), std::string());
  TOpenSslDigest Oracle(OpenSslMd(Type));

  std::vector<uint8_t> Chunk(ChunkSize);
  for (size_t I = 0; I < ChunkSize; ++I) Chunk[I] = static_cast<uint8_t>(I * 251 + 3);
  for (size_t N = 0; N < FullChunks; ++N) {
    StoreLe64(Chunk.data(), N);  // no two chunks alike
    Hash->FeedBuffer(Chunk.data(), static_cast<int32_t>(ChunkSize), false);
    Oracle.Update(Chunk.data(), ChunkSize);
  }
  Hash->FeedBuffer(Chunk.data(), static_cast<int32_t>(LastSize), true);
  Oracle.Update(Chunk.data(), LastSize);

  EXPECT_EQ(Hash->BytesFed(), static_cast<int64_t>(FullChunks * ChunkSize + LastSize));
  EXPECT_GT(Hash->BytesFed(), int64_t{1} << 32);
  EXPECT_EQ(DigestResultText(*Hash, Digest.data()), Oracle.FinalText());
}

std::string ParamName(const testing::TestParamInfo<int>& Info) { return TypeName(Info.param); }

INSTANTIATE_TEST_SUITE_P(Digests, LongStreamTest, testing::Values(1, 2, 5, 6), ParamName);

// Byte I of chunk N: the chunk number (8 bytes, least significant first)
// over the pattern I * 251 + 3.
void FillStream(uint64_t Offset, uint8_t* Out, size_t Size) {
  for (size_t I = 0; I < Size; ++I) {
    const uint64_t At = Offset + I;
    const size_t InChunk = static_cast<size_t>(At % ChunkSize);
    Out[I] = InChunk < 8 ? static_cast<uint8_t>((At / ChunkSize) >> (8 * InChunk))
                         : static_cast<uint8_t>(InChunk * 251 + 3);
  }
}

TEST(LongStreamBlake3, MoreThan4GiBMatchesTheTreeDefinition) {
  TBLAKE3Hash Hash;
  uint8_t Digest[32];
  Hash.StartDigest(Digest, std::string());
  std::vector<uint8_t> Chunk(ChunkSize);
  for (size_t N = 0; N < FullChunks; ++N) {
    FillStream(uint64_t{N} * ChunkSize, Chunk.data(), ChunkSize);
    Hash.FeedBuffer(Chunk.data(), static_cast<int32_t>(ChunkSize), false);
  }
  FillStream(uint64_t{FullChunks} * ChunkSize, Chunk.data(), LastSize);
  Hash.FeedBuffer(Chunk.data(), static_cast<int32_t>(LastSize), true);

  const uint64_t Length = uint64_t{FullChunks} * ChunkSize + LastSize;
  EXPECT_EQ(Hash.BytesFed(), static_cast<int64_t>(Length));
  EXPECT_EQ(Hex(Digest, 32), blake3_reference::Digest(FillStream, Length));
}

}  // namespace
