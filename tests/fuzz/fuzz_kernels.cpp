// Differential fuzzing of the block kernels (CRC-32, SHA-1, SHA-256, SHA-512,
// BLAKE3): whatever the bytes, the offset and the way they are split, an
// accelerated kernel gives exactly what the portable kernel gives. SHA-224
// and SHA-384, which run those kernels from their own initial values, go
// through the engine split at the piece length and are checked against the
// portable kernels with their padding done here.
#include "byte_order.h"
#include "catalogue.h"
#include "digest_text.h"
#include "kernels.h"
#include "kernels_accelerated.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

void Check(bool Same) {
  if (!Same) std::abort();
}

uint32_t Crc32InPieces(TCrc32Fn Kernel, uint32_t Crc, const uint8_t* Data, size_t Size, size_t Piece) {
  for (size_t Done = 0; Done < Size;) {
    const size_t Length = Size - Done < Piece ? Size - Done : Piece;
    Crc = Kernel(Crc, Data + Done, Length);
    Done += Length;
  }
  return Crc;
}

// The engine's digest of Type over Data, fed in non-last buffers of Piece
// bytes rounded down to 64 (when at least 64), then the rest.
std::string EngineDigest(int Type, const uint8_t* Data, size_t Size, size_t Piece) {
  const auto Hash = CreateHashByType(Type);
  std::vector<uint8_t> Digest(static_cast<size_t>(Hash->GetDigestSize()));
  Hash->StartDigest(Digest.data(), std::string());
  const size_t Step = Piece & ~size_t{63};
  size_t Done = 0;
  if (Step > 0)
    for (; Size - Done > Step; Done += Step) Hash->FeedBuffer(Data + Done, static_cast<int32_t>(Step), false);
  Hash->FeedBuffer(Data + Done, static_cast<int32_t>(Size - Done), true);
  return DigestResultText(*Hash, Digest.data());
}

// SHA-224 by the portable SHA-256 kernel and the shared padding.
std::string PortableSha224(const uint8_t* Data, size_t Size) {
  uint32_t State[8] = {0xC1059ED8, 0x367CD507, 0x3070DD17, 0xF70E5939,
                       0xFFC00B31, 0x68581511, 0x64F98FA7, 0xBEFA4FA4};
  Sha256BlocksPortable(State, Data, Size / 64);
  TLastBlocks Last;
  const int Count = BuildLastBlocks(Data + Size / 64 * 64, static_cast<int32_t>(Size % 64),
                                    static_cast<int64_t>(Size), true, Last);
  Sha256BlocksPortable(State, Last.data(), static_cast<size_t>(Count));
  uint8_t Out[28];
  for (size_t I = 0; I < 7; ++I) StoreBe32(Out + 4 * I, State[I]);
  return DigestToText(Out, 28);
}

