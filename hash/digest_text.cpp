// Digest to text, and the hashing of a whole text.
#include "digest_text.h"

#include <limits>
#include <memory>
#include <vector>

#include "crc32.h"

std::string DigestToText(const uint8_t* Digest, int32_t Size) {
  static constexpr char HexDigits[] = "0123456789abcdef";
  if (Size <= 0) return {};
  std::string Text(2 * static_cast<size_t>(Size), '\0');
  for (size_t I = 0; I < static_cast<size_t>(Size); ++I) {
    Text[2 * I] = HexDigits[Digest[I] >> 4];
    Text[2 * I + 1] = HexDigits[Digest[I] & 0x0F];
  }
  return Text;
}

std::string DigestResultText(const AHash& Hash, uint8_t* Digest) {
  const int32_t Size = Hash.GetDigestSize();
  if (dynamic_cast<const TCRC32Hash*>(&Hash) != nullptr)
    Crc32DisplayOrder(Digest, static_cast<uint8_t>(Size));
  return DigestToText(Digest, Size);
}

std::string HashText(const std::string& Text, int Type) {
  const std::unique_ptr<AHash> Hash = CreateHashByType(Type);
  std::vector<uint8_t> Digest(static_cast<size_t>(Hash->GetDigestSize()));
  Hash->StartDigest(Digest.data(), std::string());

  // One buffer holds at most 2^31 - 1 bytes; a longer text goes in whole
  // 64-byte multiples first, so its digest is still that of all its bytes.
  constexpr size_t MaxPiece = size_t{std::numeric_limits<int32_t>::max()} & ~size_t{63};
  const auto* Bytes = reinterpret_cast<const uint8_t*>(Text.data());
  size_t Left = Text.size();
  for (; Left > MaxPiece; Left -= MaxPiece, Bytes += MaxPiece)
    Hash->FeedBuffer(Bytes, static_cast<int32_t>(MaxPiece), false);
  Hash->FeedBuffer(Bytes, static_cast<int32_t>(Left), true);
  return DigestResultText(*Hash, Digest.data());
}
