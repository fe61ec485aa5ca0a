// Known-answer vectors of every hash type, each also fed split at every
// 64-byte boundary the protocol allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HashTestSupport.h"
#include "byte_order.h"

namespace {

struct TKnownAnswer {
  const char* Source;
  int Type;
  std::string Message;
  const char* Digest;
};

std::string Repeat(const std::string& Part, size_t Times) {
  std::string Out;
  for (size_t I = 0; I < Times; ++I) Out += Part;
  return Out;
}

// The two-block message of FIPS 180-2 C.2: 112 bytes, 896 bits.
const std::string Message896 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmno"
    "ijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

const std::vector<TKnownAnswer>& KnownAnswers() {
  static const std::vector<TKnownAnswer> Table = {
      // RFC 1321, appendix A.5 (the whole test suite).
      {"RFC 1321 A.5", 1, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {"RFC 1321 A.5", 1, "a", "0cc175b9c0f1b6a831c399e269772661"},
      {"RFC 1321 A.5", 1, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"RFC 1321 A.5", 1, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"RFC 1321 A.5", 1, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"RFC 1321 A.5", 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"RFC 1321 A.5", 1, Repeat("1234567890", 8), "57edf4a22be3c955ac49da2e2107b67a"},
      {"MD5 check value", 1, "123456789", "25f9e794323b453885f5181f1b624d0b"},
      // FIPS 180-1, appendices A, B and C; the empty message is the common
      // published value.
      {"SHA-1 empty message", 2, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"FIPS 180-1 A", 2, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"FIPS 180-1 B", 2, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"FIPS 180-1 C", 2, std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      // CRC-32 (IEEE 802.3): cbf43926 is the catalogued check value of
      // "123456789"; the others are the usual published values.
      {"CRC-32", 3, "", "00000000"},
      {"CRC-32", 3, "a", "e8b7be43"},
      {"CRC-32", 3, "abc", "352441c2"},
      {"CRC-32 check value", 3, "123456789", "cbf43926"},
      // System V ELF hash, value shown least significant byte first.
      {"ELF hash", 4, "", "00000000"},
      {"ELF hash", 4, "a", "61000000"},
      {"ELF hash", 4, "abc", "83670000"},
      {"ELF hash", 4, "123456789", "e9ae7806"},
      {"ELF hash", 4, "abcdefghijklmnopqrstuvwxyz", "0ae0d108"},
      // SHA-256: FIPS 180-2 appendix B (B.1 one block, B.2 two blocks, B.3 a
      // million "a"), the same messages as NIST's FIPS 180-4 example values;
      // the empty message and the 896-bit message of appendix C.2 are the
      // common published values.
      {"SHA-256 empty message", 5, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"FIPS 180-2 B.1", 5, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"FIPS 180-2 B.2", 5, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"FIPS 180-2 B.3", 5, std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {"SHA-256 of the 896-bit message", 5, Message896,
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      // SHA-512: FIPS 180-2 appendix C (C.1 one block, C.2 two blocks, C.3 a
      // million "a"), again NIST's FIPS 180-4 example messages; the empty
      // message and the 448-bit message are the common published values.
      {"SHA-512 empty message", 6, "",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
       "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
      {"FIPS 180-2 C.1", 6, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {"FIPS 180-2 C.2", 6, Message896,
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
       "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
      {"FIPS 180-2 C.3", 6, std::string(1000000, 'a'),
       "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
       "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
      {"SHA-512 of the 448-bit message", 6, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c335"
       "96fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445"},
      // SHA-224 and SHA-384: NIST's FIPS 180-4 example values (one block
      // "abc", two blocks, a million "a"); the empty message is the common
      // published value.
      {"SHA-224 empty message", 7, "", "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f"},
      {"FIPS 180-4 example SHA-224 one block", 7, "abc",
       "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
      {"FIPS 180-4 example SHA-224 two blocks", 7, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"},
      {"FIPS 180-4 example SHA-224 million a", 7, std::string(1000000, 'a'),
       "20794655980c91d8bbb4c1ea97618a4bf03f42581948b2ee4ee7ad67"},
      {"SHA-384 empty message", 8, "",
       "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
      {"FIPS 180-4 example SHA-384 one block", 8, "abc",
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {"FIPS 180-4 example SHA-384 two blocks", 8, Message896,
       "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
      {"FIPS 180-4 example SHA-384 million a", 8, std::string(1000000, 'a'),
       "9d0e1809716474cb086e834e310a4a1ced149e9c00f248527972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985"},
      // SHA-3: NIST's FIPS 202 example values (the empty message, "abc",
      // the 448-bit and 896-bit messages and a million "a").
      {"FIPS 202 example SHA3-256 empty", 9, "",
       "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a"},
      {"FIPS 202 example SHA3-256 abc", 9, "abc",
       "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
      {"FIPS 202 example SHA3-256 448 bits", 9, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "41c0dba2a9d6240849100376a8235e2c82e1b9998a999e21db32dd97496d3376"},
      {"FIPS 202 example SHA3-256 896 bits", 9, Message896,
       "916f6061fe879741ca6469b43971dfdb28b1a32dc36cb3254e812be27aad1d18"},
      {"FIPS 202 example SHA3-256 million a", 9, std::string(1000000, 'a'),
       "5c8875ae474a3634ba4fd55ec85bffd661f32aca75c6d699d0cdcb6c115891c1"},
      {"FIPS 202 example SHA3-512 empty", 10, "",
       "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a6"
       "15b2123af1f5f94c11e3e9402c3ac558f500199d95b6d3e301758586281dcd26"},
      {"FIPS 202 example SHA3-512 abc", 10, "abc",
       "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e"
       "10e116e9192af3c91a7ec57647e3934057340b4cf408d5a56592f8274eec53f0"},
      {"FIPS 202 example SHA3-512 896 bits", 10, Message896,
       "afebb2ef542e6579c50cad06d2e578f9f8dd6881d7dc824d26360feebf18a4fa"
       "73e3261122948efcfd492e74e82e2189ed0fb440d187f382270cb455f21dd185"},
      {"FIPS 202 example SHA3-512 million a", 10, std::string(1000000, 'a'),
       "3c3a876da14034ab60627c077bb98f7e120a2a5370212dffb3385a18d4f38859"
       "ed311d0a9d5141ce9cc5c66ee689b266a8aa18ace8282a0e0db596c90b0a7b87"},
      // BLAKE2b-512: RFC 7693 appendix A ("abc"); the empty message is the
      // common published value.
      {"BLAKE2b-512 empty message", 11, "",
       "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419"
       "d25e1031afee585313896444934eb04b903a685b1448b755d56f701afe9be2ce"},
      {"RFC 7693 appendix A", 11, "abc",
       "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
       "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923"},
      // xxHash, seed 0, canonical (big-endian) text: the empty-input values
      // its authors publish; the others as xxhsum 0.8.1 prints them (-H1,
      // -H3, -H2).
      {"xxHash XXH64 empty input", 13, "", "ef46db3751d8e999"},
      {"xxhsum -H1", 13, "abc", "44bc2cf5ad770999"},
      {"xxhsum -H1", 13, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "f06103773e8585df"},
      {"xxhsum -H1", 13, std::string(1000000, 'a'), "dc483aaa9b4fdc40"},
      {"xxHash XXH3 empty input", 14, "", "2d06800538d394c2"},
      {"xxhsum -H3", 14, "abc", "78af5f94892f3950"},
      {"xxhsum -H3", 14, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "5bbcbbabcdcc3d3f"},
      {"xxhsum -H3", 14, std::string(1000000, 'a'), "b1fd6fae5285c4eb"},
      {"xxHash XXH128 empty input", 15, "", "99aa06d3014798d86001c324468d497f"},
      {"xxhsum -H2", 15, "abc", "06b05ab6733a618578af5f94892f3950"},
      {"xxhsum -H2", 15, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "3d62d22a5169b016c0d894fd4828a1a7"},
      {"xxhsum -H2", 15, std::string(1000000, 'a'), "a545df8e384a9579b1fd6fae5285c4eb"},
  };
  return Table;
}

class KnownAnswerTest : public testing::TestWithParam<TKnownAnswer> {};

TEST_P(KnownAnswerTest, OneLastBuffer) {
  const auto& V = GetParam();
  EXPECT_EQ(DigestTextFedAs(V.Type, V.Message), V.Digest) << V.Source;
  EXPECT_EQ(HashText(V.Message, V.Type), V.Digest) << V.Source;
}

TEST_P(KnownAnswerTest, SplitAtEveryBlockBoundary) {
  const auto& V = GetParam();
  // Long messages are split at a sample of offsets to keep the test quick.
  const size_t Blocks = V.Message.size() / 64;
  const size_t Step = Blocks > 64 ? Blocks / 61 : 1;
  for (size_t Split = 1; Split <= Blocks; Split += Step) {
    EXPECT_EQ(DigestTextFedAs(V.Type, V.Message, {64 * Split}), V.Digest)
        << V.Source << ", split after " << 64 * Split << " bytes";
  }
  // Block by block, ending with a full block marked last when it fits.
  if (Blocks > 0 && Blocks <= 64) {
    std::vector<size_t> Sizes(Blocks - (V.Message.size() % 64 == 0 ? 1 : 0), 64);
    EXPECT_EQ(DigestTextFedAs(V.Type, V.Message, Sizes), V.Digest) << V.Source;
  }
}

std::string VectorName(const testing::TestParamInfo<TKnownAnswer>& Info) {
  return TypeName(Info.param.Type) + "_" + std::to_string(Info.index);
}

INSTANTIATE_TEST_SUITE_P(Published, KnownAnswerTest, testing::ValuesIn(KnownAnswers()), VectorName);

// The checksum updates take any length, so they can go one byte at a time.
TEST(KnownAnswerBytewise, ChecksumsOneByteAtATime) {
  for (const auto& V : KnownAnswers()) {
    if (V.Type != 3 && V.Type != 4) continue;
    uint32_t Value = V.Type == 3 ? 0xFFFFFFFF : 0;
    for (char C : V.Message) {
      const auto Byte = static_cast<uint8_t>(C);
      Value = V.Type == 3 ? Crc32Update(Value, &Byte, 1) : ElfUpdate(Value, &Byte, 1);
    }
    uint8_t Digest[4];
    StoreLe32(Digest, Value);
    if (V.Type == 3) Crc32DisplayOrder(Digest, 4);
    EXPECT_EQ(DigestToText(Digest, 4), V.Digest) << V.Source << " '" << V.Message << "'";
  }
}

// What the register holds before display, and the table it is made from.
TEST(Crc32Raw, RegisterBytesAndTableEntries) {
  auto Hash = CreateHashByType(3);
  uint8_t Digest[4];
  Hash->StartDigest(Digest, std::string());
  Hash->FeedBuffer(Bytes("123456789"), 9, true);
  const uint8_t Raw[4] = {0xD9, 0xC6, 0x0B, 0x34};
  EXPECT_EQ(Hex(Digest, 4), Hex(Raw, 4));
  EXPECT_EQ(DigestResultText(*Hash, Digest), "cbf43926");

  EXPECT_EQ(Crc32Table[0], 0x00000000u);
  EXPECT_EQ(Crc32Table[1], 0x77073096u);
  EXPECT_EQ(Crc32Table[128], 0xEDB88320u);  // the reflected polynomial itself
  EXPECT_EQ(Crc32Table[255], 0x2D02EF8Du);
}

TEST(Crc32Raw, EmptyInputLeavesTheRegister) {
  EXPECT_EQ(Crc32Update(0x12345678, nullptr, 0), 0x12345678u);
  EXPECT_EQ(Crc32Update(0x12345678, Bytes("x"), -1), 0x12345678u);
  EXPECT_EQ(ElfUpdate(0x0abcdef1, nullptr, 0), 0x0abcdef1u);
  EXPECT_EQ(ElfUpdate(0x0abcdef1, Bytes("x"), -5), 0x0abcdef1u);
}

// Bytes 0x80..0xFF enter as 128..255, never sign-extended.
TEST(ElfHash, HighBytesAreUnsigned) {
  const struct {
    std::string Message;
    uint32_t Value;
  } Cases[] = {
      {"\x80", 0x00000080},
      {"\xff", 0x000000FF},
      {"\xff\xff", 0x000010EF},  // 0xFF0 + 0xFF
      {std::string(8, '\x80'), 0x08888000},
      {std::string(8, '\xff'), 0x000010EF},  // the top bits folded back in
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(ElfUpdate(0, Bytes(C.Message), static_cast<int32_t>(C.Message.size())), C.Value);
    EXPECT_EQ(ElfReference(Bytes(C.Message), C.Message.size()), C.Value);
  }
}

}  // namespace
