// Every MD5, SHA-1, SHA-256 and SHA-512 block kernel, one typed suite over
// the four: against OpenSSL (whole messages, every length 0..1100 at every
// alignment 0..15), against the portable kernel (split feeds from arbitrary
// states, zero blocks included), and zero blocks leaving the state alone. A
// kernel this CPU or this build lacks is passed over, by name.
#include "KernelTestData.h"
#include "OracleDigest.h"
#include "kernels.h"
#include "kernels_accelerated.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// What tells the four families apart: word size, state, block and length
// field, byte order, initial values, OpenSSL's name and the kernels.
struct TMd5Family {
  using TWord = uint32_t;
  using TFn = TMd5BlocksFn;
  // StateWords is the number of chaining words a kernel updates in place, BlockBytes is how many
  // input bytes one block consumes, and LengthBytes is the width of the trailing length field,
  // which Pad uses to decide when an extra block is needed.
  static constexpr size_t StateWords = 4;
  static constexpr size_t BlockBytes = 64;
  static constexpr size_t LengthBytes = 8;
  // BigEndian governs both the byte order of Pad's length field and the order in which DigestOf
  // turns state words into bytes.
  static constexpr bool BigEndian = false;  // RFC 1321
  static constexpr TWord Initial[StateWords] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
  // The same string is the algorithm name passed to OracleDigest, the typed suite's test name and
  // the prefix of each kernel's trace.
  static constexpr const char* Oracle = "MD5";
  static TFn Portable() { return Md5BlocksPortable; }
  // MD5 has only the portable kernel, so the typed tests check it alone.
  static std::vector<TKernelUnderTest<TFn>> Kernels() { return {{"portable", Portable}}; }
};

struct TSha1Family {
  using TWord = uint32_t;
  using TFn = TSha1BlocksFn;
  static constexpr size_t StateWords = 5;
  static constexpr size_t BlockBytes = 64;
  static constexpr size_t LengthBytes = 8;
  static constexpr bool BigEndian = true;  // FIPS 180-4
  static constexpr TWord Initial[StateWords] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                                0xC3D2E1F0u};
  static constexpr const char* Oracle = "SHA1";
  static TFn Portable() { return Sha1BlocksPortable; }
  static std::vector<TKernelUnderTest<TFn>> Kernels() {
    return {{"portable", Portable}, {"ShaNi", Sha1ShaNiKernel}, {"Bmi2", Sha1Bmi2Kernel}};
  }
};

struct TSha256Family {
  using TWord = uint32_t;
  using TFn = TSha256BlocksFn;
  static constexpr size_t StateWords = 8;
  static constexpr size_t BlockBytes = 64;
  static constexpr size_t LengthBytes = 8;
  static constexpr bool BigEndian = true;
  static constexpr TWord Initial[StateWords] = {0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au,
                                                0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u};
  static constexpr const char* Oracle = "SHA256";
  static TFn Portable() { return Sha256BlocksPortable; }
  static std::vector<TKernelUnderTest<TFn>> Kernels() {
    return {{"portable", Portable}, {"ShaNi", Sha256ShaNiKernel}};
  }
};

struct TSha512Family {
  using TWord = uint64_t;
  using TFn = TSha512BlocksFn;
  static constexpr size_t StateWords = 8;
  static constexpr size_t BlockBytes = 128;
  // Pad writes only the low eight length bytes, so the upper eight stay zero from its memset.
  static constexpr size_t LengthBytes = 16;  // its top 64 bits are 0 here
  static constexpr bool BigEndian = true;
  static constexpr TWord Initial[StateWords] = {
      0x6A09E667F3BCC908ull, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull, 0xA54FF53A5F1D36F1ull,
      0x510E527FADE682D1ull, 0x9B05688C2B3E6C1Full, 0x1F83D9ABFB41BD6Bull, 0x5BE0CD19137E2179ull};
  static constexpr const char* Oracle = "SHA512";
  static TFn Portable() { return Sha512BlocksPortable; }
  static std::vector<TKernelUnderTest<TFn>> Kernels() {
    return {{"portable", Portable},
            {"Bmi2", Sha512Bmi2Kernel},
            {"Avx2", Sha512Avx2Kernel},
            {"Avx512", Sha512Avx512Kernel}};
  }
};

