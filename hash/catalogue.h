// The hash type catalogue: type numbers, their names, and the factory.
//
//    0 "none"     (no hash object)
//    1 "MD5"      TMD5Hash       16-byte digest
//    2 "SHA1"     TSHA1Hash      20-byte digest
//    3 "CRC32"    TCRC32Hash      4-byte digest
//    4 "ELF"      TELFHash        4-byte digest
//    5 "SHA256"   TSHA256Hash    32-byte digest
//    6 "SHA512"   TSHA512Hash    64-byte digest
//    7 "SHA224"   TSHA224Hash    28-byte digest
//    8 "SHA384"   TSHA384Hash    48-byte digest
//    9 "SHA3-256" TSHA3_256Hash  32-byte digest
//   10 "SHA3-512" TSHA3_512Hash  64-byte digest
//   11 "BLAKE2b"  TBLAKE2bHash   64-byte digest (other lengths: blake2b.h)
//   12 "BLAKE3"   TBLAKE3Hash    32-byte digest
//   13 "XXH64"    TXXH64Hash      8-byte digest
//   14 "XXH3"     TXXH3Hash       8-byte digest
//   15 "XXH128"   TXXH128Hash    16-byte digest
#pragma once

#include <cstdint>
#include <memory>
#include <span>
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
inline constexpr TCodeType CodeTypeSHA224 = 7;
inline constexpr TCodeType CodeTypeSHA384 = 8;
inline constexpr TCodeType CodeTypeSHA3_256 = 9;
inline constexpr TCodeType CodeTypeSHA3_512 = 10;
inline constexpr TCodeType CodeTypeBLAKE2b = 11;
inline constexpr TCodeType CodeTypeBLAKE3 = 12;
inline constexpr TCodeType CodeTypeXXH64 = 13;
inline constexpr TCodeType CodeTypeXXH3 = 14;
inline constexpr TCodeType CodeTypeXXH128 = 15;

// One hash type CreateHashByType makes.
struct TCodeTypeEntry {
  std::string_view Name;  // as in lists, settings and tags, e.g. "SHA3-256"
  TCodeType Type;
  int32_t DigestSize;  // bytes
};

// Every hash type CreateHashByType makes, in the order the windows list them
// ("none" is not among them; lists put it last). A table fixed at compile
// time, so it may be read during static initialisation.
std::span<const TCodeTypeEntry> CodeTypeEntries();

// The type of a name in CodeTypeEntries; any other text, "none" and the
// empty text included, 0. Exact and case-sensitive.
TCodeType CodeTypeFromName(std::string_view Name);

// The digest size in bytes of a type in CodeTypeEntries, as its hash object
// gives it, without making one; 0 for any other number.
int32_t DigestSizeOf(TCodeType Type);

// Whether a file hashed with Type is better read ahead on a second thread,
// so that reading overlaps with hashing: true for the types that hash slower
// than the page cache gives bytes. CRC32 and the xxHash family run many
// times faster than a read, so handing their bytes from one thread to the
// other costs more than the overlap saves; their reads and their pass stay on
// one thread, where the bytes just read are still in the cache.
constexpr bool ReadAheadPays(TCodeType Type) {
  return Type != CodeTypeCRC32 && Type != CodeTypeXXH64 && Type != CodeTypeXXH3 && Type != CodeTypeXXH128;
}

// Whether a large file hashed with Type is better read on two threads in
// turns, each slot hashed by the core that read it: true for the types that
// hash faster than one thread reads (two readers then feed them faster than
// one) and for BLAKE3, whose slots two cores hash at once as subtrees.
constexpr bool TurnsPay(TCodeType Type) { return !ReadAheadPays(Type) || Type == CodeTypeBLAKE3; }

// A new hash object of a type in CodeTypeEntries. Any other number raises
// std::runtime_error "Unknown hash type: N" (N in decimal) before anything is
// allocated.
std::unique_ptr<AHash> CreateHashByType(int Type);
