// The hash types named on vorbinsum's command line and in checksum lists:
// each catalogue type with the coreutils program it stands in for, the names
// a list line may tag it with, and the length of its digest text. Built from
// the hash catalogue, so a type the catalogue learns shows up here as soon as
// this table names it. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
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
// is BLAKE2b of another length, no catalogue type).
std::optional<TDigestType> DigestTypeFromName(std::string_view Name);

// The types an untagged digest text of HexLength characters may be, in the
// table's order: none, one, or more than one (8: CRC32 and ELF; 16: XXH64
// and XXH3). 32, 40, 64 and 128 stay MD5, SHA1, SHA256 and SHA512 alone:
// the newer types of those lengths are never taken from the length.
std::vector<TDigestType> DigestTypesFromLength(size_t HexLength);

// "md5, sha1, crc32 or elf": the known names in lower case, for messages.
std::string DigestTypeNamesForHumans();
