// The type table of checksum lists and vorbinsum, filled from the hash catalogue.
#include "DigestTypes.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "AsciiCase.h"
#include "blake2b.h"

namespace {

struct TTableRow {
  std::string_view Name;     // as the catalogue spells it
  std::string_view Program;  // coreutils' program for it
  // Other tags list lines use for it (OpenSSL 3's names), or empty.
  std::array<std::string_view, 2> OtherTags;
  // Whether an untagged digest of its length may be this type. The lengths
  // of MD5 (32), SHA-1 (40), SHA-256 (64) and SHA-512 (128) keep the meaning
  // they have always had, so SHA3-256, SHA3-512, BLAKE2b, BLAKE3 and XXH128,
  // which share them, need a tag or -a; XXH64 and XXH3 share 16 digits with
  // each other only, which leaves those ambiguous, as CRC32 and ELF are at 8.
  // BLAKE2b of other lengths (b2sum -l) has its own tag, "BLAKE2b-N".
  bool ByLength;
};

// The order is the order of --help and of messages.
constexpr std::array<TTableRow, 15> Table{{
    {"MD5", "md5sum", {}, true},
    {"SHA1", "sha1sum", {}, true},
    {"SHA224", "sha224sum", {"SHA2-224"}, true},
    {"SHA256", "sha256sum", {"SHA2-256"}, true},
    {"SHA384", "sha384sum", {"SHA2-384"}, true},
    {"SHA512", "sha512sum", {"SHA2-512"}, true},
    {"SHA3-256", "", {}, false},
    {"SHA3-512", "", {}, false},
    // b2sum --tag writes "BLAKE2b", OpenSSL "BLAKE2B-512"; b2sum -l N writes
    // "BLAKE2b-N", of another length (Blake2bFromTag).
    {"BLAKE2b", "b2sum", {"BLAKE2B-512", "BLAKE2b-512"}, false},
    {"BLAKE3", "", {}, false},
    {"XXH64", "", {}, true},
    {"XXH3", "", {}, true},
    {"XXH128", "", {}, false},
    {"CRC32", "", {}, true},
    {"ELF", "", {}, true},
}};

const TTableRow* RowOf(std::string_view Name) {
  for (const TTableRow& Row : Table)
    if (Row.Name == Name) return &Row;
  return nullptr;
}

std::vector<TDigestType> BuildKnownTypes() {
  std::vector<TDigestType> Known;
  for (const TTableRow& Row : Table) {
    const TCodeType Type = CodeTypeFromName(Row.Name);
    if (Type == CodeTypeNone) continue;  // not in this build's catalogue yet
    TDigestType Entry;
    Entry.Type = Type;
    Entry.Name = std::string(Row.Name);
    Entry.Program = std::string(Row.Program);
    Entry.HexLength = static_cast<size_t>(DigestSizeOf(Type)) * 2;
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
    if (AsciiUpperText(Entry.Name) == Wanted) return Entry;
    for (std::string_view Tag : RowOf(Entry.Name)->OtherTags)
      if (!Tag.empty() && AsciiUpperText(std::string(Tag)) == Wanted) return Entry;
  }
  return std::nullopt;
}

std::vector<TDigestType> DigestTypesFromLength(size_t HexLength) {
  std::vector<TDigestType> Found;
  for (const TDigestType& Entry : KnownDigestTypes())
    if (Entry.HexLength == HexLength && RowOf(Entry.Name)->ByLength) Found.push_back(Entry);
  return Found;
}

std::vector<TDigestType> DigestTypesOfHexLength(size_t HexLength) {
  std::vector<TDigestType> Found = DigestTypesFromLength(HexLength);
  for (const TDigestType& Entry : KnownDigestTypes())
    if (Entry.HexLength == HexLength && !RowOf(Entry.Name)->ByLength) Found.push_back(Entry);
  const bool FullBlake2b =
      std::any_of(Found.begin(), Found.end(), [](const TDigestType& T) { return IsBlake2b(T); });
  if (!FullBlake2b && HexLength % 2 == 0)
    if (std::optional<TDigestType> Sized = Blake2bOfBits(static_cast<unsigned>(HexLength * 4)))
      Found.push_back(std::move(*Sized));
  return Found;
}

std::optional<TDigestType> DigestTypeOfListName(std::string_view ListPath) {
  const size_t Slash = ListPath.rfind('/');
  std::string Name =
      AsciiUpperText(std::string(Slash == std::string_view::npos ? ListPath : ListPath.substr(Slash + 1)));
  // What stands for the type: the part before "SUMS" ("SUMS.TXT"), or after
  // the last '.' (less a "SUM" after it).
  std::string Word;
  if (Name.ends_with(".TXT")) Name.resize(Name.size() - 4);
  if (Name.ends_with("SUMS")) {
    Word = Name.substr(0, Name.size() - 4);
  } else if (const size_t Dot = Name.rfind('.'); Dot != std::string::npos) {
    Word = Name.substr(Dot + 1);
    if (Word.ends_with("SUM")) Word.resize(Word.size() - 3);
  }
  if (Word.empty()) return std::nullopt;
  // The short names b2sum and b3sum lists are published under.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kShortNames{
      {{"B2", "BLAKE2b"}, {"BLAKE2", "BLAKE2b"}, {"B3", "BLAKE3"}, {"XXH3_64", "XXH3"}}};
  for (const auto& [Short, Full] : kShortNames)
    if (Word == Short) return DigestTypeFromName(Full);
  for (const TDigestType& Entry : KnownDigestTypes())
    if (AsciiUpperText(Entry.Name) == Word) return Entry;
  return std::nullopt;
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

std::optional<TDigestType> Blake2bOfBits(unsigned Bits) {
  if (Bits < 8 || Bits > 512 || Bits % 8 != 0) return std::nullopt;
  std::optional<TDigestType> Type = DigestTypeFromName("BLAKE2b");
  if (Type) Type->HexLength = Bits / 4;
  return Type;
}

std::optional<TDigestType> Blake2bFromTag(std::string_view Tag) {
  constexpr std::string_view Prefix = "BLAKE2b-";
  if (!Tag.starts_with(Prefix)) return std::nullopt;
  const std::string_view Digits = Tag.substr(Prefix.size());
  // At most three digits: no length b2sum takes has more.
  if (Digits.empty() || Digits.size() > 3 || Digits.front() == '0') return std::nullopt;
  unsigned Bits = 0;
  for (const char C : Digits) {
    if (C < '0' || C > '9') return std::nullopt;
    Bits = Bits * 10 + static_cast<unsigned>(C - '0');
  }
  return Blake2bOfBits(Bits);
}

std::optional<TDigestType> DigestTypeOf(TCodeType Type, size_t HexLength) {
  for (const TDigestType& Entry : KnownDigestTypes()) {
    if (Entry.Type != Type) continue;
    if (Entry.HexLength == HexLength) return Entry;
    if (IsBlake2b(Entry) && HexLength % 2 == 0) return Blake2bOfBits(static_cast<unsigned>(HexLength * 4));
  }
  return std::nullopt;
}

std::unique_ptr<AHash> CreateHashOf(const TDigestType& Type) {
  if (IsBlake2b(Type) && Type.HexLength != static_cast<size_t>(DigestSizeOf(Type.Type)) * 2)
    return CreateBlake2bHash(DigestBytesOf(Type));
  return CreateHashByType(Type.Type);
}

AHash& THashCache::For(TCodeType Type, size_t DigestBytes) {
  std::unique_ptr<AHash>& Hash = Made[{Type, DigestBytes}];
  if (Hash) return *Hash;
  std::unique_ptr<AHash> Fresh = CreateHashByType(Type);
  if (static_cast<size_t>(Fresh->GetDigestSize()) != DigestBytes) {
    // Only BLAKE2b comes in other lengths; CreateBlake2bHash refuses the rest.
    if (Type != CodeTypeBLAKE2b || DigestBytes < 1 || DigestBytes > 64)
      throw std::invalid_argument("no such digest size");
    Fresh = CreateBlake2bHash(static_cast<int32_t>(DigestBytes));
  }
  Hash = std::move(Fresh);
  return *Hash;
}

AHash& THashCache::For(const TDigestType& Type) {
  return For(Type.Type, static_cast<size_t>(DigestBytesOf(Type)));
}

bool IsBlake2b(const TDigestType& Type) { return Type.Name == "BLAKE2b"; }

std::string BsdTag(const TDigestType& Type) {
  constexpr size_t FullHexLength = 128;
  if (!IsBlake2b(Type) || Type.HexLength == FullHexLength) return Type.Name;
  return Type.Name + "-" + std::to_string(Type.HexLength * 4);
}