// The padding of Message written at Out (a 0x80 byte, zeros, the bit length
// in the family's byte order at the end of the last block): the block count.
template <class F>
size_t Pad(const uint8_t* Message, size_t Length, uint8_t* Out) {
  // For a 64-byte block with an 8-byte length field, Length 55 gives (55+8)/64+1 = 1 block (55
  // bytes, 0x80, 8 length bytes), while Length 56 gives 2 blocks, because after the 0x80 at byte
  // 56 only 7 bytes remain. For SHA-512, 111 bytes fit in 1 block and 112 need 2.
  const size_t Blocks = (Length + F::LengthBytes) / F::BlockBytes + 1;
  // The whole padded area is zeroed first, so the gap after 0x80 and any unused upper length bytes
  // are zero. Out must have room for Blocks * BlockBytes bytes.
  std::memset(Out, 0, Blocks * F::BlockBytes);
  if (Length != 0) std::memcpy(Out, Message, Length);
  Out[Length] = 0x80;
  const uint64_t Bits = static_cast<uint64_t>(Length) * 8;
  uint8_t* End = Out + Blocks * F::BlockBytes;
  // The bit count is written as eight bytes. Big-endian families put its low byte in the block's
  // last byte, while MD5 puts its low byte eight bytes from the end. For example, Length 3 gives
  // Bits 24, which is 0x18 at End[-1] for SHA and at End[-8] for MD5.
  for (size_t I = 0; I < 8; ++I) {
    const auto Byte = static_cast<uint8_t>(Bits >> (8 * I));
    if (F::BigEndian)
      End[-1 - static_cast<ptrdiff_t>(I)] = Byte;
    else
      End[-8 + static_cast<ptrdiff_t>(I)] = Byte;
  }
  return Blocks;
}

// The digest a state stands for, in hexadecimal.
template <class F>
std::string DigestOf(const typename F::TWord (&State)[F::StateWords]) {
  constexpr size_t WordBytes = sizeof(typename F::TWord);
  std::array<uint8_t, F::StateWords * WordBytes> Digest{};
  for (size_t W = 0; W < F::StateWords; ++W)
    for (size_t B = 0; B < WordBytes; ++B) {
      // For SHA-256, byte 0 of word 0x6A09E667 takes shift 24 and gives 0x6A; for MD5, byte 0
      // takes shift 0, the low byte.
      const size_t Shift = 8 * (F::BigEndian ? WordBytes - 1 - B : B);
      Digest[WordBytes * W + B] = static_cast<uint8_t>(State[W] >> Shift);
    }
  return HexText(Digest.data(), Digest.size());
}

template <class F>
class BlockKernels : public ::testing::Test {
 protected:
  // Runs Test(Kernel) for each kernel this CPU and build have.
  template <class TCheck>
  void ForEachKernel(TCheck Check) {
    // A Get that returns nullptr passes that kernel over silently inside the test, rather than
    // marking the whole test skipped.
    for (const TKernelUnderTest<typename F::TFn>& Kernel : F::Kernels()) {
      SCOPED_TRACE(std::string(F::Oracle) + " " + Kernel.Name);
      if (const typename F::TFn Fn = Kernel.Get()) Check(Fn);
    }
  }
};

using TFamilies = ::testing::Types<TMd5Family, TSha1Family, TSha256Family, TSha512Family>;

class TFamilyNames {
 public:
  template <class F>
  static std::string GetName(int) {
    return F::Oracle;
  }
};

TYPED_TEST_SUITE(BlockKernels, TFamilies, TFamilyNames);

