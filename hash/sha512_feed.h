// TSha512Feed: the 128-byte blocks of SHA-512 and SHA-384 out of buffers of
// 64-byte multiples, and their final padding.
//
// A non-last buffer may end in the middle of a 128-byte block: its last 64
// bytes are then kept here and completed by the first 64 bytes of the next
// buffer, or padded with the last buffer. This half block is the only input
// the two types copy besides the final bytes.
#pragma once

#include <array>
#include <cstdint>

class TSha512Feed {
 public:
  // Forgets a kept half block (a new message begins).
  void Reset() noexcept { HasPendingHalf_ = false; }
  // Compresses into State (H0..H7) the whole blocks of BufSize bytes at Buf,
  // a kept half block first; BufSize is a multiple of 64 (smaller remainders
  // are ignored).
  void Absorb(uint64_t (&State)[8], const uint8_t* Buf, int32_t BufSize);
  // Compresses the last BufSize (0..63) bytes with a kept half block and the
  // padding of FIPS 180-4 section 5.1.2 for a message of TotalSize bytes.
  // Raises EHashError code 4 for any other BufSize.
  void Finish(uint64_t (&State)[8], const uint8_t* Buf, int32_t BufSize, int64_t TotalSize);

 private:
  // The first half of a block whose second half has not been fed yet.
  std::array<uint8_t, 64> PendingHalf_{};
  bool HasPendingHalf_ = false;
};
