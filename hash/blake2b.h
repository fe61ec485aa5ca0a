// BLAKE2b, RFC 7693: hash type 11 "BLAKE2b", the unkeyed 512-bit digest, and
// BLAKE2b of any whole number of bytes 1..64 (b2sum -l 8..512). The digest
// length is a parameter of the hash, not a cut: BLAKE2b-256 is not the first
// half of BLAKE2b-512. Words are little-endian; the initial value is
// SHA-512's, its first word mixed with the parameter block 0x0101kknn
// (nn the digest length, kk the key length, 0 here).
//
// The 512-bit type is OpenSSL's BLAKE2B-512, the fastest the system has.
// OpenSSL 3.0 makes no other length, so those come from libb2.
#pragma once

#include <memory>

#include "ahash.h"
#include "openssl_hash.h"

class TBLAKE2bHash final : public TOpenSslHash {
 public:
  TBLAKE2bHash();
};

// BLAKE2b of DigestSize bytes through libb2; the state lives in the object
// and the digest buffer receives only the digest.
class TBLAKE2bLengthHash final : public AHash {
 public:
  // DigestSize 1..64, else EHashError code 2.
  explicit TBLAKE2bLengthHash(int32_t DigestSize);
  ~TBLAKE2bLengthHash() override;

 protected:
  void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) override;
  void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) override;
  void ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) override;

 public:
  int32_t GetDigestSize() const override { return DigestSize_; }

 private:
  struct TState;
  int32_t DigestSize_;
  std::unique_ptr<TState> State_;
};

// A new BLAKE2b hash object of DigestSize bytes (1..64; 64 is the catalogue
// type, TBLAKE2bHash). Any other size raises EHashError code 2 before
// anything is allocated.
std::unique_ptr<AHash> CreateBlake2bHash(int32_t DigestSize);
