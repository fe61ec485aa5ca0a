// Reading and hashing one input on two cores at once. The input is cut into
// slots of a fixed size; two threads take every other slot, each reading its
// slot with positional reads into a buffer of its own and then handing it on
// in the input's order. A slot is thus handed on by the core that read it,
// while its bytes are still in that core's cache, and the other core reads
// the next slot meanwhile: a hash that runs faster than the page cache gives
// bytes (CRC32, the xxHash family) goes at the speed of two readers, not one,
// and BLAKE3, whose slots can be hashed as subtrees on their own, gets both
// cores. Only for inputs that can be read at any place (regular files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

struct TTurnSlot {
  const uint8_t* Data = nullptr;
  size_t Bytes = 0;    // the slot size, or fewer in the last slot
  uint64_t Index = 0;  // 0 for the input's first slot
  // The last slot: fewer bytes than the slot size (0 included) were read.
  bool Final = false;
};

// Reads up to Len bytes at Offset into Buf: the count read, 0 at the end of
// the input. Throws on a read error. Called from both threads at once.
using TPositionalRead = std::function<size_t(uint8_t* Buf, size_t Len, uint64_t Offset)>;
// Work on a slot that does not depend on the slots before it; may run for two
// slots at once, one on each thread. Scratch is the thread's own (the same
// for every slot it reads), for what Turn needs of it.
using TSlotWork = std::function<void(const TTurnSlot& Slot, uint8_t* Scratch)>;
// The slot's turn: called for every slot in the input's order, one at a
// time, on the thread that read it, after its Work and after the Turn of the
// slot before it has returned.
using TSlotTurn = std::function<void(const TTurnSlot& Slot, uint8_t* Scratch)>;

// Reads the input from offset 0 to its end in slots of SlotSize bytes, with
// Work (may be empty) and Turn for each slot up to and including the final
// one; the slot after the first one found short (the input grew meanwhile)
// is never handed on. A read error, or an exception of Work or Turn, stops
// both threads; it is thrown here once every slot before the failed one has
// had its turn. The second thread is the caller's helper: when the system
// refuses a thread, the caller reads every slot itself. Scratch holds
// ScratchSize bytes a thread.
void ReadInTurns(const TPositionalRead& Read, size_t SlotSize, const TSlotWork& Work, const TSlotTurn& Turn,
                 size_t ScratchSize = 0);
