// The feeding protocol, its errors, the final padding, the catalogue and the
// digest text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HashTestSupport.h"

namespace {

const std::vector<int> AllTypes = EngineTypes();

TEST(CodeTypeFromName, ExactCaseSensitiveNames) {
  const struct {
    const char* Name;
    TCodeType Type;
  } Cases[] = {
      {"MD5", 1},     {"SHA1", 2},     {"CRC32", 3},     {"ELF", 4},      {"none", 0},    {"", 0},
      {"sha1", 0},    {"md5", 0},      {"Crc32", 0},     {"SHA-1", 0},    {"SHA1 ", 0},   {"elf", 0},
      {"SHA256", 5},  {"SHA512", 6},   {"sha256", 0},    {"Sha512", 0},   {"SHA-256", 0}, {"SHA384", 8},
      {"SHA224", 7},  {"SHA3-256", 9}, {"SHA3-512", 10}, {"BLAKE2b", 11}, {"XXH64", 13},  {"XXH3", 14},
      {"XXH128", 15}, {"SHA3_256", 0}, {"sha3-256", 0},  {"BLAKE2B", 0},  {"blake2b", 0}, {"BLAKE2b-512", 0},
      {"xxh3", 0},    {"XXH32", 0},    {"SHA-384", 0},   {"BLAKE3", 12},  {"blake3", 0},
  };
  for (const auto& C : Cases) EXPECT_EQ(CodeTypeFromName(C.Name), C.Type) << '"' << C.Name << '"';
}

TEST(CreateHashByType, DigestSizes) {
  const int Sizes[] = {0, 16, 20, 4, 4, 32, 64, 28, 48, 32, 64, 64, 32, 8, 8, 16};
  for (int Type : AllTypes) EXPECT_EQ(CreateHashByType(Type)->GetDigestSize(), Sizes[Type]) << Type;
  for (const auto& Entry : CodeTypeEntries()) EXPECT_EQ(Entry.DigestSize, Sizes[Entry.Type]) << Entry.Name;
  for (const auto& Entry : CodeTypeEntries())
    EXPECT_EQ(DigestSizeOf(Entry.Type), Sizes[Entry.Type]) << Entry.Name;
  EXPECT_EQ(DigestSizeOf(CodeTypeNone), 0);
}

// The lists show every type the factory makes, each once, under the name
// that finds it again.
TEST(CodeTypeEntries, NamesAndNumbersGoBothWays) {
  const std::vector<std::string> Expected = {"MD5",     "SHA1",   "CRC32",  "ELF",      "SHA256",
                                             "SHA512",  "SHA224", "SHA384", "SHA3-256", "SHA3-512",
                                             "BLAKE2b", "BLAKE3", "XXH64",  "XXH3",     "XXH128"};
  std::vector<std::string> Names;
  for (const auto& Entry : CodeTypeEntries()) {
    Names.emplace_back(Entry.Name);
    EXPECT_EQ(CodeTypeFromName(Entry.Name), Entry.Type);
    EXPECT_NO_THROW(CreateHashByType(Entry.Type)) << Entry.Name;
  }
  EXPECT_EQ(Names, Expected);
}

// Only the hashes that outrun a read are hashed where they are read.
TEST(ReadAheadPays, AllButTheFastestTypes) {
  for (int Type : AllTypes) {
    const bool Fast =
        Type == CodeTypeCRC32 || Type == CodeTypeXXH64 || Type == CodeTypeXXH3 || Type == CodeTypeXXH128;
    EXPECT_EQ(ReadAheadPays(static_cast<TCodeType>(Type)), !Fast) << Type;
  }
}

// BLAKE2b of every whole-byte length b2sum offers; the length is part of the
// hash, so a shorter digest is not a cut of the longer one.
TEST(CreateBlake2bHash, LengthsOneTo64Bytes) {
  for (int32_t Size = 1; Size <= 64; ++Size) {
    auto Hash = CreateBlake2bHash(Size);
    EXPECT_EQ(Hash->GetDigestSize(), Size);
  }
  for (int32_t Size : {0, -1, 65, 512}) {
    try {
      CreateBlake2bHash(Size);
      ADD_FAILURE() << Size << " bytes accepted";
    } catch (const EHashError& E) {
      EXPECT_EQ(E.Code(), 2);
    }
  }
  // b2sum -l 256 of "abc" (coreutils) against the first half of BLAKE2b-512.
  auto Hash = CreateBlake2bHash(32);
  std::vector<uint8_t> Digest(32);
  Hash->StartDigest(Digest.data(), std::string());
  Hash->FeedBuffer(Bytes("abc"), 3, true);
  EXPECT_EQ(Hex(Digest.data(), 32), "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319");
  EXPECT_EQ(TBLAKE2bLengthHash(64).GetDigestSize(), 64);
}

TEST(CreateHashByType, UnknownTypesRaiseTheBaseError) {
  for (int Type : {0, 16, 255, -1}) {
    try {
      CreateHashByType(Type);
      ADD_FAILURE() << "type " << Type << " was accepted";
    } catch (const EHashError&) {
      ADD_FAILURE() << "type " << Type << " raised EHashError, not the base error";
    } catch (const std::runtime_error& E) {
      EXPECT_EQ(std::string(E.what()), "Unknown hash type: " + std::to_string(Type));
    }
  }
  EXPECT_THROW(HashText("abc", 0), std::runtime_error);
}

TEST(EHashError, MessagesAndCodes) {
  const struct {
    int32_t Code;
    const char* Given;
    const char* Expected;
  } Cases[] = {
      {0, "", ""},
      {1, "", "Internal error"},
      {2, "", "Invalid hash type"},
      {4, "", "Invalid buffer size"},
      {13, "", "Invalid handle"},
      {14, "", ""},
      {20, "", ""},
      {-1, "", ""},
      {4, "Buffer must be multiple of 64 bytes", "Buffer must be multiple of 64 bytes"},
      {20, "own text", "own text"},
  };
  for (const auto& C : Cases) {
    const EHashError E(C.Code, C.Given);
    EXPECT_EQ(E.Code(), C.Code);
    EXPECT_STREQ(E.what(), C.Expected) << "code " << C.Code;
  }
  // Caught together with the factory's error.
  EXPECT_THROW(throw EHashError(4, ""), std::runtime_error);
}

TEST(DigestToText, HexDigits) {
  const uint8_t Bytes3[] = {0x00, 0xAB, 0x0F};
  EXPECT_EQ(DigestToText(Bytes3, 3), "00ab0f");
  EXPECT_EQ(DigestToText(Bytes3, 0), "");
  EXPECT_EQ(DigestToText(Bytes3, -3), "");
  std::vector<uint8_t> All(256);
  for (size_t I = 0; I < All.size(); ++I) All[I] = static_cast<uint8_t>(I);
  const std::string Text = DigestToText(All.data(), 256);
  ASSERT_EQ(Text.size(), 512u);
  EXPECT_EQ(Text.substr(2 * 0x9F, 4), "9fa0");
  EXPECT_EQ(Text.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(DigestResultText, TextLengths) {
  const size_t Lengths[] = {0, 32, 40, 8, 8, 64, 128, 56, 96, 64, 128, 128, 64, 16, 16, 32};
  for (int Type : AllTypes) EXPECT_EQ(HashText("abc", Type).size(), Lengths[Type]) << Type;
}

TEST(Crc32DisplayOrder, ReverseThenInvert) {
  uint8_t Buf[5] = {0x01, 0x02, 0x03, 0xF0, 0x55};
  ReverseBytes(Buf, 4);
  EXPECT_EQ(Hex(Buf, 5), "f003020155");
  InvertBytes(Buf, 2);
  EXPECT_EQ(Hex(Buf, 5), "0ffc020155");
  uint8_t Reg[4] = {0xD9, 0xC6, 0x0B, 0x34};
  Crc32DisplayOrder(Reg, 4);
  EXPECT_EQ(Hex(Reg, 4), "cbf43926");
  uint8_t Odd[3] = {1, 2, 3};
  ReverseBytes(Odd, 3);
  EXPECT_EQ(Hex(Odd, 3), "030201");
  ReverseBytes(Odd, 0);
  InvertBytes(Odd, 0);
  EXPECT_EQ(Hex(Odd, 3), "030201");
}

// The message of the last buffer ends at 55 (one final block) or 56 (two)
// bytes, after zero or more whole blocks, and for SHA-512's 128-byte blocks
// at 111 or 112; a multiple of 64 ends with a full buffer marked last, so
// ProcessLast sees 0 bytes.
TEST(FeedBuffer, FinalBlockBoundaries) {
  const size_t Lengths[] = {55,    56,         63,         64,          111,         112,         119,
                            120,   127,        128,        191,         192,         239,         240,
                            16384, 16384 + 55, 16384 + 56, 16384 + 111, 16384 + 112, 16384 + 127, 32768};
  for (int Type : AllTypes) {
    for (size_t Length : Lengths) {
      std::string Message(Length, '\0');
      for (size_t I = 0; I < Length; ++I) Message[I] = static_cast<char>(I * 131 + 7);
      const std::string Whole = DigestTextFedAs(Type, Message);
      // The xxHash family has no library oracle here (xxhsum checks it in
      // the differential test): its pieces must agree with the whole.
      std::string Expected = OracleDigest(Type, Message);
      if (Expected.empty()) Expected = Whole;
      EXPECT_EQ(Whole, Expected) << "type " << Type << ", " << Length << " bytes";
      // In 16384-byte chunks, the last one (possibly full) marked last.
      std::vector<size_t> Chunks((Length - 1) / 16384, 16384);
      EXPECT_EQ(DigestTextFedAs(Type, Message, Chunks), Expected) << "type " << Type << ", " << Length;
    }
  }
}

TEST(FeedBuffer, NonLastBufferNotMultipleOf64) {
  for (int Type : AllTypes) {
    auto Hash = CreateHashByType(Type);
    std::vector<uint8_t> Digest(static_cast<size_t>(Hash->GetDigestSize()));
    Hash->StartDigest(Digest.data(), std::string());
    const std::string Message(100, 'x');
    try {
      Hash->FeedBuffer(Bytes(Message), 100, false);
      ADD_FAILURE() << "type " << Type << " accepted 100 bytes";
    } catch (const EHashError& E) {
      EXPECT_EQ(E.Code(), 4);
      EXPECT_STREQ(E.what(), "Buffer must be multiple of 64 bytes");
    }
    EXPECT_EQ(Hash->BytesFed(), 100);
    // The whole block went in: the state is that after the first 64 bytes.
    auto Ref = CreateHashByType(Type);
    std::vector<uint8_t> RefDigest(Digest.size());
    Ref->StartDigest(RefDigest.data(), std::string());
    Ref->FeedBuffer(Bytes(Message), 64, false);
    EXPECT_EQ(Digest, RefDigest) << "type " << Type;
  }
}

TEST(FeedBuffer, EmptyNonLastBufferChangesNothing) {
  for (int Type : AllTypes) {
    auto Hash = CreateHashByType(Type);
    std::vector<uint8_t> Digest(static_cast<size_t>(Hash->GetDigestSize()));
    Hash->StartDigest(Digest.data(), std::string());
    const std::vector<uint8_t> Started = Digest;
    Hash->FeedBuffer(nullptr, 0, false);
    EXPECT_EQ(Digest, Started);
    EXPECT_EQ(Hash->BytesFed(), 0);
    Hash->FeedBuffer(Bytes("abc"), 3, true);
    EXPECT_EQ(DigestResultText(*Hash, Digest.data()), HashText("abc", Type));
  }
}

// Calls no caller makes are refused with EHashError, never undefined.
TEST(FeedBuffer, MisuseIsRefused) {
  const std::string Block(64, 'b');
  using TStep = std::function<void(AHash&, uint8_t*)>;
  const TStep Start = [](AHash& H, uint8_t* D) { H.StartDigest(D, std::string()); };
  const TStep FeedLast = [&](AHash& H, uint8_t*) { H.FeedBuffer(Bytes(Block), 64, true); };
  const TStep FeedOdd = [&](AHash& H, uint8_t*) {
    EXPECT_THROW(H.FeedBuffer(Bytes(Block), 10, false), EHashError);
  };
  const struct {
    const char* What;
    std::vector<TStep> Before;
    std::function<void(AHash&)> Misuse;
    int32_t Code;
  } Cases[] = {
      {"feed before StartDigest", {}, [&](AHash& H) { H.FeedBuffer(Bytes(Block), 64, false); }, 1},
      {"feed after the last buffer",
       {Start, FeedLast},
       [&](AHash& H) { H.FeedBuffer(Bytes(Block), 64, true); },
       1},
      {"negative size", {Start}, [&](AHash& H) { H.FeedBuffer(Bytes(Block), -64, false); }, 4},
      {"negative last size", {Start}, [&](AHash& H) { H.FeedBuffer(Bytes(Block), -1, true); }, 4},
      {"feed after a refused buffer",
       {Start, FeedOdd},
       [&](AHash& H) { H.FeedBuffer(Bytes(Block), 64, true); },
       1},
      {"no digest buffer", {}, [](AHash& H) { H.StartDigest(nullptr, std::string()); }, 5},
  };
  for (int Type : AllTypes) {
    for (const auto& C : Cases) {
      auto Hash = CreateHashByType(Type);
      std::vector<uint8_t> Digest(static_cast<size_t>(Hash->GetDigestSize()));
      for (const auto& Step : C.Before) Step(*Hash, Digest.data());
      const int64_t FedBefore = Hash->BytesFed();
      try {
        C.Misuse(*Hash);
        ADD_FAILURE() << C.What << " accepted, type " << Type;
      } catch (const EHashError& E) {
        EXPECT_EQ(E.Code(), C.Code) << C.What;
        EXPECT_GT(std::string(E.what()).size(), 0u) << C.What;
      }
      EXPECT_EQ(Hash->BytesFed(), FedBefore) << C.What;
    }
  }
}

TEST(FeedBuffer, StartDigestBeginsAgain) {
  for (int Type : AllTypes) {
    auto Hash = CreateHashByType(Type);
    std::vector<uint8_t> Digest(static_cast<size_t>(Hash->GetDigestSize()));
    Hash->StartDigest(Digest.data(), std::string());
    Hash->FeedBuffer(Bytes(std::string(64, 'z')), 64, true);
    Hash->StartDigest(Digest.data(), std::string());
    EXPECT_EQ(Hash->BytesFed(), 0);
    Hash->FeedBuffer(Bytes("abc"), 3, true);
    EXPECT_EQ(Hash->BytesFed(), 3);
    EXPECT_EQ(DigestResultText(*Hash, Digest.data()), HashText("abc", Type));
  }
}

// SHA-512 takes 128-byte blocks while buffers come in 64-byte multiples:
// a buffer ending inside a block leaves its half in the object, not in the
// digest buffer, and a new digest forgets it.
TEST(Sha512HalfBlock, KeptBetweenBuffersAndDroppedByStartDigest) {
  std::string Message(64 * 7 + 5, '\0');
  for (size_t I = 0; I < Message.size(); ++I) Message[I] = static_cast<char>(I * 37 + 1);
  const std::string Expected = OracleDigest("SHA512", Message);

  auto Hash = CreateHashByType(6);
  std::vector<uint8_t> Digest(64);
  Hash->StartDigest(Digest.data(), std::string());
  const std::vector<uint8_t> Initial = Digest;
  Hash->FeedBuffer(Bytes(Message), 64, false);
  EXPECT_EQ(Digest, Initial) << "half a block compresses nothing";
  Hash->FeedBuffer(Bytes(Message) + 64, 128, false);  // completes block 0, half of block 1
  const std::vector<uint8_t> AfterOneBlock = Digest;
  EXPECT_NE(AfterOneBlock, Initial);
  Hash->FeedBuffer(Bytes(Message) + 192, 64, false);  // completes block 1
  EXPECT_NE(Digest, AfterOneBlock);
  // The last buffer: block 2 whole, then a half and 5 bytes padded together.
  Hash->FeedBuffer(Bytes(Message) + 256, static_cast<int32_t>(Message.size() - 256), true);
  EXPECT_EQ(DigestResultText(*Hash, Digest.data()), Expected);

  // A digest begun again after a half block must not carry it over.
  Hash->StartDigest(Digest.data(), std::string());
  Hash->FeedBuffer(Bytes(Message), 64, false);
  Hash->StartDigest(Digest.data(), std::string());
  Hash->FeedBuffer(Bytes("abc"), 3, true);
  EXPECT_EQ(DigestResultText(*Hash, Digest.data()), HashText("abc", 6));

  // Every split of the message into 64-byte pieces, one piece at a time.
  for (size_t Pieces = 0; Pieces <= 7; ++Pieces)
    EXPECT_EQ(DigestTextFedAs(6, Message, std::vector<size_t>(Pieces, 64)), Expected) << Pieces;
}

// The length field: the bit count, 64 bits (higher bits lost), in both
// byte orders, after the 0x80 marker and zeros.
TEST(BuildLastBlocks, LayoutAndLengthField) {
  const struct {
    int32_t BufSize;
    int64_t TotalSize;
    int Blocks;
    const char* BigEndianField;
  } Cases[] = {
      {0, 0, 1, "0000000000000000"},
      {3, 3, 1, "0000000000000018"},
      {55, 55, 1, "00000000000001b8"},
      {56, 56, 2, "00000000000001c0"},
      {63, 127, 2, "00000000000003f8"},
      {7, (int64_t{1} << 32) + 7, 1, "0000000800000038"},           // above 2^32 bytes
      {0, (int64_t{1} << 61) - 1, 1, "fffffffffffffff8"},           // largest that fits
      {5, (int64_t{1} << 61) + 5, 1, "0000000000000028"},           // 2^64 bits lost
      {60, (int64_t{3} << 61) + 0x1234560, 2, "00000000091a2b00"},  // 2^62..2^64 lost
  };
  for (const auto& C : Cases) {
    const std::string Data(63, '\x5a');
    for (bool BigEndian : {true, false}) {
      TLastBlocks Blocks;
      Blocks.fill(0xEE);
      ASSERT_EQ(BuildLastBlocks(Bytes(Data), C.BufSize, C.TotalSize, BigEndian, Blocks), C.Blocks);
      const auto Size = static_cast<size_t>(C.BufSize);
      const size_t End = 64 * static_cast<size_t>(C.Blocks);
      EXPECT_EQ(Hex(Blocks.data(), Size), Hex(Bytes(Data), Size));
      EXPECT_EQ(Blocks[Size], 0x80);
      for (size_t I = Size + 1; I < End - 8; ++I) ASSERT_EQ(Blocks[I], 0) << I;
      std::string Field = Hex(Blocks.data() + End - 8, 8);
      if (!BigEndian) {
        std::string Reversed;
        for (size_t I = 16; I > 0; I -= 2) Reversed += Field.substr(I - 2, 2);
        Field = Reversed;
      }
      EXPECT_EQ(Field, C.BigEndianField) << "total " << C.TotalSize << (BigEndian ? " BE" : " LE");
    }
  }
  TLastBlocks Blocks;
  EXPECT_THROW(BuildLastBlocks(nullptr, 64, 64, true, Blocks), EHashError);
  EXPECT_THROW(BuildLastBlocks(nullptr, -1, 0, true, Blocks), EHashError);
}

}  // namespace
