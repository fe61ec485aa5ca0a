// One file hashed to its end with the hash engine: read in reads of up to
// 1 MiB (a read call costs more than its bytes) and fed in 16384-byte chunks, each
// whole unless the file ends, until a read returns nothing. A regular file whose size lies (/proc/version
// reports 0 bytes) is read to its real end, as coreutils reads it; the window's worker keeps its own rule of
// failing a file that changes while it is read. A large regular file hashed with CRC32, the xxHash family or
// BLAKE3 is read on two threads in turns instead (support's HashInTurns), in 1 MiB slots, to its real end
// too.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CliHost.h"
#include "DigestTypes.h"
#include "ReadAhead.h"
#include "ahash.h"
#include "catalogue.h"

struct TFileDigest {
  bool Ok = false;
  std::string Digest;    // lower-case hexadecimal, as the window shows it, when Ok
  std::string Error;     // why not, when not Ok: the system's text for the error
  bool Missing = false;  // not Ok because nothing has that name
};

// Hashes files one after another, reusing its hash objects. Used by one thread.
class TFileDigester {
 public:
  static constexpr size_t ChunkSize = 16384;          // a multiple of the 64-byte block
  static constexpr size_t ReadSize = 64 * ChunkSize;  // 1 MiB reads at most ...
  static constexpr size_t ReadSlots = 4;              // ... and 4 of them ahead, on a
                                                      // reader thread where it pays

  // Reads of SlotSize bytes (a multiple of ChunkSize, at most ReadSize), so
  // that its read-ahead holds at most ReadSlots * SlotSize bytes. TwoCores:
  // a large regular file hashed with a type where it pays (HashInTurnsPays)
  // is read on two threads in turns (the digester is the only one at work).
  explicit TFileDigester(size_t SlotSize = ReadSize, bool TwoCores = false);

  // Hashes Path ("-": standard input) with Type, a type the catalogue knows,
  // to a digest of DigestSize bytes: the type's own size, or for BLAKE2b any
  // size 1..64 (b2sum -l). Path fails without a byte read when it is the
  // stream Refused.
  TFileDigest Digest(const std::string& Path, TCodeType Type, int32_t DigestSize,
                     const std::optional<TStreamId>& Refused = {});

  // Hashes Path once with every type of Types (each of its own length) and
  // gives their digests in Digests, in that order (when the result is Ok).
  // Standard input is never read this way: it could not be read again.
  TFileDigest DigestAll(const std::string& Path, const std::vector<TDigestType>& Types,
                        std::vector<std::string>& Digests, const std::optional<TStreamId>& Refused = {});

 private:
  // Feeds the open file to Hash through the read-ahead ring, or on two
  // threads in turns. Throws std::runtime_error on a read error.
  void FeedFromRing(AHash& Hash, TCodeType Type);
  void FeedInTurns(AHash& Hash, TCodeType Type);

  const size_t SlotSize;
  const bool TwoCores;
  TReadAheadBuffers Buffers;  // the read-ahead's, kept from file to file

  THashCache Hashes;
  std::vector<uint8_t> DigestBytes;
  TInputFile File;
};
