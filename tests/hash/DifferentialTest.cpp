// The engine against independent implementations (OpenSSL MD5, SHA-1,
// SHA-224/256/384/512, SHA-3 and BLAKE2b-512, zlib CRC-32, the published ELF
// loop, the xxhsum and b2sum programs): every message length 0..1100, whole
// and in random chunkings, and the portable kernels on their own.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "HashTestSupport.h"
#include "TempFolder.h"
#include "byte_order.h"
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

INSTANTIATE_TEST_SUITE_P(AllTypes, DifferentialTest, testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11),
                         ParamName);

// The files of every length 0..1100 with random bytes, in one folder, so a
// program oracle reads them all in one run.
struct TLengthFiles {
  TTempFolder Folder;
  std::vector<std::string> Messages;
  std::string Names;  // the paths, space-separated, for a command line
};

std::unique_ptr<TLengthFiles> MakeLengthFiles() {
  auto Made = std::make_unique<TLengthFiles>();
  std::mt19937 Rng(20250101u);
  for (size_t Length = 0; Length <= MaxLength; ++Length) {
    Made->Messages.push_back(RandomMessage(Rng, Length));
    Made->Names += " " + Made->Folder.MakeFile("m" + std::to_string(Length), Made->Messages.back());
  }
  return Made;
}

// Runs Command and reads its lines "HEX  PATH" or "TAG (PATH) = HEX" into
// path -> hex.
std::map<std::string, std::string> DigestsPrinted(const std::string& Command) {
  std::map<std::string, std::string> Digests;
  FILE* Pipe = popen(Command.c_str(), "r");
  if (Pipe == nullptr) return Digests;
  char Line[4096];
  while (std::fgets(Line, sizeof Line, Pipe) != nullptr) {
    std::string Text(Line);
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r')) Text.pop_back();
    const size_t Open = Text.find(" (");
    const size_t Close = Text.rfind(") = ");
    if (Open != std::string::npos && Close != std::string::npos && Close > Open)
      Digests[Text.substr(Open + 2, Close - Open - 2)] = Text.substr(Close + 4);
    else if (const size_t Gap = Text.find("  "); Gap != std::string::npos)
      Digests[Text.substr(Gap + 2)] = Text.substr(0, Gap);
  }
  pclose(Pipe);
  return Digests;
}

struct TProgramCase {
  const char* What;
  std::string Command;  // the program and its options; the paths follow
  int DigestSize;
  int Type;  // the engine's type, or 0 for BLAKE2b of DigestSize bytes
};

class ProgramOracleTest : public testing::TestWithParam<TProgramCase> {
 protected:
  // The files are made once for all the programs.
  static void SetUpTestSuite() { Files_ = MakeLengthFiles(); }
  static void TearDownTestSuite() { Files_.reset(); }
  static std::unique_ptr<TLengthFiles> Files_;
};

std::unique_ptr<TLengthFiles> ProgramOracleTest::Files_;

// xxhsum and b2sum are programs of their own (xxhsum's library is the one the
// engine links, but the program's text form and the engine's are checked
// against each other), run once over all 1101 files.
TEST_P(ProgramOracleTest, EveryLengthWholeAndChunked) {
  const auto& C = GetParam();
  const TLengthFiles& Files = *Files_;
  const auto Printed = DigestsPrinted(C.Command + Files.Names);
  ASSERT_EQ(Printed.size(), Files.Messages.size()) << C.Command;
  std::mt19937 Rng(99u + static_cast<unsigned>(C.DigestSize));
  for (size_t Length = 0; Length <= MaxLength; ++Length) {
    const std::string& Message = Files.Messages[Length];
    const std::string Expected = Printed.at(Files.Folder / ("m" + std::to_string(Length)));
    for (int Round = 0; Round < 3; ++Round) {
      const auto Sizes = Round == 0 ? std::vector<size_t>{} : RandomChunking(Rng, Length);
      auto Hash = C.Type != 0 ? CreateHashByType(C.Type) : CreateBlake2bHash(C.DigestSize);
      ASSERT_EQ(Hash->GetDigestSize(), C.DigestSize);
      std::vector<uint8_t> Digest(static_cast<size_t>(C.DigestSize));
      Hash->StartDigest(Digest.data(), std::string());
      size_t At = 0;
      for (size_t Size : Sizes) {
        Hash->FeedBuffer(Bytes(Message) + At, static_cast<int32_t>(Size), false);
        At += Size;
      }
      Hash->FeedBuffer(Bytes(Message) + At, static_cast<int32_t>(Length - At), true);
      ASSERT_EQ(DigestResultText(*Hash, Digest.data()), Expected)
          << C.What << ", " << Length << " bytes in " << Sizes.size() + 1 << " buffers";
    }
  }
}

const TProgramCase ProgramCases[] = {
    {"XXH64", std::string(VORBIN_XXHSUM) + " -H1", 8, CodeTypeXXH64},
    {"XXH3", std::string(VORBIN_XXHSUM) + " -H3", 8, CodeTypeXXH3},
    {"XXH128", std::string(VORBIN_XXHSUM) + " -H2", 16, CodeTypeXXH128},
    {"BLAKE2b", std::string(VORBIN_B2SUM), 64, CodeTypeBLAKE2b},
    {"BLAKE2b_512", std::string(VORBIN_B2SUM) + " -l 512", 64, 0},
    {"BLAKE2b_8", std::string(VORBIN_B2SUM) + " -l 8", 1, 0},
    {"BLAKE2b_160", std::string(VORBIN_B2SUM) + " -l 160", 20, 0},
    {"BLAKE2b_256", std::string(VORBIN_B2SUM) + " -l 256", 32, 0},
    {"BLAKE2b_504", std::string(VORBIN_B2SUM) + " -l 504", 63, 0},
};

INSTANTIATE_TEST_SUITE_P(Programs, ProgramOracleTest, testing::ValuesIn(ProgramCases),
                         [](const testing::TestParamInfo<TProgramCase>& Info) {
                           return std::string(Info.param.What);
                         });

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
