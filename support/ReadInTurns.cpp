// Two threads reading every other slot and handing the slots on in order.
#include "ReadInTurns.h"

#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr uint64_t kNoSlot = std::numeric_limits<uint64_t>::max();

class TTurns {
 public:
  TTurns(const TPositionalRead& Read, size_t SlotSize, const TSlotWork& Work, const TSlotTurn& Turn,
         size_t ScratchSize)
      : Read_(Read), SlotSize_(SlotSize), Work_(Work), Turn_(Turn), ScratchSize_(ScratchSize) {}

  void Run() {
    // Both threads' buffers are made here, before any thread starts, so that
    // running out of memory is the caller's error, not the helper's end.
    const TBuffers Mine(SlotSize_, ScratchSize_);
    const TBuffers Helpers(SlotSize_, ScratchSize_);
    std::thread Helper;
    uint64_t Step = 2;
    try {
      Helper = std::thread([this, &Helpers] { Loop(1, 2, Helpers); });
    } catch (const std::system_error&) {
      Step = 1;
    }
    Loop(0, Step, Mine);
    if (Helper.joinable()) Helper.join();
    if (Error) std::rethrow_exception(Error);
  }

 private:
  struct TBuffers {
    TBuffers(size_t SlotSize, size_t ScratchSize)
        : Slot(std::make_unique_for_overwrite<uint8_t[]>(SlotSize)),
          Scratch(std::make_unique_for_overwrite<uint8_t[]>(ScratchSize + 1)) {}
    std::unique_ptr<uint8_t[]> Slot;
    std::unique_ptr<uint8_t[]> Scratch;
  };

  // Reads slots First, First + Step, ... until the final slot or a failure.
  // Every error of a slot is caught and handed to the caller in its turn.
  void Loop(uint64_t First, uint64_t Step, const TBuffers& Buffers) noexcept {
    uint8_t* const Buffer = Buffers.Slot.get();
    uint8_t* const Scratch = Buffers.Scratch.get();
    for (uint64_t Index = First;; Index += Step) {
      if (Beyond(Index)) return;
      TTurnSlot Slot{Buffer, 0, Index, false};
      std::exception_ptr Failure;
      try {
        Slot.Bytes = Fill(Buffer, Index);
        Slot.Final = Slot.Bytes < SlotSize_;
        if (Slot.Final) EndAt(Index);
        if (Work_) Work_(Slot, Scratch);
      } catch (...) {
        Failure = std::current_exception();
      }
      if (!WaitForTurn(Index)) return;
      if (!Failure) {
        try {
          Turn_(Slot, Scratch);
        } catch (...) {
          Failure = std::current_exception();
        }
      }
      if (Failure) {
        Fail(Index, Failure);
        return;
      }
      PassTurn(Index);
      if (Slot.Final) return;
    }
  }

  size_t Fill(uint8_t* Buffer, uint64_t Index) {
    size_t Got = 0;
    while (Got < SlotSize_) {
      const size_t Count = Read_(Buffer + Got, SlotSize_ - Got, Index * SlotSize_ + Got);
      if (Count == 0) break;
      Got += Count;
    }
    return Got;
  }

  // Whether slot Index comes after the last one to hand on, so need not be
  // read.
  bool Beyond(uint64_t Index) {
    std::lock_guard<std::mutex> Guard(Lock);
    return Index > Last;
  }

  void EndAt(uint64_t Index) {
    std::lock_guard<std::mutex> Guard(Lock);
    if (Index < Last) Last = Index;
  }

  // Waits until slot Index may be handed on; false when it never will.
  bool WaitForTurn(uint64_t Index) {
    std::unique_lock<std::mutex> Guard(Lock);
    Changed.wait(Guard, [&] { return Next == Index || Index > Last; });
    return Index <= Last;
  }

  void PassTurn(uint64_t Index) {
    {
      std::lock_guard<std::mutex> Guard(Lock);
      Next = Index + 1;
    }
    Changed.notify_all();
  }

  // Ends the input at the failed slot, whose turn it is: its error is the
  // caller's, and no slot after it is read or handed on.
  void Fail(uint64_t Index, std::exception_ptr Failure) {
    {
      std::lock_guard<std::mutex> Guard(Lock);
      Error = Failure;
      Last = Index;
    }
    Changed.notify_all();
  }

  const TPositionalRead& Read_;
  const size_t SlotSize_;
  const TSlotWork& Work_;
  const TSlotTurn& Turn_;
  const size_t ScratchSize_;

  std::mutex Lock;
  std::condition_variable Changed;
  uint64_t Next = 0;        // the slot whose turn it is
  uint64_t Last = kNoSlot;  // the last slot to hand on, once known
  std::exception_ptr Error;
};

}  // namespace

void ReadInTurns(const TPositionalRead& Read, size_t SlotSize, const TSlotWork& Work, const TSlotTurn& Turn,
                 size_t ScratchSize) {
  TTurns(Read, SlotSize, Work, Turn, ScratchSize).Run();
}
