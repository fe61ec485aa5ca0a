// BLAKE3 through the feeding protocol: the authors' published vectors and
// the worked examples of the C2SP BLAKE3 text, fed whole, split and block by block;
// every length 0..1100 and longer trees in random chunkings against a
// one-shot tree built straight from the definition.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Blake3Reference.h"
#include "HashTestSupport.h"
#include "blake3.h"
#include "blake3_compress.h"
#include "byte_order.h"
#include "hash_error.h"

namespace {

struct TBlake3Vector {
  size_t Length;     // input: byte I is I % 251
  const char* Hash;  // the first 32 bytes of the extended output
};

// The BLAKE3 authors' test vectors (BLAKE3-team/BLAKE3,
// test_vectors/test_vectors.json, "hash" field, first 32 bytes): the
// lengths that end on, just before and just after chunk and subtree edges.
const std::vector<TBlake3Vector>& AuthorsVectors() {
  static const std::vector<TBlake3Vector> Table = {
      {0, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"},
      {1, "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213"},
      {1023, "10108970eeda3eb932baac1428c7a2163b0e924c9a9e25b35bba72b28f70bd11"},
      {1024, "42214739f095a406f3fc83deb889744ac00df831c10daa55189b5d121c855af7"},
      {1025, "d00278ae47eb27b34faecf67b4fe263f82d5412916c1ffd97c8cb7fb814b8444"},
      {2048, "e776b6028c7cd22a4d0ba182a8bf62205d2ef576467e838ed6f2529b85fba24a"},
      {2049, "5f4d72f40d7a5f82b15ca2b2e44b1de3c2ef86c426c95c1af0b6879522563030"},
      {3072, "b98cb0ff3623be03326b373de6b9095218513e64f1ee2edd2525c7ad1e5cffd2"},
      {3073, "7124b49501012f81cc7f11ca069ec9226cecb8a2c850cfe644e327d22d3e1cd3"},
      {4096, "015094013f57a5277b59d8475c0501042c0b642e531b0a1c8f58d2163229e969"},
      {4097, "9b4052b38f1c5fc8b1f9ff7ac7b27cd242487b3d890d15c96a1c25b8aa0fb995"},
      {5120, "9cadc15fed8b5d854562b26a9536d9707cadeda9b143978f319ab34230535833"},
      {5121, "628bd2cb2004694adaab7bbd778a25df25c47b9d4155a55f8fbd79f2fe154cff"},
      {6144, "3e2e5b74e048f3add6d21faab3f83aa44d3b2278afb83b80b3c35164ebeca205"},
      {6145, "f1323a8631446cc50536a9f705ee5cb619424d46887f3c376c695b70e0f0507f"},
      {7168, "61da957ec2499a95d6b8023e2b0e604ec7f6b50e80a9678b89d2628e99ada77a"},
      {7169, "a003fc7a51754a9b3c7fae0367ab3d782dccf28855a03d435f8cfe74605e7817"},
      {8192, "aae792484c8efe4f19e2ca7d371d8c467ffb10748d8a5a1ae579948f718a2a63"},
      {8193, "bab6c09cb8ce8cf459261398d2e7aef35700bf488116ceb94a36d0f5f1b7bc3b"},
      {16384, "f875d6646de28985646f34ee13be9a576fd515f76b5b0a26bb324735041ddde4"},
      {31744, "62b6960e1a44bcc1eb1a611a8d6235b6b4b78f32e7abc4fb4c6cdcce94895c47"},
      {102400, "bc3e3d41a1146b069abffad3c0d44860cf664390afce4d9661f7902e7943e085"},
  };
  return Table;
}

std::string VectorInput(size_t Length) {
  std::string Input(Length, '\0');
  for (size_t I = 0; I < Length; ++I) Input[I] = static_cast<char>(I % 251);
  return Input;
}

// Feeds Message: the non-last buffers of the given sizes (whole blocks), then
// the rest as the last buffer.
std::string Blake3Fed(const std::string& Message, const std::vector<size_t>& NonLastSizes = {}) {
  TBLAKE3Hash Hash;
  std::vector<uint8_t> Digest(32);
  Hash.StartDigest(Digest.data(), std::string());
  size_t At = 0;
  for (size_t Size : NonLastSizes) {
    Hash.FeedBuffer(Bytes(Message) + At, static_cast<int32_t>(Size), false);
    At += Size;
  }
  Hash.FeedBuffer(Bytes(Message) + At, static_cast<int32_t>(Message.size() - At), true);
  EXPECT_EQ(Hash.BytesFed(), static_cast<int64_t>(Message.size()));
  return Hex(Digest.data(), Digest.size());
}

class Blake3VectorTest : public testing::TestWithParam<TBlake3Vector> {};

TEST_P(Blake3VectorTest, OneLastBuffer) {
  EXPECT_EQ(Blake3Fed(VectorInput(GetParam().Length)), GetParam().Hash);
}

TEST_P(Blake3VectorTest, SplitAtManyOffsets) {
  const std::string Input = VectorInput(GetParam().Length);
  const size_t Blocks = Input.size() / 64;
  const size_t Step = Blocks > 80 ? Blocks / 79 : 1;
  for (size_t Split = 1; Split <= Blocks; Split += Step)
    ASSERT_EQ(Blake3Fed(Input, {64 * Split}), GetParam().Hash) << "split after " << 64 * Split;
  // The whole message as non-last buffers and an empty last buffer.
  EXPECT_EQ(Blake3Fed(Input, {64 * Blocks}), GetParam().Hash);
}

// The finest feeding the protocol allows: one 64-byte block per buffer, with
// the last block either in the last buffer or followed by an empty one.
TEST_P(Blake3VectorTest, BlockByBlock) {
  const std::string Input = VectorInput(GetParam().Length);
  const size_t Blocks = Input.size() / 64;
  EXPECT_EQ(Blake3Fed(Input, std::vector<size_t>(Blocks, 64)), GetParam().Hash);
  if (Blocks > 0 && Input.size() % 64 == 0) {
    EXPECT_EQ(Blake3Fed(Input, std::vector<size_t>(Blocks - 1, 64)), GetParam().Hash);
  }
}

std::string LengthName(const testing::TestParamInfo<TBlake3Vector>& Info) {
  return "length" + std::to_string(Info.param.Length);
}

INSTANTIATE_TEST_SUITE_P(Authors, Blake3VectorTest, testing::ValuesIn(AuthorsVectors()), LengthName);

// The two worked examples of the C2SP BLAKE3 text (c2sp.org/BLAKE3,
// appendix): "IETF", one block; 1024 bytes 0xaa then 1024 bytes 0xbb, two
// chunks under one root parent.
TEST(Blake3WorkedExamples, IetfAndTwoChunks) {
  EXPECT_EQ(Blake3Fed("IETF"), "83a2de1ee6f4e6ab686889248f4ec0cf4cc5709446a682ffd1cbb4d6165181e2");
  const std::string TwoChunks = std::string(1024, '\xaa') + std::string(1024, '\xbb');
  EXPECT_EQ(Blake3Fed(TwoChunks), "e79d2838915accd3b21bb0ba76b5edf8dc08d3d78d0db65b713f0f37ec58c346");
  EXPECT_EQ(Blake3Fed(TwoChunks, {1024, 1024}),
            "e79d2838915accd3b21bb0ba76b5edf8dc08d3d78d0db65b713f0f37ec58c346");
}

std::string OneShot(const std::string& Message) { return blake3_reference::Digest(Message); }

std::string RandomMessage(std::mt19937& Rng, size_t Length) {
  std::string Message(Length, '\0');
  for (auto& C : Message) C = static_cast<char>(Rng() & 0xFF);
  return Message;
}

// Non-last buffers of random whole-block sizes, empty ones included; with
// Large, up to 40 chunks each, so subtrees of every size come by.
std::vector<size_t> RandomChunking(std::mt19937& Rng, size_t Length, bool Large) {
  std::vector<size_t> Sizes;
  size_t Left = Length / 64;
  while (Left > 0 && Rng() % 8 != 0) {
    const size_t Cap = Large ? std::min<size_t>(Left, 640) : Left;
    const size_t Blocks = Rng() % (Cap + 1);
    Sizes.push_back(64 * Blocks);
    Left -= Blocks;
  }
  return Sizes;
}

TEST(Blake3Differential, OneShotMatchesTheAuthorsVectors) {
  for (const auto& V : AuthorsVectors()) EXPECT_EQ(OneShot(VectorInput(V.Length)), V.Hash) << V.Length;
}

TEST(Blake3Differential, EveryLengthWholeAndChunked) {
  std::mt19937 Rng(20261213u);
  for (size_t Length = 0; Length <= 1100; ++Length) {
    const std::string Message = RandomMessage(Rng, Length);
    const std::string Expected = OneShot(Message);
    ASSERT_EQ(Blake3Fed(Message), Expected) << Length << " bytes, one buffer";
    for (int Round = 0; Round < 4; ++Round) {
      const auto Sizes = RandomChunking(Rng, Length, false);
      ASSERT_EQ(Blake3Fed(Message, Sizes), Expected) << Length << " bytes, round " << Round;
    }
  }
}

TEST(Blake3Differential, LongTreesInRandomChunkings) {
  std::mt19937 Rng(7);
  for (int Round = 0; Round < 120; ++Round) {
    const size_t Length = Round < 60 ? Rng() % (70 * 1024) : 1024 * (Rng() % 300) + 64 * (Rng() % 3);
    const std::string Message = RandomMessage(Rng, Length);
    const std::string Expected = OneShot(Message);
    ASSERT_EQ(Blake3Fed(Message), Expected) << Length << " bytes, one buffer";
    ASSERT_EQ(Blake3Fed(Message, RandomChunking(Rng, Length, true)), Expected) << Length << " bytes";
    ASSERT_EQ(Blake3Fed(Message, std::vector<size_t>(Length / 16384, 16384)), Expected)
        << Length << " bytes in 16 KiB buffers";
  }
}

// Whole subtrees hashed apart (as two threads hash one file) and taken in
// their place, then the rest fed as the last buffer: the digest of the whole
// message, for subtrees of every size and ends inside, at and after them.
TEST(Blake3Subtrees, HalvesTakenInPlaceMakeTheWholeDigest) {
  std::mt19937 Rng(24);
  for (const size_t ChunkCount : {size_t{2}, size_t{4}, size_t{64}, size_t{128}, size_t{1024}}) {
    const size_t Slot = 1024 * ChunkCount;
    for (const size_t Length :
         {size_t{0}, Slot - 1, Slot, Slot + 1, 2 * Slot, 3 * Slot + 1024, 5 * Slot + 777}) {
      SCOPED_TRACE(testing::Message() << ChunkCount << " chunks a subtree, " << Length << " bytes");
      const std::string Message = RandomMessage(Rng, Length);
      TBLAKE3Hash Hash;
      uint8_t Digest[32];
      Hash.StartDigest(Digest, std::string());
      size_t At = 0;
      for (; At + Slot <= Length; At += Slot) {
        uint8_t Halves[64];
        TBLAKE3Hash::SubtreeHalves(Bytes(Message) + At, ChunkCount, At / 1024, Halves);
        Hash.FeedSubtreeHalves(Halves, ChunkCount);
      }
      Hash.FeedBuffer(Bytes(Message) + At, static_cast<int32_t>(Length - At), true);
      EXPECT_EQ(Hash.BytesFed(), static_cast<int64_t>(Length));
      EXPECT_EQ(Hex(Digest, 32), OneShot(Message));
    }
  }
}

TEST(Blake3Subtrees, HalvesGoOnlyWhereWholeSubtreesEnd) {
  const std::string Message = VectorInput(8 * 1024);
  uint8_t Halves[64];
  EXPECT_THROW(TBLAKE3Hash::SubtreeHalves(Bytes(Message), 3, 0, Halves), EHashError);
  EXPECT_THROW(TBLAKE3Hash::SubtreeHalves(Bytes(Message), 1, 0, Halves), EHashError);
  TBLAKE3Hash::SubtreeHalves(Bytes(Message), 4, 0, Halves);
  TBLAKE3Hash Hash;
  uint8_t Digest[32];
  EXPECT_THROW(Hash.FeedSubtreeHalves(Halves, 4), EHashError);  // before StartDigest
  Hash.StartDigest(Digest, std::string());
  Hash.FeedBuffer(Bytes(Message), 2048, false);  // half a subtree of 4 chunks
  EXPECT_THROW(Hash.FeedSubtreeHalves(Halves, 4), EHashError);
  Hash.StartDigest(Digest, std::string());
  Hash.FeedBuffer(Bytes(Message), 64, false);  // inside a chunk
  EXPECT_THROW(Hash.FeedSubtreeHalves(Halves, 2), EHashError);
  Hash.StartDigest(Digest, std::string());
  Hash.FeedBuffer(Bytes(Message), 0, true);
  EXPECT_THROW(Hash.FeedSubtreeHalves(Halves, 4), EHashError);  // after the last buffer
}

// A new digest after StartDigest starts from nothing, whatever was fed before.
TEST(Blake3Protocol, RestartForgetsEarlierBytes) {
  TBLAKE3Hash Hash;
  uint8_t Digest[32];
  Hash.StartDigest(Digest, std::string());
  const std::string Noise = VectorInput(3000);
  Hash.FeedBuffer(Bytes(Noise), 2048 + 64, false);
  Hash.StartDigest(Digest, std::string());
  Hash.FeedBuffer(nullptr, 0, true);
  EXPECT_EQ(Hex(Digest, 32), AuthorsVectors()[0].Hash);
  EXPECT_EQ(Hash.GetDigestSize(), 32);
}

}  // namespace
