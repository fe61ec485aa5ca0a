// TCRC32Hash: CRC-32, hash type 3 "CRC32", 4-byte digest; and the byte
// helpers that put a CRC-32 digest into display order.
#pragma once

#include <array>
#include <cstdint>

#include "ahash.h"

// The standard reflected CRC-32 table (polynomial 0xEDB88320): entry i is
// the register after shifting the byte i through it. Made at compile time,
// so it is complete before any thread runs and never changes.
extern const std::array<uint32_t, 256> Crc32Table;

// Runs the CRC register Crc over BufSize bytes at Buf and returns it, with
// no complement before or after. BufSize <= 0 returns Crc unchanged. Any
// thread may call it.
uint32_t Crc32Update(uint32_t Crc, const uint8_t* Buf, int32_t BufSize);

// Reverses the order of the first Count bytes at Buf in place.
void ReverseBytes(uint8_t* Buf, uint8_t Count);
// Replaces each of the first Count bytes at Buf by its complement.
void InvertBytes(uint8_t* Buf, uint8_t Count);
// ReverseBytes then InvertBytes: turns a finished CRC-32 register (held least
// significant byte first) into the standard CRC-32 value, most significant
// byte first.
void Crc32DisplayOrder(uint8_t* Buf, uint8_t Count);

// The digest buffer holds the raw register in native order: 0xFFFFFFFF at
// the start, never complemented inside the engine (Crc32DisplayOrder does
// that for the text).
class TCRC32Hash : public AHash {
 protected:
  void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) override;
  void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) override;

 public:
  int32_t GetDigestSize() const override { return 4; }
};
