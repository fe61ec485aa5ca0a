// TXXH3Hash and TXXH128Hash: XXH3 with 64-bit output (hash type 14 "XXH3",
// 8-byte digest) and with 128-bit output (type 15 "XXH128", 16-byte
// digest), seed 0 and the default secret, through libxxhash, whose vector
// code hashes many times faster than files are read. The digest is the value most significant byte first (for
// XXH128 the high 64 bits first): the canonical form xxhsum prints. The state lives in the object; the digest
// buffer receives only the digest, with the last buffer.
#pragma once

#include <memory>

#include "ahash.h"

struct XXH3_state_s;

// What XXH3 and XXH128 share: the state and the feeding.
class TXXH3State {
 public:
  TXXH3State();
  ~TXXH3State();
  TXXH3State(const TXXH3State&) = delete;
  TXXH3State& operator=(const TXXH3State&) = delete;

  XXH3_state_s* Get() const noexcept { return State_.get(); }

 private:
  struct TStateFree {
    void operator()(XXH3_state_s* State) const noexcept;
  };
  std::unique_ptr<XXH3_state_s, TStateFree> State_;
};

class TXXH3Hash final : public AHash {
 protected:
  void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) override;
  void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) override;
  void ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) override;

 public:
  int32_t GetDigestSize() const override { return 8; }

 private:
  TXXH3State State_;
};

class TXXH128Hash final : public AHash {
 protected:
  void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) override;
  void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) override;
  void ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) override;

 public:
  int32_t GetDigestSize() const override { return 16; }

 private:
  TXXH3State State_;
};
