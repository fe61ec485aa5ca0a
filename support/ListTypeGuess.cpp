// Deciding the type of a list's untagged lines from the first file that
// matches.
#include "ListTypeGuess.h"

#include <algorithm>

// The lock is taken only for Guessable lines; any other line, or a length not yet decided, gets
// its likeliest type.
TDigestType TListTypeGuess::FirstType(const TLine& Line) const {
  if (Line.Guessable) {
    std::lock_guard Guard(Lock);
    const auto Found = Decided.find(Line.HexLength);
    if (Found != Decided.end()) return Found->second;
  }
  return Line.Likeliest;
}

std::vector<TDigestType> TListTypeGuess::RetryTypes(const TLine& Line, const TDigestType& Tried) const {
  if (!Line.Guessable) return {};
  const size_t Length = Line.HexLength;
  {
    std::lock_guard Guard(Lock);
    const auto Found = Decided.find(Length);
    if (Found != Decided.end()) {
      // Decided as the type already tried: another read would give the same digest, so the file
      // simply fails.
      if (Found->second.Type == Tried.Type && Found->second.HexLength == Tried.HexLength) return {};
      return {Found->second};
    }
  }
  // While undecided, every type of this length except Tried is returned, so that one read can
  // compute them all.
  std::vector<TDigestType> Others = DigestTypesOfHexLength(Length);
  std::erase_if(Others, [&Tried](const TDigestType& Type) {
    return Type.Type == Tried.Type && Type.HexLength == Tried.HexLength;
  });
  return Others;
}

void TListTypeGuess::Matched(const TLine& Line, const TDigestType& Type) {
  if (!Line.Guessable) return;
  std::lock_guard Guard(Lock);
  // try_emplace keeps the first decision, so a match under another type on the other thread cannot
  // replace it.
  Decided.try_emplace(Line.HexLength, Type);
}

std::vector<TDigestType> TListTypeGuess::Surprises() const {
  std::vector<TDigestType> Found;
  std::lock_guard Guard(Lock);
  for (const auto& [Length, Type] : Decided) {
    // Surprising when the length alone names no single type, or names a different one.
    const std::vector<TDigestType> Usual = DigestTypesFromLength(Length);
    if (Usual.size() != 1 || Usual.front().Type != Type.Type) Found.push_back(Type);
  }
  return Found;
}
