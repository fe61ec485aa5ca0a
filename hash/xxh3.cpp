// XXH3 with 64-bit and 128-bit output, as its authors define it, through
// libxxhash.
#include "xxh3.h"

#include <xxhash.h>

#include <cstddef>

#include "byte_order.h"
#include "hash_error.h"

// The deleter that State_ calls, so the library state is released by the library's own free
// function when TXXH3State ends.
void TXXH3State::TStateFree::operator()(XXH3_state_t* State) const noexcept { XXH3_freeState(State); }

// Throws when the library cannot allocate a state, so Get() returns a non-null state to every
// later caller.
TXXH3State::TXXH3State() : State_(XXH3_createState()) {
  if (!State_) throw EHashError(1, "libxxhash could not make an XXH3 state");
}

TXXH3State::~TXXH3State() = default;

// Digest, Key and KeySize are ignored because the hash runs with seed 0 and the default secret. A
// reset must come before the first update.
void TXXH3Hash::ResetState(uint8_t* /*Digest*/, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  if (XXH3_64bits_reset(State_.Get()) != XXH_OK) throw EHashError(1, "libxxhash could not start XXH3");
}

void TXXH3Hash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  // A BufSize of 0 or less feeds nothing; a positive size is widened to size_t.
  if (BufSize > 0 && XXH3_64bits_update(State_.Get(), Buf, static_cast<size_t>(BufSize)) != XXH_OK)
    throw EHashError(1, "libxxhash refused the bytes of XXH3");
}

void TXXH3Hash::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t /*TotalSize*/) {
  ProcessBlocks(Buf, BufSize);
  // TotalSize is not needed. The last buffer is fed like any other, then the 8-byte digest is
  // written most significant byte first.
  StoreBe64(DigestBuf(), XXH3_64bits_digest(State_.Get()));
}

void TXXH128Hash::ResetState(uint8_t* /*Digest*/, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  if (XXH3_128bits_reset(State_.Get()) != XXH_OK) throw EHashError(1, "libxxhash could not start XXH128");
}

void TXXH128Hash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  if (BufSize > 0 && XXH3_128bits_update(State_.Get(), Buf, static_cast<size_t>(BufSize)) != XXH_OK)
    throw EHashError(1, "libxxhash refused the bytes of XXH128");
}

void TXXH128Hash::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t /*TotalSize*/) {
  ProcessBlocks(Buf, BufSize);
  const XXH128_hash_t Digest = XXH3_128bits_digest(State_.Get());
  // The high 64 bits fill bytes 0 to 7 and the low 64 bits fill bytes 8 to 15, so the 16 bytes
  // read as one big-endian 128-bit value.
  StoreBe64(DigestBuf(), Digest.high64);
  StoreBe64(DigestBuf() + 8, Digest.low64);
}
