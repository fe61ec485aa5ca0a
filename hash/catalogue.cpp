// The type catalogue and the factory.
#include "catalogue.h"

#include <array>
#include <stdexcept>
#include <string>

#include "crc32.h"
#include "elf.h"
#include "md5.h"
#include "sha1.h"
#include "sha256.h"
#include "sha512.h"

namespace {

struct TCodeTypeName {
  std::string_view Name;
  TCodeType Type;
};

constexpr std::array<TCodeTypeName, 6> CodeTypeNames{{
    {"MD5", CodeTypeMD5},
    {"SHA1", CodeTypeSHA1},
    {"CRC32", CodeTypeCRC32},
    {"ELF", CodeTypeELF},
    {"SHA256", CodeTypeSHA256},
    {"SHA512", CodeTypeSHA512},
}};

}  // namespace

TCodeType CodeTypeFromName(std::string_view Name) {
  for (const auto& Entry : CodeTypeNames)
    if (Entry.Name == Name) return Entry.Type;
  return CodeTypeNone;
}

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
    default:
      throw std::runtime_error("Unknown hash type: " + std::to_string(Type));
  }
}
