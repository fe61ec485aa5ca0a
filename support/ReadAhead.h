// Large reads handed out as chunks of a fixed size: a ring of large buffers
// filled with few read calls (each read call costs more than the bytes it
// copies), taken back by one consumer in whole chunks without a copy. The
// ring can be filled ahead by a reader thread, so that reading overlaps with
// hashing (the callers ask for it where the hashing is slower than the
// reading). Knows nothing of files: reads go through a callable.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Buffers a TReadAhead may borrow and give back, so that a reader of many
// inputs in turn allocates them (and the system maps their pages) once, not
// once an input. Used by one thread at a time.
struct TReadAheadBuffers {
  size_t Size = 0;  // the bytes of each buffer
  std::vector<std::unique_ptr<uint8_t[]>> Free;
};

class TReadAhead {
 public:
  // Reads up to Len bytes into Buf: the count read, 0 at the end of the
  // input. Throws on a read error. Called by one thread at a time, in order.
  using TReadFunction = std::function<size_t(uint8_t* Buf, size_t Len)>;
  // Called on the reading thread after the reads of each slot (the last
  // read of the input included); throws when the bytes read can no longer
  // be trusted (the input changed meanwhile). Its error voids the whole slot.
  using TCheckFunction = std::function<void()>;

  // One chunk for the consumer: ChunkSize bytes, or fewer at the end.
  struct TChunk {
    const uint8_t* Data = nullptr;
    size_t Bytes = 0;
    // A read returned 0 (the input ended) and this chunk holds the last
    // bytes obtained; no further chunk follows.
    bool AtEnd = false;
    // No further chunk follows (AtEnd, or Limit was reached).
    bool Final = false;
  };

  // SlotSize is a multiple of ChunkSize; Slots >= 2. Reading stops once
  // Limit bytes (when >= 0) have been obtained, as a reader that knows the
  // input's size stops; the input's real end is read otherwise. Nothing is
  // read before the first NextChunk, and without ReaderThread a slot is read
  // only when the consumer needs it. With ReaderThread the first slot is read
  // on the consumer's thread, so an input that fits in it never starts a
  // thread; the rest is read ahead by at most Slots - 1 slots. Check (may be
  // empty) runs after each slot's reads, not after each read call. Buffers
  // (may be null) lends the slots' buffers of SlotSize bytes and gets them
  // back, with any made meanwhile, when this ends; it must outlive this.
  TReadAhead(TReadFunction Read, int64_t Limit, size_t ChunkSize, size_t SlotSize, size_t Slots,
             bool ReaderThread, TCheckFunction Check = {}, TReadAheadBuffers* Buffers = nullptr);
  // Stops the reader (after the read in hand) and waits for it.
  ~TReadAhead();
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  // The next chunk, in the order of the input. Every chunk but the last is
  // ChunkSize bytes long. A read error is thrown here once the whole chunks
  // read before it have been taken; an error of Check before any chunk of
  // its slot is given. Not after a chunk marked Final.
  TChunk NextChunk();

 private:
  struct TSlot {
    std::unique_ptr<uint8_t[]> Buffer;
    size_t Bytes = 0;
    bool AtEnd = false;
    bool Final = false;
    std::exception_ptr Error;
    bool Filled = false;  // guarded by Lock
  };

  // Fills Slot with reads until it is full or the input ends; true when it
  // is the last slot. Reader thread, or the consumer's without one.
  bool Fill(TSlot& Slot);
  void ReaderLoop();
  // Makes Slots[Taken] the consumer's slot, waiting or reading as needed.
  void TakeSlot();

  TReadFunction Read;
  TCheckFunction Check;
  const int64_t Limit;
  const size_t ChunkSize;
  const size_t SlotSize;
  const bool UseReaderThread;
  std::vector<TSlot> Ring;
  TReadAheadBuffers* const Lender;
  int64_t Total = 0;      // bytes obtained; the filling thread only
  size_t Taken = 0;       // index of the consumer's slot; consumer only
  size_t Offset = 0;      // bytes of it already given out; consumer only
  bool HaveSlot = false;  // consumer only
  bool Started = false;   // first slot read; consumer only
  std::mutex Lock;
  std::condition_variable Changed;
  bool Cancelled = false;  // guarded by Lock
  std::thread Reader;
};
