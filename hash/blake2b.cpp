// BLAKE2b through OpenSSL (512 bits) and libb2 (other lengths).
#include "blake2b.h"

#include <blake2.h>

#include <string>

#include "hash_error.h"

namespace {

void CheckSize(int32_t DigestSize) {
  // Shared by the constructor and the factory; sizes outside 1 to 64 raise code 2.
  if (DigestSize < 1 || DigestSize > 64)
    throw EHashError(2, "BLAKE2b digests are 1 to 64 bytes, not " + std::to_string(DigestSize));
}

}  // namespace

TBLAKE2bHash::TBLAKE2bHash() : TOpenSslHash(OpenSslDigestByName("BLAKE2B-512"), 64) {}

struct TBLAKE2bLengthHash::TState {
  blake2b_state S;
};

// The comma operator runs CheckSize before DigestSize_ is stored and State_ is allocated, so a bad
// size throws before any allocation.
TBLAKE2bLengthHash::TBLAKE2bLengthHash(int32_t DigestSize)
    : DigestSize_((CheckSize(DigestSize), DigestSize)), State_(std::make_unique<TState>()) {}

TBLAKE2bLengthHash::~TBLAKE2bLengthHash() = default;

// The state lives in State_, not in Digest, and no key is passed to libb2.
void TBLAKE2bLengthHash::ResetState(uint8_t* /*Digest*/, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  if (blake2b_init(&State_->S, static_cast<size_t>(DigestSize_)) != 0)
    throw EHashError(1, "libb2 could not start a digest");
}

void TBLAKE2bLengthHash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  // Empty buffers, such as an empty last buffer, skip libb2 entirely.
  if (BufSize > 0 && blake2b_update(&State_->S, Buf, static_cast<size_t>(BufSize)) != 0)
    throw EHashError(1, "libb2 refused the bytes of a digest");
}

void TBLAKE2bLengthHash::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t /*TotalSize*/) {
  ProcessBlocks(Buf, BufSize);
  // Writes exactly DigestSize_ bytes into the buffer bound by StartDigest.
  if (blake2b_final(&State_->S, DigestBuf(), static_cast<size_t>(DigestSize_)) != 0)
    throw EHashError(1, "libb2 could not finish a digest");
}

std::unique_ptr<AHash> CreateBlake2bHash(int32_t DigestSize) {
  CheckSize(DigestSize);
  // A size of 64 goes to TBLAKE2bHash and 1 to 63 go to libb2, e.g. 32 builds
  // TBLAKE2bLengthHash(32).
  if (DigestSize == 64) return std::make_unique<TBLAKE2bHash>();
  return std::make_unique<TBLAKE2bLengthHash>(DigestSize);
}
