// The type of a checksum list's untagged lines when their length alone may
// mislead. b3sum, b2sum -l 256, xxhsum -H128 and others write untagged lines
// whose lengths SHA-256 and MD5 lines have too; read by length, every intact
// file of such a list would be called FAILED. So, while no file of the list
// has matched under a type of that length, a file that fails under the
// likeliest type is tried under the other types of its length (one read for
// all of them), and the first type under which a file matches becomes the
// list's type for its untagged lines of that length. A changed file still
// fails: it matches under none. A real SHA-256 list decides SHA-256 with its
// first intact file and is read exactly as before.
//
// One object per list; any thread (the check window hashes on two).
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "ChecksumList.h"
#include "DigestTypes.h"

class TListTypeGuess {
 public:
  // What a list line is to the guess: whether it is Guessable (TListLine),
  // its digest's length and its likeliest type (its one type in Types).
  struct TLine {
    bool Guessable = false;
    size_t HexLength = 0;
    TDigestType Likeliest;
  };
  static TLine Of(const TListLine& Line) {
    return {Line.Guessable, Line.Entry.Digest.size(),
            Line.Types.empty() ? TDigestType{} : Line.Types.front()};
  }

  // The type to hash the line's file with first: the list's type for its
  // length once decided, else the line's likeliest type.
  TDigestType FirstType(const TLine& Line) const;

  // After the line's file, hashed with Tried, did not match: the types to
  // try it under next, all in one read. The list's type for the length when
  // one was decided meanwhile (and is not Tried); while none is, every other
  // type of that length; else nothing. Nothing for a line that is not
  // Guessable.
  std::vector<TDigestType> RetryTypes(const TLine& Line, const TDigestType& Tried) const;

  // The line's file matched under Type: the list's type for that length,
  // unless one was decided before.
  void Matched(const TLine& Line, const TDigestType& Type);

  // The types decided for the list's untagged lines that differ from what
  // their length alone gives (for "read as BLAKE3").
  std::vector<TDigestType> Surprises() const;

 private:
  mutable std::mutex Lock;
  std::map<size_t, TDigestType> Decided;  // by digest length, under Lock
};
