// TSHA224Hash: SHA-224, hash type 7 "SHA224", 28-byte digest.
//
// SHA-224 is SHA-256 with other initial values, cut to its first seven
// words. Its eight-word state is larger than its digest, so the state lives
// in the object while bytes are fed and the digest buffer receives only the
// digest, with the last buffer.
#pragma once

#include "ahash.h"

class TSHA224Hash final : public AHash {
 protected:
  void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) override;
  void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) override;
  void ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) override;

 public:
  int32_t GetDigestSize() const override { return 28; }

 private:
  uint32_t State_[8] = {};
};
