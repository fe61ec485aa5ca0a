// TELFHash: the System V ELF symbol hash, hash type 4 "ELF", 4-byte digest.
#pragma once

#include <cstdint>

#include "ahash.h"

// Runs the ELF hash over BufSize bytes at Buf (each taken as 0..255),
// continuing from Hash. BufSize <= 0 returns Hash unchanged. Any thread may
// call it.
uint32_t ElfUpdate(uint32_t Hash, const uint8_t* Buf, int32_t BufSize);

// The digest buffer holds the value as a native-order word and is shown as
// it lies (least significant byte first on little-endian machines).
class TELFHash final : public AHash {
 protected:
  void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) override;
  void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) override;

 public:
  int32_t GetDigestSize() const override { return 4; }
};
