// TSHA3_256Hash and TSHA3_512Hash: SHA3-256 (hash type 9 "SHA3-256", 32-byte
// digest) and SHA3-512 (type 10 "SHA3-512", 64-byte digest), FIPS 202
// section 6.1: Keccak-f[1600] sponges with capacity 512 and 1024 bits and
// the domain bits 01. Computed by OpenSSL, whose Keccak runs at the speed of
// its hand-scheduled assembly, which portable code here would not reach.
#pragma once

#include "openssl_hash.h"

class TSHA3_256Hash final : public TOpenSslHash {
 public:
  TSHA3_256Hash();
};

class TSHA3_512Hash final : public TOpenSslHash {
 public:
  TSHA3_512Hash();
};
