// The hash type catalogue: type numbers, their names, and the factory.
//
//   0 "none"  (no hash object)
//   1 "MD5"   TMD5Hash    16-byte digest
//   2 "SHA1"  TSHA1Hash   20-byte digest
//   3 "CRC32" TCRC32Hash   4-byte digest
//   4 "ELF"   TELFHash     4-byte digest
//   5 "SHA256" TSHA256Hash 32-byte digest
//   6 "SHA512" TSHA512Hash 64-byte digest
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "ahash.h"

// A hash type number, one byte.
using TCodeType = uint8_t;

inline constexpr TCodeType CodeTypeNone = 0;
inline constexpr TCodeType CodeTypeMD5 = 1;
inline constexpr TCodeType CodeTypeSHA1 = 2;
inline constexpr TCodeType CodeTypeCRC32 = 3;
inline constexpr TCodeType CodeTypeELF = 4;
inline constexpr TCodeType CodeTypeSHA256 = 5;
inline constexpr TCodeType CodeTypeSHA512 = 6;

// "MD5" 1, "SHA1" 2, "CRC32" 3, "ELF" 4, "SHA256" 5, "SHA512" 6; any other
// text, "none" and the empty text included, 0. Exact and case-sensitive.
TCodeType CodeTypeFromName(std::string_view Name);

// Whether a file hashed with Type is better read ahead on a second thread,
// so that reading overlaps with hashing: true for the types that hash slower
// than the page cache gives bytes. CRC32 runs many times faster than a read,
// so handing its bytes from one thread to the other costs more than the
// overlap saves; its reads and its pass stay on one thread, where the bytes
// just read are still in the cache.
constexpr bool ReadAheadPays(TCodeType Type) { return Type != CodeTypeCRC32; }

// A new hash object of type 1..6. Any other number raises std::runtime_error
// "Unknown hash type: N" (N in decimal) before anything is allocated.
std::unique_ptr<AHash> CreateHashByType(int Type);
