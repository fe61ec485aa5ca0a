// TSHA256Hash: SHA-256, hash type 5 "SHA256", 32-byte digest.
#pragma once

#include "ahash.h"

// No state field: between buffers the eight hash words live in the 32-byte digest buffer itself,
// as native-order words.
class TSHA256Hash final : public AHash {
 protected:
  void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) override;
  void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) override;
  void ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) override;

 public:
  int32_t GetDigestSize() const override { return 32; }
};