// SHA-384 by the portable SHA-512 kernel, padded here to 128-byte blocks.
std::string PortableSha384(const uint8_t* Data, size_t Size) {
  uint64_t State[8] = {0xCBBB9D5DC1059ED8ull, 0x629A292A367CD507ull, 0x9159015A3070DD17ull,
                       0x152FECD8F70E5939ull, 0x67332667FFC00B31ull, 0x8EB44A8768581511ull,
                       0xDB0C2E0D64F98FA7ull, 0x47B5481DBEFA4FA4ull};
  Sha512BlocksPortable(State, Data, Size / 128);
  uint8_t Last[256] = {};
  const size_t Tail = Size % 128;
  if (Tail > 0) std::memcpy(Last, Data + Size - Tail, Tail);
  Last[Tail] = 0x80;
  const size_t Count = Tail <= 111 ? 1 : 2;
  StoreBe64(Last + 128 * Count - 8, static_cast<uint64_t>(Size) << 3);
  Sha512BlocksPortable(State, Last, Count);
  uint8_t Out[48];
  for (size_t I = 0; I < 6; ++I) StoreBe64(Out + 8 * I, State[I]);
  return DigestToText(Out, 48);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 6) return 0;
  // Header: starting register (4 bytes), piece length for the split feed (2 bytes).
  uint32_t Start;
  std::memcpy(&Start, Data, 4);
  const size_t Piece = 1 + ((static_cast<size_t>(Data[4]) << 8) | Data[5]);
  Data += 6;
  Size -= 6;

  const uint32_t Expected = Crc32UpdateBytewise(Start, Data, Size);
  Check(Crc32UpdatePortable(Start, Data, Size) == Expected);
  for (const TCrc32Fn Kernel : {Crc32PclmulKernel(), Crc32VpclmulKernel()})
    if (Kernel != nullptr) {
      Check(Kernel(Start, Data, Size) == Expected);
      Check(Crc32InPieces(Kernel, Start, Data, Size, Piece) == Expected);
    }

  for (const TSha1BlocksFn Sha1 : {Sha1ShaNiKernel(), Sha1Bmi2Kernel()})
    if (Sha1 != nullptr) {
      uint32_t A[5] = {Start, ~Start, Start ^ 0x5A5A5A5Au, Start + 1, Start * 3};
      uint32_t B[5];
      std::memcpy(B, A, sizeof A);
      Sha1BlocksPortable(A, Data, Size / 64);
      Sha1(B, Data, Size / 64);
      Check(std::memcmp(A, B, sizeof A) == 0);
    }

  if (const TSha256BlocksFn Sha256 = Sha256ShaNiKernel()) {
    uint32_t A[8] = {Start,     ~Start,     Start ^ 0x5A5A5A5Au, Start + 1,
                     Start * 3, Start >> 3, Start ^ 0xDEADBEEFu, Start * 7};
    uint32_t B[8];
    std::memcpy(B, A, sizeof A);
    Sha256BlocksPortable(A, Data, Size / 64);
    // The same blocks in two calls split at the piece length: the state
    // carries across calls exactly as within one.
    const size_t Blocks = Size / 64;
    const size_t First = (Piece / 64) < Blocks ? Piece / 64 : Blocks;
    Sha256(B, Data, First);
    Sha256(B, Data + 64 * First, Blocks - First);
    Check(std::memcmp(A, B, sizeof A) == 0);
  }

  for (const TSha512BlocksFn Sha512 : {Sha512Avx512Kernel(), Sha512Avx2Kernel(), Sha512Bmi2Kernel()})
    if (Sha512 != nullptr) {
      const uint64_t Wide = (static_cast<uint64_t>(Start) << 32) | ~Start;
      uint64_t A[8] = {Wide,     ~Wide, Wide ^ 0x5A5A5A5A5A5A5A5Aull, Wide + 1, Wide * 3, Wide >> 3,
                       Wide * 7, Start};
      uint64_t B[8];
      std::memcpy(B, A, sizeof A);
      Sha512BlocksPortable(A, Data, Size / 128);
      // Split at the piece length, so that the four-block groups of the
      // vector kernel fall anywhere in the message.
      const size_t Blocks = Size / 128;
      const size_t First = (Piece / 128) < Blocks ? Piece / 128 : Blocks;
      Sha512(B, Data, First);
      Sha512(B, Data + 128 * First, Blocks - First);
      Check(std::memcmp(A, B, sizeof A) == 0);
    }

  Check(EngineDigest(CodeTypeSHA224, Data, Size, Piece) == PortableSha224(Data, Size));
  Check(EngineDigest(CodeTypeSHA384, Data, Size, Piece) == PortableSha384(Data, Size));
  // BLAKE3: the bytes as inputs of 1..16 blocks each, with a counter that
  // may carry into its high word inside a group of lanes.
  for (const TBlake3ManyFn Blake3 : {Blake3Avx512Kernel(), Blake3Avx2Kernel(), Blake3Sse41Kernel()})
    if (Blake3 != nullptr) {
      const size_t BlockCount = 1 + Piece % 16;
      const size_t Count = Size / (64 * BlockCount);
      const uint32_t Key[8] = {Start, ~Start, Start ^ 0x5A5A5A5Au, Start + 1, Start * 3, Start >> 3, 7, 9};
      const uint64_t Counter = (Piece & 0x100) != 0 ? 0xFFFFFFFFull - Start % 40 : Start;
      const bool Increment = (Piece & 0x200) == 0;
      const uint32_t Flags = Start & 0x7F, First = (Start >> 8) & 0x7F, Last = (Start >> 16) & 0x7F;
      std::vector<uint8_t> A(32 * Count + 1), B(32 * Count + 1);
      Blake3ManyPortable(Data, Count, BlockCount, Key, Counter, Increment, Flags, First, Last, A.data());
      Blake3(Data, Count, BlockCount, Key, Counter, Increment, Flags, First, Last, B.data());
      Check(A == B);
    }
  return 0;
}
