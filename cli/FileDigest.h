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
  // Below this, starting a second thread for several types costs more than
  // it saves.
  static constexpr size_t SplitFromBytes = 4 * ReadSize;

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

  // Hashes Path ("-": standard input) once with every type of Types, none
  // empty, each of its own length (BLAKE2b may be shorter), and gives their
  // digests in Digests, in that order (when the result is Ok). Refused as for
  // Digest. With TwoCores, an input of SplitFromBytes or more (or of no
  // known size) is hashed with about half the types on a second thread.
  TFileDigest DigestAll(const std::string& Path, const std::vector<TDigestType>& Types,
                        std::vector<std::string>& Digests, const std::optional<TStreamId>& Refused = {});

 private:
  // Feeds the open file to Hash through the read-ahead ring (filled by a
  // reader thread of its own with ReaderThread), or on two threads in turns.
  // Throws std::runtime_error on a read error.
  void FeedFromRing(AHash& Hash, bool ReaderThread);
  void FeedInTurns(AHash& Hash, TCodeType Type);
  // The open file's digests of Types, all on this thread, or split between
  // this one and another. Throw as FeedFromRing does.
  std::vector<std::string> DigestOnOneCore(const std::vector<TDigestType>& Types);
  std::vector<std::string> DigestOnTwoCores(const std::vector<TDigestType>& Types);
  // Feeds the open file to First on this thread and to Second on another at
  // once, a block of SlotSize bytes at a time, the next block read while the
  // other thread still hashes the last one.
  void FeedOnTwoCores(AHash& First, AHash& Second);
  // Reads into Block until it holds Size bytes or the file ends: the count.
  size_t ReadBlock(uint8_t* Block, size_t Size);

  const size_t SlotSize;
  const bool TwoCores;
  TReadAheadBuffers Buffers;  // the read-ahead's, kept from file to file

  THashCache Hashes;
  std::vector<uint8_t> DigestBytes;
  TInputFile File;
};
