// The hash types named on vorbinsum's command line and in checksum lists:
// each catalogue type with the coreutils program it stands in for, the names
// a list line may tag it with, and the length of its digest text. Built from
// the hash catalogue, so a type the catalogue learns shows up here as soon as
// this table names it. Pure; any thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue.h"

struct TDigestType {
  TCodeType Type = CodeTypeNone;
  std::string Name;      // the catalogue's name: "MD5", "SHA256", ...
  std::string Program;   // the coreutils program it replaces, or empty
  size_t HexLength = 0;  // characters of its digest text
};

// The types the catalogue knows, in the table's order (MD5, SHA1, SHA224,
// SHA256, SHA384, SHA512, SHA3-256, SHA3-512, BLAKE2b, XXH64, XXH3, XXH128,
// CRC32, ELF; those the catalogue lacks are left out).
const std::vector<TDigestType>& KnownDigestTypes();

// The type named Name, in any case: a catalogue name ("sha256", "sha3-256",
// "blake2b", "xxh3"), or a tag another tool writes for it ("SHA2-256" and
// "BLAKE2B-512", as OpenSSL 3 does). Nothing for any other text ("BLAKE2b-256"
// is BLAKE2b of another length: Blake2bFromTag).
std::optional<TDigestType> DigestTypeFromName(std::string_view Name);

// The types an untagged digest text of HexLength characters may be, in the
// table's order: none, one, or more than one (8: CRC32 and ELF; 16: XXH64
// and XXH3). 32, 40, 64 and 128 stay MD5, SHA1, SHA256 and SHA512 alone:
// the newer types of those lengths are never taken from the length.
std::vector<TDigestType> DigestTypesFromLength(size_t HexLength);

// Every type whose digest text has HexLength characters, the usual ones of
// DigestTypesFromLength first, then the newer types of that length in the
// table's order, then BLAKE2b of that many bits (b2sum -l) when no full
// BLAKE2b has it. What an untagged digest may be when its length alone does
// not settle it (a b3sum or b2sum list read without a tag).
std::vector<TDigestType> DigestTypesOfHexLength(size_t HexLength);

// The type the file name of a checksum list names (the part after its last
// '/', any case): "<TYPE>SUMS" or "<TYPE>SUMS.txt" and a ".<type>" or
// ".<type>sum" suffix, TYPE a catalogue name ("SHA3-256SUMS", "XXH128SUMS",
// "f.iso.sha3-256") or a short name b2sum and b3sum lists go by ("B2SUMS",
// "b2sums.txt", "BLAKE2SUMS", ".b2" for BLAKE2b; "B3SUMS", ".b3" for BLAKE3).
// Nothing for a name that names no type ("CHECKSUMS", "SUMS", "f.txt").
// BLAKE2b comes back at its full length; a list's shorter digests are
// BLAKE2b of their own length (Blake2bOfBits).
std::optional<TDigestType> DigestTypeOfListName(std::string_view ListPath);

// "md5, sha1, crc32 or elf": the known names in lower case, for messages.
std::string DigestTypeNamesForHumans();

// BLAKE2b of Bits bits, as b2sum -l takes them: 8..512 in steps of 8. The
// BLAKE2b type with a digest text of Bits / 4 characters; nothing for any
// other number of bits, or when the catalogue lacks BLAKE2b.
std::optional<TDigestType> Blake2bOfBits(unsigned Bits);

// The type a b2sum -l line's tag names: "BLAKE2b-N" exactly as b2sum writes
// it (that case, N in decimal without leading zeros, a length Blake2bOfBits
// takes). Nothing for any other tag.
std::optional<TDigestType> Blake2bFromTag(std::string_view Tag);

// The known type with the number Type and a digest text of HexLength
// characters (BLAKE2b of that many bits when it is shorter than its own);
// nothing when there is none.
std::optional<TDigestType> DigestTypeOf(TCodeType Type, size_t HexLength);

// A new hash object of Type at its length: the catalogue's object, or for
// BLAKE2b of another length than 512 bits one of that length (b2sum -l).
std::unique_ptr<AHash> CreateHashOf(const TDigestType& Type);

// Hash objects made once and reused, one for each type and length (BLAKE2b
// comes in every length b2sum -l makes). Used by one thread.
class THashCache {
 public:
  // The object of Type giving DigestBytes bytes. Throws
  // std::invalid_argument for a length Type does not come in.
  AHash& For(TCodeType Type, size_t DigestBytes);
  AHash& For(const TDigestType& Type);

 private:
  std::map<std::pair<TCodeType, size_t>, std::unique_ptr<AHash>> Made;
};

// True when Type is BLAKE2b, of any length.
bool IsBlake2b(const TDigestType& Type);

// The tag a BSD-style line of Type carries: its name, and for BLAKE2b of
// another length than 512 bits "BLAKE2b-N" (N its bits), as b2sum writes.
std::string BsdTag(const TDigestType& Type);

// The bytes a digest of Type has.
inline int32_t DigestBytesOf(const TDigestType& Type) { return static_cast<int32_t>(Type.HexLength / 2); }
