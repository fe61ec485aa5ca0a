// Reading in turns on two threads: the slots handed on put the input back
// together in order, the end and read errors are told where a plain loop of
// reads would tell them, and each slot's work reaches its turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "PatternText.h"
#include "ReadInTurns.h"

namespace {

constexpr size_t kSlot = 256;

// A file read at any place: at most Step bytes a read, an error for a read
// at FailAt, and GrowsTo bytes for reads that start past the first short
// slot (a file written to meanwhile).
struct TSource {
  std::string Bytes;
  size_t Step = 1000;
  size_t FailAt = std::string::npos;
  size_t GrowsTo = 0;
  size_t Read(uint8_t* Buf, size_t Len, uint64_t Offset) const {
    if (Offset == FailAt) throw std::runtime_error("read error");
    const size_t Size = Offset >= Bytes.size() + kSlot && GrowsTo > 0 ? GrowsTo : Bytes.size();
    if (Offset >= Size) return 0;
    const size_t Got = std::min({Len, Step, Size - static_cast<size_t>(Offset)});
    std::memcpy(Buf, PatternText(Size).data() + Offset, Got);
    return Got;
  }
};

struct TOutcome {
  std::string Bytes;
  std::vector<uint64_t> Indexes;
  bool Final = false;
  std::string Error;
};

TOutcome Drain(const TSource& Source) {
  TOutcome Out;
  try {
    ReadInTurns([&](uint8_t* B, size_t L, uint64_t O) { return Source.Read(B, L, O); }, kSlot, {},
                [&](const TTurnSlot& Slot, uint8_t*) {
                  EXPECT_FALSE(Out.Final) << "a slot after the final one";
                  Out.Bytes.append(reinterpret_cast<const char*>(Slot.Data), Slot.Bytes);
                  Out.Indexes.push_back(Slot.Index);
                  Out.Final = Slot.Final;
                });
  } catch (const std::runtime_error& Error) {
    Out.Error = Error.what();
  }
  return Out;
}

TEST(ReadInTurns, SlotsPutTheInputBackTogetherInOrder) {
  for (const size_t Size : {size_t{0}, size_t{1}, kSlot - 1, kSlot, kSlot + 1, 2 * kSlot, 7 * kSlot + 3, 64 * kSlot}) {
    for (const size_t Step : {size_t{1000}, size_t{37}}) {
      SCOPED_TRACE(testing::Message() << "size " << Size << " step " << Step);
      const TOutcome Out = Drain(TSource{PatternText(Size), Step});
      EXPECT_EQ(Out.Bytes, PatternText(Size));
      EXPECT_TRUE(Out.Final);
      EXPECT_EQ(Out.Error, "");
      // A whole last slot is followed by an empty final one.
      ASSERT_EQ(Out.Indexes.size(), Size / kSlot + 1);
      for (size_t I = 0; I < Out.Indexes.size(); ++I) EXPECT_EQ(Out.Indexes[I], I);
    }
  }
}

TEST(ReadInTurns, TheFirstShortSlotEndsTheInputThoughTheFileGrew) {
  const TOutcome Out = Drain(TSource{PatternText(3 * kSlot + 10), 1000, std::string::npos, 9 * kSlot});
  EXPECT_EQ(Out.Bytes, PatternText(3 * kSlot + 10));
  EXPECT_TRUE(Out.Final);
}

TEST(ReadInTurns, AReadErrorComesAfterTheSlotsBeforeIt) {
  for (const size_t FailSlot : std::initializer_list<size_t>{0, 1, 2, 5}) {
    SCOPED_TRACE(FailSlot);
    const TOutcome Out = Drain(TSource{PatternText(9 * kSlot), 1000, FailSlot * kSlot});
    EXPECT_EQ(Out.Error, "read error");
    EXPECT_EQ(Out.Bytes, PatternText(FailSlot * kSlot));
    EXPECT_FALSE(Out.Final);
  }
  // Past the end nothing is read that could fail.
  const TOutcome Out = Drain(TSource{PatternText(2 * kSlot + 5), 1000, 4 * kSlot});
  EXPECT_EQ(Out.Error, "");
  EXPECT_EQ(Out.Bytes, PatternText(2 * kSlot + 5));
}

// Work runs on both threads at once and leaves its result in the thread's
// scratch for the slot's turn; the turns are what hands ordered state from
// one thread to the other.
TEST(ReadInTurns, WorkReachesItsTurnOnBothThreads) {
  const TSource Source{PatternText(40 * kSlot + 7)};
  std::vector<std::thread::id> Threads;
  std::string Sums;
  std::atomic<int> Working{0};
  std::atomic<int> MostAtOnce{0};
  ReadInTurns(
      [&](uint8_t* B, size_t L, uint64_t O) { return Source.Read(B, L, O); }, kSlot,
      [&](const TTurnSlot& Slot, uint8_t* Scratch) {
        const int Now = ++Working;
        MostAtOnce = std::max(MostAtOnce.load(), Now);
        unsigned Sum = 0;
        for (size_t I = 0; I < Slot.Bytes; ++I) Sum += Slot.Data[I];
        std::memcpy(Scratch, &Sum, sizeof Sum);
        std::this_thread::yield();
        --Working;
      },
      [&](const TTurnSlot& Slot, uint8_t* Scratch) {
        unsigned Sum = 0;
        std::memcpy(&Sum, Scratch, sizeof Sum);
        Sums += std::to_string(Slot.Index) + ":" + std::to_string(Sum) + " ";
        Threads.push_back(std::this_thread::get_id());
      },
      sizeof(unsigned));
  std::string Expected;
  const std::string Bytes = PatternText(40 * kSlot + 7);
  for (size_t Index = 0; Index * kSlot <= Bytes.size(); ++Index) {
    unsigned Sum = 0;
    for (size_t I = Index * kSlot; I < std::min(Bytes.size(), (Index + 1) * kSlot); ++I)
      Sum += static_cast<uint8_t>(Bytes[I]);
    Expected += std::to_string(Index) + ":" + std::to_string(Sum) + " ";
  }
  EXPECT_EQ(Sums, Expected);
  // Every other slot on the helper thread.
  ASSERT_GE(Threads.size(), 2U);
  for (size_t I = 2; I < Threads.size(); ++I) EXPECT_EQ(Threads[I], Threads[I - 2]);
  EXPECT_NE(Threads[0], Threads[1]);
}

TEST(ReadInTurns, AFailedTurnStopsBothThreads) {
  const TSource Source{PatternText(30 * kSlot)};
  std::vector<uint64_t> Turns;
  EXPECT_THROW(ReadInTurns([&](uint8_t* B, size_t L, uint64_t O) { return Source.Read(B, L, O); }, kSlot, {},
                           [&](const TTurnSlot& Slot, uint8_t*) {
                             Turns.push_back(Slot.Index);
                             if (Slot.Index == 3) throw std::invalid_argument("refused");
                           }),
               std::invalid_argument);
  EXPECT_EQ(Turns, (std::vector<uint64_t>{0, 1, 2, 3}));
}

}  // namespace
