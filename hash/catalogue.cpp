// The type catalogue and the factory.
#include "catalogue.h"

#include <array>
#include <stdexcept>
#include <string>

#include "blake2b.h"
#include "blake3.h"
#include "crc32.h"
#include "elf.h"
#include "md5.h"
#include "sha1.h"
#include "sha224.h"
#include "sha256.h"
#include "sha3.h"
#include "sha384.h"
#include "sha512.h"
#include "xxh3.h"
#include "xxh64.h"

namespace {

// The windows' order: the first six types as they have always stood, then
// the SHA-2 relatives, SHA-3, BLAKE2b, BLAKE3 and the xxHash family.
constexpr std::array<TCodeTypeEntry, 15> Entries{{
    {"MD5", CodeTypeMD5, 16},
    {"SHA1", CodeTypeSHA1, 20},
    {"CRC32", CodeTypeCRC32, 4},
    {"ELF", CodeTypeELF, 4},
    {"SHA256", CodeTypeSHA256, 32},
    {"SHA512", CodeTypeSHA512, 64},
    {"SHA224", CodeTypeSHA224, 28},
    {"SHA384", CodeTypeSHA384, 48},
    {"SHA3-256", CodeTypeSHA3_256, 32},
    {"SHA3-512", CodeTypeSHA3_512, 64},
    {"BLAKE2b", CodeTypeBLAKE2b, 64},
    {"BLAKE3", CodeTypeBLAKE3, 32},
    {"XXH64", CodeTypeXXH64, 8},
    {"XXH3", CodeTypeXXH3, 8},
    {"XXH128", CodeTypeXXH128, 16},
}};

}  // namespace

// The span views the constexpr array Entries, which has static storage, so it stays valid for the
// whole run; its order is the order the lists show.
std::span<const TCodeTypeEntry> CodeTypeEntries() { return Entries; }

TCodeType CodeTypeFromName(std::string_view Name) {
  // Linear scan over the fifteen entries comparing whole names, so "sha256" or "SHA256 " find
  // nothing; the names are distinct, so at most one entry matches.
  for (const auto& Entry : Entries)
    if (Entry.Name == Name) return Entry.Type;
  // Also the result for "none" and for empty text, since no entry holds either.
  return CodeTypeNone;
}

int32_t DigestSizeOf(TCodeType Type) {
  // The same scan, keyed on the type number: 12 yields 32, for example.
  for (const auto& Entry : Entries)
    if (Entry.Type == Type) return Entry.DigestSize;
  // CodeTypeNone and every number above 15 land here.
  return 0;
}

// The parameter is int, not TCodeType, so 256 is not cut to 0; it falls to default and throws. The
// cases must stay in step with Entries, or a listed type throws here.
std::unique_ptr<AHash> CreateHashByType(int Type) {
  switch (Type) {
    case CodeTypeMD5:
      return std::make_unique<TMD5Hash>();
    case CodeTypeSHA1:
      return std::make_unique<TSHA1Hash>();
    case CodeTypeCRC32:
      return std::make_unique<TCRC32Hash>();
    case CodeTypeELF:
      return std::make_unique<TELFHash>();
    case CodeTypeSHA256:
      return std::make_unique<TSHA256Hash>();
    case CodeTypeSHA512:
      return std::make_unique<TSHA512Hash>();
    case CodeTypeSHA224:
      return std::make_unique<TSHA224Hash>();
    case CodeTypeSHA384:
      return std::make_unique<TSHA384Hash>();
    case CodeTypeSHA3_256:
      return std::make_unique<TSHA3_256Hash>();
    case CodeTypeSHA3_512:
      return std::make_unique<TSHA3_512Hash>();
    case CodeTypeBLAKE2b:
      return std::make_unique<TBLAKE2bHash>();
    case CodeTypeBLAKE3:
      return std::make_unique<TBLAKE3Hash>();
    case CodeTypeXXH64:
      return std::make_unique<TXXH64Hash>();
    case CodeTypeXXH3:
      return std::make_unique<TXXH3Hash>();
    case CodeTypeXXH128:
      return std::make_unique<TXXH128Hash>();
    default:
      // The number is written in decimal, so CodeTypeNone gives "Unknown hash type: 0".
      throw std::runtime_error("Unknown hash type: " + std::to_string(Type));
  }
}
