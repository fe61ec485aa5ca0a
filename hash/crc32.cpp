// CRC-32 of IEEE 802.3 / ISO 3309: polynomial x^32 + x^26 + x^23 + x^22 +
// x^16 + x^12 + x^11 + x^10 + x^8 + x^7 + x^5 + x^4 + x^2 + x + 1
// (0x04C11DB7), run reflected: bytes enter least significant bit first, so
// the register shifts right and uses the bit-reversed polynomial 0xEDB88320.
// Initial register 0xFFFFFFFF; the final complement and the most significant
// byte first order are applied only for display (Crc32DisplayOrder).
#include "crc32.h"

#include <cstddef>
#include <utility>

#include "byte_order.h"
#include "kernels.h"

namespace {

constexpr uint32_t Crc32Polynomial = 0xEDB88320;

constexpr std::array<uint32_t, 256> MakeCrc32Table() {
  std::array<uint32_t, 256> Table{};
  for (uint32_t I = 0; I < 256; ++I) {
    uint32_t R = I;
    for (int Bit = 0; Bit < 8; ++Bit) R = (R & 1) != 0 ? (R >> 1) ^ Crc32Polynomial : R >> 1;
    Table[I] = R;
  }
  return Table;
}

// Slicing by 16: Slice[K][i] is the register after the byte i followed by K
// zero bytes, so sixteen bytes are folded in with sixteen independent
// lookups instead of a chain of sixteen. Derived from the standard table;
// 16 KiB, which stays in the first-level cache of current x86-64 cores.
using TSliceTables = std::array<std::array<uint32_t, 256>, 16>;

constexpr TSliceTables MakeSliceTables(const std::array<uint32_t, 256>& Table) {
  TSliceTables Slice{};
  Slice[0] = Table;
  for (size_t K = 1; K < Slice.size(); ++K)
    for (size_t I = 0; I < 256; ++I) Slice[K][I] = (Slice[K - 1][I] >> 8) ^ Table[Slice[K - 1][I] & 0xFF];
  return Slice;
}

}  // namespace

constinit const std::array<uint32_t, 256> Crc32Table = MakeCrc32Table();

namespace {
constinit const TSliceTables Crc32Slice = MakeSliceTables(MakeCrc32Table());
}  // namespace

uint32_t Crc32UpdateBytewise(uint32_t Crc, const uint8_t* Buf, size_t Len) {
  for (size_t I = 0; I < Len; ++I) Crc = Crc32Table[(Crc ^ Buf[I]) & 0xFF] ^ (Crc >> 8);
  return Crc;
}

uint32_t Crc32UpdatePortable(uint32_t Crc, const uint8_t* Buf, size_t Len) {
  // Sixteen bytes at a time; the first four are xored into the register,
  // read least significant byte first to match the reflected bit order.
  const auto& S = Crc32Slice;
  for (; Len >= 16; Len -= 16, Buf += 16) {
    const uint32_t W0 = LoadLe32(Buf) ^ Crc, W1 = LoadLe32(Buf + 4), W2 = LoadLe32(Buf + 8),
                   W3 = LoadLe32(Buf + 12);
    Crc = S[15][W0 & 0xFF] ^ S[14][(W0 >> 8) & 0xFF] ^ S[13][(W0 >> 16) & 0xFF] ^ S[12][W0 >> 24] ^
          S[11][W1 & 0xFF] ^ S[10][(W1 >> 8) & 0xFF] ^ S[9][(W1 >> 16) & 0xFF] ^ S[8][W1 >> 24] ^
          S[7][W2 & 0xFF] ^ S[6][(W2 >> 8) & 0xFF] ^ S[5][(W2 >> 16) & 0xFF] ^ S[4][W2 >> 24] ^
          S[3][W3 & 0xFF] ^ S[2][(W3 >> 8) & 0xFF] ^ S[1][(W3 >> 16) & 0xFF] ^ S[0][W3 >> 24];
  }
  return Crc32UpdateBytewise(Crc, Buf, Len);
}

uint32_t Crc32Update(uint32_t Crc, const uint8_t* Buf, int32_t BufSize) {
  if (BufSize <= 0) return Crc;
  return ActiveKernels().Crc32(Crc, Buf, static_cast<size_t>(BufSize));
}

void ReverseBytes(uint8_t* Buf, uint8_t Count) {
  for (size_t I = 0, J = Count; I + 1 < J; ++I, --J) std::swap(Buf[I], Buf[J - 1]);
}

void InvertBytes(uint8_t* Buf, uint8_t Count) {
  for (size_t I = 0; I < Count; ++I) Buf[I] = static_cast<uint8_t>(~Buf[I]);
}

void Crc32DisplayOrder(uint8_t* Buf, uint8_t Count) {
  ReverseBytes(Buf, Count);
  InvertBytes(Buf, Count);
}

void TCRC32Hash::ResetState(uint8_t* Digest, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  StoreNative32(Digest, 0xFFFFFFFF);
}

void TCRC32Hash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  StoreNative32(DigestBuf(), Crc32Update(LoadNative32(DigestBuf()), Buf, BufSize));
}
