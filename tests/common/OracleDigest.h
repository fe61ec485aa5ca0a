// Independent digests the tests compare the engine with: OpenSSL for MD5,
// the SHA-2 and SHA-3 families and BLAKE2b-512, zlib for CRC-32, the System V ABI's loop for ELF. Linked
// into tests and benchmarks only, never into a program.
#pragma once

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The digest text of Bytes for a hash type number (1 MD5, 2 SHA-1, 3 CRC-32,
// 4 ELF, 5 SHA-256, 6 SHA-512, 7 SHA-224, 8 SHA-384, 9 SHA3-256, 10 SHA3-512,
// 11 BLAKE2b-512), lower-case hexadecimal in the engine's
// order: CRC-32 most significant digit first, ELF least significant byte
// first. Empty for any other number.
std::string OracleDigest(int Type, const std::string& Bytes);
// The same by the type's name ("MD5", "SHA1", "CRC32", "ELF", "SHA256",
// "SHA512", "SHA224", "SHA384", "SHA3-256", "SHA3-512", "BLAKE2b").
std::string OracleDigest(const std::string& Name, const std::string& Bytes);
// The same for Size bytes at Data.
std::string OracleDigest(const std::string& Name, const uint8_t* Data, size_t Size);

// Size bytes as lower-case hexadecimal, two digits a byte, in their order.
std::string HexText(const uint8_t* Bytes, size_t Size);

// OpenSSL's message digest for a type that has one (1, 2 and 5..11); throws
// for the others.
const EVP_MD* OpenSslMd(int Type);

// An OpenSSL message digest that can be fed in pieces (for streams too long
// to hold).
class TOpenSslDigest {
 public:
  explicit TOpenSslDigest(const EVP_MD* Md);
  void Update(const uint8_t* Data, size_t Size);
  std::string FinalText();

 private:
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Ctx_;
};
