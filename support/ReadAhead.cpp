// The reader thread and the consumer's side of the read-ahead ring.
#include "ReadAhead.h"

#include <system_error>
#include <utility>

TReadAhead::TReadAhead(TReadFunction ReadFunction, int64_t ReadLimit, size_t Chunk, size_t Slot, size_t Slots,
                       bool ReaderThread, TCheckFunction CheckFunction, TReadAheadBuffers* Buffers)
    : Read(std::move(ReadFunction)),
      Check(std::move(CheckFunction)),
      Limit(ReadLimit),
      ChunkSize(Chunk),
      SlotSize(Slot),
      UseReaderThread(ReaderThread),
      Ring(ReaderThread ? (Slots < 2 ? 2 : Slots) : 1),
      Lender(Buffers) {
  if (Lender == nullptr) return;
  if (Lender->Size != SlotSize) {
    Lender->Free.clear();
    Lender->Size = SlotSize;
  }
  for (TSlot& Each : Ring) {
    if (Lender->Free.empty()) break;
    Each.Buffer = std::move(Lender->Free.back());
    Lender->Free.pop_back();
  }
}

TReadAhead::~TReadAhead() {
  {
    std::lock_guard Guard(Lock);
    Cancelled = true;
  }
  Changed.notify_all();
  if (Reader.joinable()) Reader.join();
  if (Lender == nullptr) return;
  for (TSlot& Each : Ring)
    if (Each.Buffer) Lender->Free.push_back(std::move(Each.Buffer));
}

bool TReadAhead::Fill(TSlot& Slot) {
  // Allocated at its first use: a small input needs the first slot only.
  if (!Slot.Buffer) Slot.Buffer = std::make_unique_for_overwrite<uint8_t[]>(SlotSize);
  Slot.Bytes = 0;
  Slot.AtEnd = false;
  Slot.Final = false;
  Slot.Error = nullptr;
  try {
    while (Slot.Bytes < SlotSize) {
      {
        // A consumer that has gone needs no more bytes.
        std::lock_guard Guard(Lock);
        if (Cancelled) break;
      }
      const size_t Got = Read(Slot.Buffer.get() + Slot.Bytes, SlotSize - Slot.Bytes);
      if (Got == 0) {
        Slot.AtEnd = true;
        break;
      }
      Slot.Bytes += Got;
      Total += static_cast<int64_t>(Got);
      if (Limit >= 0 && Total >= Limit) break;
    }
  } catch (...) {
    Slot.Error = std::current_exception();
  }
  if (Check && !Slot.Error) {
    try {
      Check();
    } catch (...) {
      // None of the slot's bytes is handed out: the input may have changed
      // under any of them.
      Slot.Bytes = 0;
      Slot.Error = std::current_exception();
    }
  }
  Slot.Final = Slot.Bytes < SlotSize || Slot.AtEnd || Slot.Error != nullptr || (Limit >= 0 && Total >= Limit);
  return Slot.Final;
}

void TReadAhead::ReaderLoop() {
  for (size_t Index = 1;; Index = (Index + 1) % Ring.size()) {
    {
      std::unique_lock Guard(Lock);
      Changed.wait(Guard, [&] { return Cancelled || !Ring[Index].Filled; });
      if (Cancelled) return;
    }
    const bool Last = Fill(Ring[Index]);
    {
      std::lock_guard Guard(Lock);
      Ring[Index].Filled = true;
    }
    Changed.notify_all();
    if (Last) return;
  }
}

void TReadAhead::TakeSlot() {
  if (!Started) {
    Started = true;
    const bool Last = Fill(Ring[0]);
    Ring[0].Filled = true;  // no reader thread yet
    Taken = 0;
    Offset = 0;
    HaveSlot = true;
    if (Last || !UseReaderThread) return;
    try {
      Reader = std::thread([this] { ReaderLoop(); });
    } catch (const std::system_error&) {
      // No thread to be had: the consumer reads each slot itself.
    }
    return;
  }
  if (Reader.joinable()) {
    {
      std::lock_guard Guard(Lock);
      Ring[Taken].Filled = false;
    }
    Changed.notify_all();
  }
  Taken = (Taken + 1) % Ring.size();
  Offset = 0;
  if (Reader.joinable()) {
    std::unique_lock Guard(Lock);
    Changed.wait(Guard, [&] { return Ring[Taken].Filled; });
  } else {
    Fill(Ring[Taken]);
    Ring[Taken].Filled = true;
  }
}

TReadAhead::TChunk TReadAhead::NextChunk() {
  if (!HaveSlot || (Offset == Ring[Taken].Bytes && !Ring[Taken].Final)) TakeSlot();
  const TSlot& Slot = Ring[Taken];
  const size_t Left = Slot.Bytes - Offset;
  if (Slot.Error && Left < ChunkSize) std::rethrow_exception(Slot.Error);
  TChunk Chunk;
  Chunk.Data = Slot.Buffer.get() + Offset;
  Chunk.Bytes = Left < ChunkSize ? Left : ChunkSize;
  Offset += Chunk.Bytes;
  // The end of the input is told with the chunk that falls short of a whole
  // one; after a whole last chunk an empty one carries it, as a plain read
  // loop would see it.
  if (Slot.Final && Slot.Error == nullptr && Offset == Slot.Bytes &&
      !(Slot.AtEnd && Chunk.Bytes == ChunkSize)) {
    Chunk.Final = true;
    Chunk.AtEnd = Slot.AtEnd;
  }
  return Chunk;
}
