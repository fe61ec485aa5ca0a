// TSHA512Hash: SHA-512, hash type 6 "SHA512", 64-byte digest.
//
// SHA-512 works on 128-byte blocks, while the feeding protocol lets every
// non-last buffer be any whole multiple of 64 bytes. So a non-last buffer may
// end in the middle of a block: its last 64 bytes are then kept in the object
// (TSha512Feed) and completed by the first 64 bytes of the next buffer, or
// padded with the last buffer. This half block is the only input the type
// copies besides the final bytes; it belongs to the object, so the digest
// buffer still holds just H0..H7 while bytes are fed and the digest at the end.
#pragma once

#include "ahash.h"
#include "sha512_feed.h"

class TSHA512Hash final : public AHash {
 protected:
  void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) override;
  void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) override;
  void ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) override;

 public:
  int32_t GetDigestSize() const override { return 64; }

 private:
  TSha512Feed Feed_;
};
