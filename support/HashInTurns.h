// A hash fed from an input read on two threads in turns (ReadInTurns): each
// slot fed in its turn, or, for BLAKE3, each whole slot hashed as a subtree
// on the thread that read it and only its two values fed in turn. Shared by
// vorbinsum and the window's worker, which add their own checks and
// progress through the hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "ReadInTurns.h"
#include "catalogue.h"

class AHash;

// Slots of 1 MiB: a power of two chunks for BLAKE3's subtrees, large enough
// that handing a slot on costs little beside reading it.
inline constexpr size_t kTurnSlotSize = 1024 * 1024;

// Whether an input of Size bytes hashed with Type is worth reading in turns:
// a type where that pays (TurnsPay) and an input of at least four slots, so
// that the second thread has work enough to pay for starting it.
bool HashInTurnsPays(TCodeType Type, int64_t Size);

struct TTurnHooks {
  // On the thread that read the slot, after its reads (may throw: the slot
  // and all after it are then lost, and the error is the caller's).
  std::function<void(const TTurnSlot& Slot)> SlotRead;
  // In the slot's turn, before and after it is fed (may throw, as above).
  std::function<void(const TTurnSlot& Slot)> BeforeFeed;
  std::function<void(const TTurnSlot& Slot)> AfterFeed;
};

// Feeds Hash (of Type, started) with the whole input, the last slot as the
// last buffer. Errors of Read, of the hooks and of the engine are thrown
// here, as ReadInTurns throws them.
void FeedHashInTurns(const TPositionalRead& Read, AHash& Hash, TCodeType Type, const TTurnHooks& Hooks = {});
