// The oracle digests.
#include "OracleDigest.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "ElfReference.h"

namespace {

// Feeds zlib at most 1 GiB (1 << 30 bytes) per call, since its length parameter is a uInt; 3 GiB
// of data takes three calls, each continuing from the previous Crc.
std::string ZlibCrcText(const uint8_t* Data, size_t Size) {
  // crc32 with a null buffer gives the starting value.
  uLong Crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB at a time.
  for (size_t Done = 0; Done < Size;) {
    const size_t Part = std::min<size_t>(Size - Done, 1u << 30);
    Crc = crc32(Crc, Data + Done, static_cast<uInt>(Part));
    Done += Part;
  }
  // Bytes are taken most significant first, so the hex reads like the number: 0x0A0B0C0D becomes
  // "0a0b0c0d".
  const uint8_t Be[4] = {static_cast<uint8_t>(Crc >> 24), static_cast<uint8_t>(Crc >> 16),
                         static_cast<uint8_t>(Crc >> 8), static_cast<uint8_t>(Crc)};
  return HexText(Be, 4);
}

std::string ElfText(const uint8_t* Data, size_t Size) {
  const uint32_t H = SystemVElf(0, Data, Size);
  // Least significant byte first, the reverse of the CRC: 0x0A0B0C0D becomes "0d0c0b0a".
  const uint8_t Le[4] = {static_cast<uint8_t>(H), static_cast<uint8_t>(H >> 8), static_cast<uint8_t>(H >> 16),
                         static_cast<uint8_t>(H >> 24)};
  return HexText(Le, 4);
}

// Every number with an OpenSSL digest goes through TOpenSslDigest in a single Update; 3 and 4 have
// their own code, and any other number gives an empty string instead of throwing.
std::string OracleOf(int Type, const uint8_t* Data, size_t Size) {
  switch (Type) {
    case 1:
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: {
      TOpenSslDigest Digest(OpenSslMd(Type));
      Digest.Update(Data, Size);
      return Digest.FinalText();
    }
    case 3:
      return ZlibCrcText(Data, Size);
    case 4:
      return ElfText(Data, Size);
    default:
      return std::string();
  }
}

int TypeOfName(const std::string& Name) {
  // Index 0 is a placeholder so that each name's index is its type number; the loop starts at 1
  // and the match is exact and case-sensitive, so "md5" throws.
  static const char* const Names[] = {"",       "MD5",    "SHA1",   "CRC32",    "ELF",      "SHA256",
                                      "SHA512", "SHA224", "SHA384", "SHA3-256", "SHA3-512", "BLAKE2b"};
  for (int Type = 1; Type <= 11; ++Type)
    if (Name == Names[Type]) return Type;
  throw std::invalid_argument("no oracle for " + Name);
}

}  // namespace

// High nibble first: byte 0xAB gives "ab"; Size 0 gives an empty string.
std::string HexText(const uint8_t* Bytes, size_t Size) {
  static const char* const Digits = "0123456789abcdef";
  std::string Text;
  for (size_t I = 0; I < Size; ++I) {
    Text += Digits[Bytes[I] >> 4];
    Text += Digits[Bytes[I] & 15];
  }
  return Text;
}

const EVP_MD* OpenSslMd(int Type) {
  switch (Type) {
    case 1:
      return EVP_md5();
    case 2:
      return EVP_sha1();
    case 5:
      return EVP_sha256();
    case 6:
      return EVP_sha512();
    case 7:
      return EVP_sha224();
    case 8:
      return EVP_sha384();
    case 9:
      return EVP_sha3_256();
    case 10:
      return EVP_sha3_512();
    case 11:
      return EVP_blake2b512();
    default:
      throw std::invalid_argument("OpenSSL has no digest for type " + std::to_string(Type));
  }
}

std::string OracleDigest(int Type, const std::string& Bytes) {
  return OracleOf(Type, reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
}

std::string OracleDigest(const std::string& Name, const std::string& Bytes) {
  return OracleDigest(TypeOfName(Name), Bytes);
}

std::string OracleDigest(const std::string& Name, const uint8_t* Data, size_t Size) {
  return OracleOf(TypeOfName(Name), Data, Size);
}

// Ctx_ is already built when the check throws, so its deleter still frees the context; a null
// context from a failed allocation throws as well.
TOpenSslDigest::TOpenSslDigest(const EVP_MD* Md) : Ctx_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
  if (!Ctx_ || EVP_DigestInit_ex(Ctx_.get(), Md, nullptr) != 1)
    throw std::runtime_error("OpenSSL digest init failed");
}

void TOpenSslDigest::Update(const uint8_t* Data, size_t Size) {
  if (EVP_DigestUpdate(Ctx_.get(), Data, Size) != 1) throw std::runtime_error("OpenSSL update failed");
}

std::string TOpenSslDigest::FinalText() {
  // EVP_MAX_MD_SIZE holds any digest; OutSize tells the real length, 16 for MD5, giving 32 hex
  // digits.
  unsigned char Out[EVP_MAX_MD_SIZE];
  unsigned int OutSize = 0;
  if (EVP_DigestFinal_ex(Ctx_.get(), Out, &OutSize) != 1) throw std::runtime_error("OpenSSL final failed");
  return HexText(Out, OutSize);
}
