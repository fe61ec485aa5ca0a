// Shared helpers of the hash engine tests: driving the engine with a chosen
// chunking; the independent oracles are the test support library's
// OracleDigest.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ElfReference.h"
#include "OracleDigest.h"
#include "hash_engine.h"

// A test name part for a hash type number (letters, digits and "_" only).
inline std::string TypeName(int Type) {
  static const char* const Names[] = {"none",   "MD5",    "SHA1",   "CRC32",    "ELF",      "SHA256",
                                      "SHA512", "SHA224", "SHA384", "SHA3_256", "SHA3_512", "BLAKE2b",
                                      "BLAKE3", "XXH64",  "XXH3",   "XXH128"};
  return Type >= 0 && Type <= 15 ? Names[Type] : "type" + std::to_string(Type);
}

// Every type the engine makes, by number.
inline std::vector<int> EngineTypes() {
  std::vector<int> Types;
  for (const auto& Entry : CodeTypeEntries()) Types.push_back(Entry.Type);
  return Types;
}

inline const uint8_t* Bytes(const std::string& Text) { return reinterpret_cast<const uint8_t*>(Text.data()); }

// Feeds Message to a new hash of Type: first the non-last buffers of the
// given sizes (each a multiple of 64), then the rest as the last buffer.
inline std::string DigestTextFedAs(int Type, const std::string& Message,
                                   const std::vector<size_t>& NonLastSizes = {}) {
  auto Hash = CreateHashByType(Type);
  std::vector<uint8_t> Digest(static_cast<size_t>(Hash->GetDigestSize()));
  Hash->StartDigest(Digest.data(), std::string());
  size_t At = 0;
  for (size_t Size : NonLastSizes) {
    Hash->FeedBuffer(Bytes(Message) + At, static_cast<int32_t>(Size), false);
    At += Size;
  }
  Hash->FeedBuffer(Bytes(Message) + At, static_cast<int32_t>(Message.size() - At), true);
  return DigestResultText(*Hash, Digest.data());
}

inline std::string Hex(const uint8_t* Data, size_t Size) {
  return DigestToText(Data, static_cast<int32_t>(Size));
}

// The ELF hash exactly as the System V ABI prints it.
inline uint32_t ElfReference(const uint8_t* Name, size_t Size) { return SystemVElf(0, Name, Size); }