// The expected digest is computed once per length. Each alignment then pads the message into
// Padded at an offset of 0..15, so the kernel reads blocks from every misaligned address.
TYPED_TEST(BlockKernels, MatchOpenSslForEveryLengthAndAlignment) {
  using F = TypeParam;
  const std::vector<uint8_t> Message = TestBytes(MaxTestLength);
  // The padding never exceeds Length + LengthBytes + BlockBytes, which is below Length + 2 *
  // BlockBytes; MaxAlignment covers the offset.
  std::vector<uint8_t> Padded(MaxTestLength + 2 * F::BlockBytes + MaxAlignment);
  this->ForEachKernel([&](typename F::TFn Kernel) {
    for (size_t Length = 0; Length <= MaxTestLength; ++Length) {
      const std::string Expected = OracleDigest(F::Oracle, Message.data(), Length);
      for (size_t Alignment = 0; Alignment <= MaxAlignment; ++Alignment) {
        const size_t Blocks = Pad<F>(Message.data(), Length, Padded.data() + Alignment);
        typename F::TWord State[F::StateWords];
        std::copy(std::begin(F::Initial), std::end(F::Initial), State);
        Kernel(State, Padded.data() + Alignment, Blocks);
        ASSERT_EQ(DigestOf<F>(State), Expected) << "length " << Length << ", alignment " << Alignment;
      }
    }
  });
}

// Both sides start from one random state. The portable kernel takes all 300 blocks in one call,
// while the kernel under test gets consecutive pieces of 0..39 blocks, so the state it carries
// across calls must match the portable kernel's.
TYPED_TEST(BlockKernels, SplitFeedsMatchThePortableKernel) {
  using F = TypeParam;
  constexpr size_t BlockTotal = 300;
  const std::vector<uint8_t> Data = TestBytes(BlockTotal * F::BlockBytes + MaxAlignment, 7);
  this->ForEachKernel([&](typename F::TFn Kernel) {
    // The generator is reseeded for each kernel, so every kernel sees the same states, alignments
    // and splits.
    std::mt19937_64 Generator(99);
    for (int Round = 0; Round < 50; ++Round) {
      const size_t Alignment = static_cast<size_t>(Round) % (MaxAlignment + 1);
      typename F::TWord Expected[F::StateWords];
      for (auto& Word : Expected) Word = static_cast<typename F::TWord>(Generator());  // any state
      typename F::TWord State[F::StateWords];
      std::copy(std::begin(Expected), std::end(Expected), State);
      F::Portable()(Expected, Data.data() + Alignment, BlockTotal);
      for (size_t Done = 0; Done < BlockTotal;) {
        const size_t Count = std::min<size_t>(BlockTotal - Done, Generator() % 40);
        Kernel(State, Data.data() + Alignment + F::BlockBytes * Done, Count);  // 0 blocks included
        Done += Count;
      }
      ASSERT_TRUE(std::equal(std::begin(State), std::end(State), std::begin(Expected))) << "round " << Round;
    }
  });
}

// A null data pointer with a count of 0 checks that the kernel reads no input then. The distinct
// values 1..N would show any word the kernel changed or moved.
TYPED_TEST(BlockKernels, ZeroBlocksLeaveTheStateAlone) {
  using F = TypeParam;
  this->ForEachKernel([](typename F::TFn Kernel) {
    typename F::TWord State[F::StateWords];
    for (size_t I = 0; I < F::StateWords; ++I) State[I] = static_cast<typename F::TWord>(I + 1);
    Kernel(State, nullptr, 0);
    for (size_t I = 0; I < F::StateWords; ++I) EXPECT_EQ(State[I], static_cast<typename F::TWord>(I + 1));
  });
}

// MD5's block loop is its one-block compression, block after block.
TEST(Md5Kernel, OneBlockEqualsCompress) {
  const std::vector<uint8_t> Block = TestBytes(64, 11);
  uint32_t A[4], B[4];
  std::copy(std::begin(TMd5Family::Initial), std::end(TMd5Family::Initial), A);
  std::copy(std::begin(TMd5Family::Initial), std::end(TMd5Family::Initial), B);
  // Both start from MD5's initial state on the same 64 bytes, so the one-block loop and the single
  // compression must leave equal states.
  Md5BlocksPortable(A, Block.data(), 1);
  Md5Compress(B, Block.data());
  EXPECT_TRUE(std::equal(std::begin(A), std::end(A), std::begin(B)));
}

}  // namespace
