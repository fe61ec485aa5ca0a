// Block kernels of the hash engine and the one place that chooses which
// implementation runs.
//
// Every kernel is a pure function over caller memory: no buffering, no
// padding, no digest text (those live once, in AHash). The portable kernels
// always exist and are the oracle the accelerated ones are tested against.
// All functions here may be called from any thread at the same time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blake3_compress.h"

// SHA-1 over BlockCount whole 64-byte blocks at Blocks (no alignment needed).
// State holds H0..H4 as native 32-bit words. BlockCount 0 leaves State alone.
using TSha1BlocksFn = void (*)(uint32_t State[5], const uint8_t* Blocks, size_t BlockCount);
// SHA-256 over BlockCount whole 64-byte blocks; State holds H0..H7 as native
// 32-bit words. BlockCount 0 leaves State alone.
using TSha256BlocksFn = void (*)(uint32_t State[8], const uint8_t* Blocks, size_t BlockCount);
// SHA-512 over BlockCount whole 128-byte blocks; State holds H0..H7 as native
// 64-bit words. BlockCount 0 leaves State alone.
using TSha512BlocksFn = void (*)(uint64_t State[8], const uint8_t* Blocks, size_t BlockCount);
// MD5 over BlockCount whole 64-byte blocks; State holds A..D as native words.
using TMd5BlocksFn = void (*)(uint32_t State[4], const uint8_t* Blocks, size_t BlockCount);
// CRC-32 (reflected polynomial 0xEDB88320) over Len bytes: takes and returns
// the raw register, with no complement before or after. Len 0 returns Crc.
using TCrc32Fn = uint32_t (*)(uint32_t Crc, const uint8_t* Buf, size_t Len);
// System V ELF symbol hash over Len bytes, continuing from Hash. Len 0
// returns Hash.
using TElfFn = uint32_t (*)(uint32_t Hash, const uint8_t* Buf, size_t Len);

struct THashKernels {
  TSha1BlocksFn Sha1Blocks;
  TMd5BlocksFn Md5Blocks;
  TCrc32Fn Crc32;
  TElfFn Elf;
  TSha256BlocksFn Sha256Blocks;
  TSha512BlocksFn Sha512Blocks;
  const char* Sha1Name;  // e.g. "portable"; static texts, never null
  const char* Md5Name;
  const char* Crc32Name;
  const char* ElfName;
  const char* Sha256Name;
  const char* Sha512Name;
  TBlake3ManyFn Blake3Many;  // BLAKE3 chunks or parents side by side
  const char* Blake3Name;
};

// Always the portable kernels.
const THashKernels& PortableKernels();
// The kernels the engine calls: chosen once, on first use, from what the CPU
// can run; safe to call from several threads at once. VORBIN_PORTABLE_KERNELS=1
// in the environment holds it to the portable kernels (a test and diagnosis
// switch, see kernels_accelerated.h).
const THashKernels& ActiveKernels();

// The portable kernels (standard C++ only).

// One SHA-1 compression (FIPS 180-1) of the 64-byte block at Block into State.
void Sha1Compress(uint32_t State[5], const uint8_t* Block);
void Sha1BlocksPortable(uint32_t State[5], const uint8_t* Blocks, size_t BlockCount);

// One SHA-256 compression (FIPS 180-4) of the 64-byte block at Block into State.
void Sha256Compress(uint32_t State[8], const uint8_t* Block);
void Sha256BlocksPortable(uint32_t State[8], const uint8_t* Blocks, size_t BlockCount);

// One SHA-512 compression (FIPS 180-4) of the 128-byte block at Block into State.
void Sha512Compress(uint64_t State[8], const uint8_t* Block);
void Sha512BlocksPortable(uint64_t State[8], const uint8_t* Blocks, size_t BlockCount);

// One MD5 compression (RFC 1321) of the 64-byte block at Block into State.
void Md5Compress(uint32_t State[4], const uint8_t* Block);
void Md5BlocksPortable(uint32_t State[4], const uint8_t* Blocks, size_t BlockCount);

// CRC-32 one table lookup per byte: the definition, also used for tails.
uint32_t Crc32UpdateBytewise(uint32_t Crc, const uint8_t* Buf, size_t Len);
// CRC-32 by slicing over 16 bytes at a time; bit-identical to the byte loop.
uint32_t Crc32UpdatePortable(uint32_t Crc, const uint8_t* Buf, size_t Len);

uint32_t ElfUpdatePortable(uint32_t Hash, const uint8_t* Buf, size_t Len);
