// Several digests of one message in one pass: each buffer fed to the group is
// fed to every member, so a file read once gives the digest of each type the
// caller asked for (a list whose digests may be of one of several types, a
// list made in several types at once).
//
// The group is an AHash itself, so every loop that drives one hash object
// (read-ahead, chunk loop) drives a group unchanged. The digest buffer bound
// to the group by StartDigest is left alone (GetDigestSize is 1, so a one-byte
// buffer will do); each member writes into a buffer of its own, read with
// Texts() after the last buffer.
//
// Threads: as any AHash, one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ahash.h"

class TSeveralHashes final : public AHash {
 public:
  // Takes the members; none may be null.
  explicit TSeveralHashes(std::vector<std::unique_ptr<AHash>> Members);

  // The digest text of each member (DigestResultText), in the order given;
  // valid after the last buffer.
  std::vector<std::string> Texts();

 protected:
  void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) override;
  void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) override;
  void ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) override;

 public:
  int32_t GetDigestSize() const override { return 1; }

 private:
  std::vector<std::unique_ptr<AHash>> Members_;
  std::vector<std::vector<uint8_t>> Digests_;
};
