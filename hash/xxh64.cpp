// XXH64, as its authors define it, through libxxhash.
#include "xxh64.h"

#include <xxhash.h>

#include "byte_order.h"
#include "hash_error.h"

void TXXH64Hash::TStateFree::operator()(XXH64_state_t* State) const noexcept { XXH64_freeState(State); }

// Throws when the library cannot allocate a state, so State_ is non-null in every later call.
TXXH64Hash::TXXH64Hash() : State_(XXH64_createState()) {
  if (!State_) throw EHashError(1, "libxxhash could not make an XXH64 state");
}

TXXH64Hash::~TXXH64Hash() = default;

void TXXH64Hash::ResetState(uint8_t* /*Digest*/, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  // Seed 0; Digest, Key and KeySize are ignored.
  if (XXH64_reset(State_.get(), 0) != XXH_OK) throw EHashError(1, "libxxhash could not start XXH64");
}

void TXXH64Hash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  // Nothing is fed for a BufSize of 0 or less.
  if (BufSize > 0 && XXH64_update(State_.get(), Buf, static_cast<size_t>(BufSize)) != XXH_OK)
    throw EHashError(1, "libxxhash refused the bytes of XXH64");
}

void TXXH64Hash::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t /*TotalSize*/) {
  ProcessBlocks(Buf, BufSize);
  // The 64-bit digest fills the 8-byte digest buffer, most significant byte first.
  StoreBe64(DigestBuf(), XXH64_digest(State_.get()));
}
