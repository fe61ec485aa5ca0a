// Shared helpers of the hash engine tests: driving the engine with a chosen
// chunking, and the independent oracles (OpenSSL, zlib, the System V ELF
// loop as published).
#pragma once

#include <openssl/evp.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "elf_reference.h"
#include "hash_engine.h"

// A test name part for a hash type number.
inline std::string TypeName(int Type) {
  static const char* const Names[] = {"none", "MD5", "SHA1", "CRC32", "ELF", "SHA256", "SHA512"};
  return Type >= 0 && Type <= 6 ? Names[Type] : "type" + std::to_string(Type);
}

inline const uint8_t* Bytes(const std::string& Text) {
  return reinterpret_cast<const uint8_t*>(Text.data());
}

// Feeds Message to a new hash of Type: first the non-last buffers of the
// given sizes (each a multiple of 64), then the rest as the last buffer.
inline std::string DigestTextFedAs(int Type, const std::string& Message,
                                   const std::vector<size_t>& NonLastSizes = {}) {
  auto Hash = CreateHashByType(Type);
  std::vector<uint8_t> Digest(static_cast<size_t>(Hash->GetDigestSize()));
  Hash->StartDigest(Digest.data(), std::string());
  size_t At = 0;
  for (size_t Size : NonLastSizes) {
    Hash->FeedBuffer(Bytes(Message) + At, static_cast<int32_t>(Size), false);
    At += Size;
  }
  Hash->FeedBuffer(Bytes(Message) + At, static_cast<int32_t>(Message.size() - At), true);
  return DigestResultText(*Hash, Digest.data());
}

inline std::string Hex(const uint8_t* Data, size_t Size) {
  return DigestToText(Data, static_cast<int32_t>(Size));
}

// An OpenSSL message digest context that can be fed in pieces.
class TOpenSslDigest {
 public:
  explicit TOpenSslDigest(const EVP_MD* Md) : Ctx_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    if (!Ctx_ || EVP_DigestInit_ex(Ctx_.get(), Md, nullptr) != 1)
      throw std::runtime_error("OpenSSL digest init failed");
  }
  void Update(const uint8_t* Data, size_t Size) {
    if (EVP_DigestUpdate(Ctx_.get(), Data, Size) != 1) throw std::runtime_error("OpenSSL update failed");
  }
  std::string FinalText() {
    unsigned char Out[EVP_MAX_MD_SIZE];
    unsigned int OutSize = 0;
    if (EVP_DigestFinal_ex(Ctx_.get(), Out, &OutSize) != 1) throw std::runtime_error("OpenSSL final failed");
    return Hex(Out, OutSize);
  }

 private:
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Ctx_;
};

inline std::string OpenSslText(const EVP_MD* Md, const std::string& Message) {
  TOpenSslDigest D(Md);
  D.Update(Bytes(Message), Message.size());
  return D.FinalText();
}

// OpenSSL's digest for a hash type that has one (MD5, SHA-1, SHA-256, SHA-512).
inline const EVP_MD* OpenSslMd(int Type) {
  switch (Type) {
    case 1: return EVP_md5();
    case 2: return EVP_sha1();
    case 5: return EVP_sha256();
    case 6: return EVP_sha512();
    default: throw std::invalid_argument("OpenSSL has no digest for type " + std::to_string(Type));
  }
}

// zlib's CRC-32 as the usual eight digits, most significant first.
inline std::string ZlibCrcText(const std::string& Message) {
  const auto Crc = static_cast<uint32_t>(
      crc32(0L, Bytes(Message), static_cast<uInt>(Message.size())));
  const uint8_t Be[4] = {static_cast<uint8_t>(Crc >> 24), static_cast<uint8_t>(Crc >> 16),
                         static_cast<uint8_t>(Crc >> 8), static_cast<uint8_t>(Crc)};
  return Hex(Be, 4);
}

// The ELF hash exactly as the System V ABI prints it.
inline uint32_t ElfReference(const uint8_t* Name, size_t Size) { return SystemVElf(0, Name, Size); }

// The engine shows the ELF value least significant byte first.
inline std::string ElfReferenceText(const std::string& Message) {
  const uint32_t H = ElfReference(Bytes(Message), Message.size());
  const uint8_t Le[4] = {static_cast<uint8_t>(H), static_cast<uint8_t>(H >> 8),
                         static_cast<uint8_t>(H >> 16), static_cast<uint8_t>(H >> 24)};
  return Hex(Le, 4);
}

// The digest text of Message by an independent implementation of Type.
inline std::string OracleText(int Type, const std::string& Message) {
  switch (Type) {
    case 3: return ZlibCrcText(Message);
    case 4: return ElfReferenceText(Message);
    default: return OpenSslText(OpenSslMd(Type), Message);
  }
}
