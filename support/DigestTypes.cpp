// The type table of checksum lists and vorbinsum, filled from the hash catalogue.
#include "DigestTypes.h"

#include <algorithm>
#include <array>

#include "AsciiCase.h"

namespace {

struct TTableRow {
  std::string_view Name;      // as the catalogue spells it
  std::string_view Program;   // coreutils' program for it
  std::string_view OtherTag;  // another tag list lines use for it
};

// The order is the order of --help and of messages.
constexpr std::array<TTableRow, 6> Table{{
    {"MD5", "md5sum", ""},
    {"SHA1", "sha1sum", ""},
    {"SHA256", "sha256sum", "SHA2-256"},
    {"SHA512", "sha512sum", "SHA2-512"},
    {"CRC32", "", ""},
    {"ELF", "", ""},
}};

std::vector<TDigestType> BuildKnownTypes() {
  std::vector<TDigestType> Known;
  for (const TTableRow& Row : Table) {
    const TCodeType Type = CodeTypeFromName(Row.Name);
    if (Type == CodeTypeNone) continue;  // not in this build's catalogue yet
    TDigestType Entry;
    Entry.Type = Type;
    Entry.Name = std::string(Row.Name);
    Entry.Program = std::string(Row.Program);
    Entry.HexLength = static_cast<size_t>(CreateHashByType(Type)->GetDigestSize()) * 2;
    Known.push_back(std::move(Entry));
  }
  return Known;
}

}  // namespace

const std::vector<TDigestType>& KnownDigestTypes() {
  static const std::vector<TDigestType> Known = BuildKnownTypes();
  return Known;
}

std::optional<TDigestType> DigestTypeFromName(std::string_view Name) {
  const std::string Wanted = AsciiUpperText(std::string(Name));
  for (const TDigestType& Entry : KnownDigestTypes()) {
    if (Entry.Name == Wanted) return Entry;
    for (const TTableRow& Row : Table)
      if (Row.Name == Entry.Name && !Row.OtherTag.empty() && Row.OtherTag == Wanted) return Entry;
  }
  return std::nullopt;
}

std::vector<TDigestType> DigestTypesFromLength(size_t HexLength) {
  std::vector<TDigestType> Found;
  for (const TDigestType& Entry : KnownDigestTypes())
    if (Entry.HexLength == HexLength) Found.push_back(Entry);
  return Found;
}

std::string DigestTypeNamesForHumans() {
  const std::vector<TDigestType>& Known = KnownDigestTypes();
  std::string Text;
  for (size_t I = 0; I < Known.size(); ++I) {
    if (I != 0) Text += I + 1 == Known.size() ? " or " : ", ";
    Text += AsciiLowerText(std::string(Known[I].Name));
  }
  return Text;
}
