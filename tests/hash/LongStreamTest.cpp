// A stream longer than 4 GiB, fed as the file worker feeds a file (16384-byte
// chunks, the last one shorter), gives what OpenSSL gives (MD5, the SHA-2
// and SHA-3 families, BLAKE2b-512) and what xxhsum prints (the xxHash
// family, fed through a pipe): the byte count carries past 32 bits and the
// bit length fills more than 32. BLAKE3's tree over the same stream, built
// from its definition, checks its chunk counter and its stack of subtrees
// that deep. Label "slow".
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Blake3Reference.h"
#include "HashTestSupport.h"
#include "TempFolder.h"
#include "blake3.h"
#include "byte_order.h"

namespace {

constexpr size_t ChunkSize = 16384;
constexpr size_t FullChunks = (size_t{1} << 32) / ChunkSize + 3;  // 4 GiB + 48 KiB
constexpr size_t LastSize = 1000;

// xxhsum reading the stream from a pipe, its line written to a file.
class TXxhsumPipe {
 public:
  TXxhsumPipe(const char* Option, const std::string& OutPath)
      : OutPath_(OutPath),
        Pipe_(popen((std::string(VORBIN_XXHSUM) + " " + Option + " - > " + OutPath).c_str(), "w"), pclose) {}
  void Update(const uint8_t* Data, size_t Size) { ASSERT_EQ(std::fwrite(Data, 1, Size, Pipe_.get()), Size); }
  // The hexadecimal digest of the line "HEX  -" or "TAG (-) = HEX".
  std::string FinalText() {
    Pipe_.reset();
    const std::string Line = ReadFileBytes(OutPath_);
    const size_t Equals = Line.find(" = ");
    const std::string Hex =
        Equals != std::string::npos ? Line.substr(Equals + 3) : Line.substr(0, Line.find(' '));
    return Hex.substr(0, Hex.find_first_of("\r\n "));
  }

 private:
  std::string OutPath_;
  std::unique_ptr<FILE, int (*)(FILE*)> Pipe_;
};

const char* XxhsumOption(int Type) {
  switch (Type) {
    case CodeTypeXXH64:
      return "-H1";
    case CodeTypeXXH3:
      return "-H3";
    case CodeTypeXXH128:
      return "-H2";
    default:
      return nullptr;
  }
}

class LongStreamTest : public testing::TestWithParam<int> {};

TEST_P(LongStreamTest, MoreThan4GiBMatchesTheOracle) {
  const int Type = GetParam();
  auto Hash = CreateHashByType(Type);
  std::vector<uint8_t> Digest(static_cast<size_t>(Hash->GetDigestSize()));
  Hash->StartDigest(Digest.data(), std::string());
  TTempFolder Folder;
  std::unique_ptr<TOpenSslDigest> Library;
  std::unique_ptr<TXxhsumPipe> Program;
  if (const char* Option = XxhsumOption(Type))
    Program = std::make_unique<TXxhsumPipe>(Option, Folder / "printed");
  else
    Library = std::make_unique<TOpenSslDigest>(OpenSslMd(Type));
  const auto Oracle = [&](const uint8_t* Data, size_t Size) {
    if (Program)
      Program->Update(Data, Size);
    else
      Library->Update(Data, Size);
  };

  std::vector<uint8_t> Chunk(ChunkSize);
  for (size_t I = 0; I < ChunkSize; ++I) Chunk[I] = static_cast<uint8_t>(I * 251 + 3);
  for (size_t N = 0; N < FullChunks; ++N) {
    StoreLe64(Chunk.data(), N);  // no two chunks alike
    Hash->FeedBuffer(Chunk.data(), static_cast<int32_t>(ChunkSize), false);
    Oracle(Chunk.data(), ChunkSize);
  }
  Hash->FeedBuffer(Chunk.data(), static_cast<int32_t>(LastSize), true);
  Oracle(Chunk.data(), LastSize);

  EXPECT_EQ(Hash->BytesFed(), static_cast<int64_t>(FullChunks * ChunkSize + LastSize));
  EXPECT_GT(Hash->BytesFed(), int64_t{1} << 32);
  EXPECT_EQ(DigestResultText(*Hash, Digest.data()), Program ? Program->FinalText() : Library->FinalText());
}

std::string ParamName(const testing::TestParamInfo<int>& Info) { return TypeName(Info.param); }

INSTANTIATE_TEST_SUITE_P(Digests, LongStreamTest, testing::Values(1, 2, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15),
                         ParamName);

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
