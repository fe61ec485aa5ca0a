// A hash fed slot by slot from two threads reading in turns.
#include "HashInTurns.h"

#include "ahash.h"
#include "blake3.h"

namespace {

// Slot chunks are 1024-byte BLAKE3 chunks, so 1 MiB gives 1024 per slot; the assert requires a
// power of two no larger than what one split may take.
constexpr size_t kSlotChunks = kTurnSlotSize / 1024;
static_assert(kSlotChunks <= TBLAKE3Hash::MaxSplitChunks && (kSlotChunks & (kSlotChunks - 1)) == 0);

}  // namespace

bool HashInTurnsPays(TCodeType Type, int64_t Size) {
  // A 4 MiB input (4194304 bytes) pays for a type where turns pay; one byte less does not.
  return TurnsPay(Type) && Size >= static_cast<int64_t>(4 * kTurnSlotSize);
}

void FeedHashInTurns(const TPositionalRead& Read, AHash& Hash, TCodeType Type, const TTurnHooks& Hooks) {
  // Null for other types, or when the object is no TBLAKE3Hash; then every slot is fed whole.
  auto* const Tree = Type == CodeTypeBLAKE3 ? dynamic_cast<TBLAKE3Hash*>(&Hash) : nullptr;
  ReadInTurns(
      Read, kTurnSlotSize,
      [&Hooks, Tree](const TTurnSlot& Slot, uint8_t* Halves) {
        if (Hooks.SlotRead) Hooks.SlotRead(Slot);
        // The slot's first chunk number is its index times 1024 (slot 3 starts at chunk 3072); the
        // final slot is never split, since it may be short and must close the hash.
        if (Tree && !Slot.Final)
          TBLAKE3Hash::SubtreeHalves(Slot.Data, kSlotChunks, Slot.Index * kSlotChunks, Halves);
      },
      [&](const TTurnSlot& Slot, const uint8_t* Halves) {
        if (Hooks.BeforeFeed) Hooks.BeforeFeed(Slot);
        if (Tree && !Slot.Final)
          Tree->FeedSubtreeHalves(Halves, kSlotChunks);
        else
          Hash.FeedBuffer(Slot.Data, static_cast<int32_t>(Slot.Bytes), Slot.Final);
        if (Hooks.AfterFeed) Hooks.AfterFeed(Slot);
      },
      64);
}
