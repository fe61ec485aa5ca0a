// TXXH64Hash: XXH64, hash type 13 "XXH64", 8-byte digest, seed 0, through
// libxxhash. The digest is the 64-bit value most significant byte first (the
// canonical form xxhsum prints). The state lives in the object; the digest
// buffer receives only the digest, with the last buffer.
#pragma once

#include <memory>

#include "ahash.h"

struct XXH64_state_s;

class TXXH64Hash final : public AHash {
 public:
  TXXH64Hash();
  ~TXXH64Hash() override;

 protected:
  void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) override;
  void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) override;
  void ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) override;

 public:
  int32_t GetDigestSize() const override { return 8; }

 private:
  struct TStateFree {
    void operator()(XXH64_state_s* State) const noexcept;
  };
  std::unique_ptr<XXH64_state_s, TStateFree> State_;
};
