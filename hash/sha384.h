// TSHA384Hash: SHA-384, hash type 8 "SHA384", 48-byte digest.
//
// SHA-384 is SHA-512 with other initial values, cut to its first six words.
// Its eight-word state is larger than its digest, so the state lives in the
// object while bytes are fed and the digest buffer receives only the digest,
// with the last buffer. Half blocks are kept as for SHA-512 (sha512_feed.h).
#pragma once

#include "ahash.h"
#include "sha512_feed.h"

class TSHA384Hash final : public AHash {
 protected:
  void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) override;
  void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) override;
  void ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) override;

 public:
  int32_t GetDigestSize() const override { return 48; }

 private:
  uint64_t State_[8] = {};
  TSha512Feed Feed_;
};
