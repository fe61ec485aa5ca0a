// MD5, RFC 1321. Message words are read least significant byte first and the
// 64-bit bit length is written least significant byte first. Initial MD
// buffer A..D = 67452301 EFCDAB89 98BADCFE 10325476. The digest buffer holds
// A..D as little-endian words throughout, so after the last buffer it is the
// digest with no reordering.
#include "md5.h"

#include <bit>
#include <cstddef>
#include <utility>

#include "byte_order.h"
#include "kernels.h"

namespace {

constexpr uint32_t Md5Initial[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

// T[i] = floor(2^32 * |sin(i + 1)|), RFC 1321 section 3.4.
constexpr uint32_t Md5T[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};

// Left rotation of each step, four per round.
constexpr int Md5Shift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Message word used by step I.
constexpr size_t Md5Word(size_t I) {
  switch (I / 16) {
    case 0:
      return I;
    case 1:
      return (1 + 5 * I) % 16;
    case 2:
      return (5 + 3 * I) % 16;
    default:
      return (7 * I) % 16;
  }
}

// Step I of the 64. The four variables rotate through V instead of being
// moved: step I's "a" sits at V[(0 - I) mod 4], "b" at V[(1 - I) mod 4], ...;
// the new "b" is written over the old "a".
template <size_t I>
[[gnu::always_inline]] inline void Md5Step(uint32_t (&V)[4], const uint32_t (&X)[16]) {
  constexpr size_t A = (4 - I % 4) % 4, B = (A + 1) % 4, C = (A + 2) % 4, D = (A + 3) % 4;
  const uint32_t b = V[B], c = V[C], d = V[D];
  // "b" is the previous step's result: every part that does not need it is
  // added to "a" first, so the dependent chain per step stays short.
  uint32_t a = V[A] + (X[Md5Word(I)] + Md5T[I]);
  if constexpr (I < 16) {
    a += d ^ (b & (c ^ d));  // F: (b & c) | (~b & d)
  } else if constexpr (I < 32) {
    a += ~d & c;  // G: (b & d) | (c & ~d); the two parts never share a bit
    a += d & b;
  } else if constexpr (I < 48) {
    a += b ^ (c ^ d);  // H; c ^ d does not wait for b
  } else {
    a += c ^ (b | ~d);  // I
  }
  V[A] = b + std::rotl(a, Md5Shift[I / 16][I % 4]);
}

template <size_t... I>
[[gnu::always_inline]] inline void Md5Steps(uint32_t (&V)[4], const uint32_t (&X)[16],
                                            std::index_sequence<I...>) {
  (Md5Step<I>(V, X), ...);
}

void LoadState(const uint8_t* Digest, uint32_t (&State)[4]) {
  for (size_t I = 0; I < 4; ++I) State[I] = LoadLe32(Digest + 4 * I);
}

void StoreState(uint8_t* Digest, const uint32_t (&State)[4]) {
  for (size_t I = 0; I < 4; ++I) StoreLe32(Digest + 4 * I, State[I]);
}

}  // namespace

void Md5Compress(uint32_t State[4], const uint8_t* Block) {
  uint32_t X[16];
  for (size_t I = 0; I < 16; ++I) X[I] = LoadLe32(Block + 4 * I);
  uint32_t V[4] = {State[0], State[1], State[2], State[3]};
  Md5Steps(V, X, std::make_index_sequence<64>{});
  // After 64 steps (a multiple of 4) the variables are back in their slots.
  for (size_t I = 0; I < 4; ++I) State[I] += V[I];
}

void Md5BlocksPortable(uint32_t State[4], const uint8_t* Blocks, size_t BlockCount) {
  for (; BlockCount > 0; --BlockCount, Blocks += 64) Md5Compress(State, Blocks);
}

void TMD5Hash::ResetState(uint8_t* Digest, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  StoreState(Digest, Md5Initial);
}

void TMD5Hash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  if (BufSize < 64) return;
  uint32_t State[4];
  LoadState(DigestBuf(), State);
  ActiveKernels().Md5Blocks(State, Buf, static_cast<size_t>(BufSize) / 64);
  StoreState(DigestBuf(), State);
}

void TMD5Hash::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) {
  TLastBlocks Blocks;
  const int BlockCount = BuildLastBlocks(Buf, BufSize, TotalSize, false, Blocks);
  uint32_t State[4];
  LoadState(DigestBuf(), State);
  ActiveKernels().Md5Blocks(State, Blocks.data(), static_cast<size_t>(BlockCount));
  StoreState(DigestBuf(), State);
}
