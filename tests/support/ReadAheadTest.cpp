// The read-ahead ring: the chunks it hands out put the input back together,
// whole but for the last, with the end, a size limit and read errors told in
// the same places as a plain loop of chunk-sized reads would tell them; with
// and without the reader thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "PatternText.h"
#include "ReadAhead.h"

namespace {

constexpr size_t kChunk = 64;
constexpr size_t kSlot = 4 * kChunk;

// An input that gives at most Step bytes a read (short reads, as some file
// systems give them) and fails at FailAt bytes when that is set.
struct TSource {
  std::string Bytes;
  size_t Step = 1000;
  size_t FailAt = std::string::npos;
  size_t Offset = 0;
  size_t Reads = 0;
  size_t Read(uint8_t* Buf, size_t Len) {
    ++Reads;
    if (Offset == FailAt) throw std::runtime_error("read error");
    size_t Got = std::min({Len, Step, Bytes.size() - Offset});
    if (FailAt != std::string::npos) Got = std::min(Got, FailAt - Offset);
    std::memcpy(Buf, Bytes.data() + Offset, Got);
    Offset += Got;
    return Got;
  }
};

struct TOutcome {
  std::string Bytes;
  std::vector<size_t> Sizes;
  bool AtEnd = false;
  bool Failed = false;
};

TOutcome Drain(TSource& Source, int64_t Limit, bool Thread) {
  TOutcome Out;
  TReadAhead Ahead([&](uint8_t* B, size_t L) { return Source.Read(B, L); }, Limit, kChunk, kSlot, 3, Thread);
  try {
    for (;;) {
      const TReadAhead::TChunk Chunk = Ahead.NextChunk();
      Out.Bytes.append(reinterpret_cast<const char*>(Chunk.Data), Chunk.Bytes);
      Out.Sizes.push_back(Chunk.Bytes);
      if (Chunk.Final) {
        Out.AtEnd = Chunk.AtEnd;
        break;
      }
    }
  } catch (const std::runtime_error&) {
    Out.Failed = true;
  }
  return Out;
}

class ReadAheadTest : public ::testing::TestWithParam<bool> {};

TEST_P(ReadAheadTest, ChunksPutTheInputBackTogether) {
  for (const size_t Size : {size_t{0}, size_t{1}, kChunk - 1, kChunk, kChunk + 1, kSlot, kSlot + 5, 7 * kSlot,
                            7 * kSlot + kChunk, 10 * kSlot + 3}) {
    for (const size_t Step : {size_t{1000}, size_t{37}}) {
      SCOPED_TRACE(testing::Message() << "size " << Size << " step " << Step);
      TSource Source{PatternText(Size), Step};
      const TOutcome Out = Drain(Source, -1, GetParam());
      EXPECT_FALSE(Out.Failed);
      EXPECT_TRUE(Out.AtEnd);
      EXPECT_EQ(Out.Bytes, Source.Bytes);
      // Whole chunks but the last, which is short: after a whole last chunk
      // an empty one tells the end, as a plain read loop sees it.
      for (size_t I = 0; I + 1 < Out.Sizes.size(); ++I) EXPECT_EQ(Out.Sizes[I], kChunk);
      EXPECT_EQ(Out.Sizes.back(), Size % kChunk);
    }
  }
}

TEST_P(ReadAheadTest, LimitStopsTheReadsWithoutAnEmptyRead) {
  for (const size_t Size : {kChunk, 3 * kSlot, 3 * kSlot + 9}) {
    SCOPED_TRACE(Size);
    TSource Source{PatternText(Size), 1000};
    const TOutcome Out = Drain(Source, static_cast<int64_t>(Size), GetParam());
    EXPECT_FALSE(Out.AtEnd);
    EXPECT_EQ(Out.Bytes, Source.Bytes);
    EXPECT_EQ(Out.Sizes.back(), Size % kChunk == 0 ? kChunk : Size % kChunk);
    // The input was never asked for more once the limit was reached.
    EXPECT_EQ(Source.Offset, Size);
  }
  // Content longer than the limit: the read that passes it is handed out
  // whole, so the consumer sees more bytes than it expected.
  TSource Longer{PatternText(5 * kChunk), 1000};
  const TOutcome Out = Drain(Longer, 2 * kChunk + 1, GetParam());
  EXPECT_GT(Out.Bytes.size(), 2 * kChunk + 1);
}

TEST_P(ReadAheadTest, ReadErrorComesAfterTheWholeChunksBeforeIt) {
  for (const size_t FailAt : {size_t{0}, kChunk, kChunk + 10, kSlot, 2 * kSlot + kChunk + 1}) {
    SCOPED_TRACE(FailAt);
    TSource Source{PatternText(4 * kSlot), 50, FailAt};
    const TOutcome Out = Drain(Source, -1, GetParam());
    EXPECT_TRUE(Out.Failed);
    EXPECT_EQ(Out.Bytes, Source.Bytes.substr(0, FailAt / kChunk * kChunk));
  }
}

TEST_P(ReadAheadTest, ConsumerLeavingEarlyEndsTheReader) {
  TSource Source{PatternText(50 * kSlot), 1000};
  {
    TReadAhead Ahead([&](uint8_t* B, size_t L) { return Source.Read(B, L); }, -1, kChunk, kSlot, 3,
                     GetParam());
    EXPECT_EQ(Ahead.NextChunk().Bytes, kChunk);
  }
  // At most the ring's slots were read.
  EXPECT_LE(Source.Offset, 3 * kSlot);
}

TEST_P(ReadAheadTest, LentBuffersServeInputAfterInput) {
  // Inputs read one after another with the same buffers: each is put back
  // together, and after the first no buffer is made anew.
  TReadAheadBuffers Buffers;
  std::set<const uint8_t*> First;
  for (const size_t Size : {size_t{10} * kSlot, kSlot + 3, size_t{0}, size_t{9} * kSlot}) {
    SCOPED_TRACE(Size);
    TSource Source{PatternText(Size), 1000};
    std::string Got;
    {
      TReadAhead Ahead([&](uint8_t* B, size_t L) { return Source.Read(B, L); }, -1, kChunk, kSlot, 3,
                       GetParam(), {}, &Buffers);
      for (TReadAhead::TChunk Chunk{}; !Chunk.Final;) {
        Chunk = Ahead.NextChunk();
        Got.append(reinterpret_cast<const char*>(Chunk.Data), Chunk.Bytes);
      }
    }
    EXPECT_EQ(Got, Source.Bytes);
    std::set<const uint8_t*> Now;
    for (const auto& Buffer : Buffers.Free) Now.insert(Buffer.get());
    EXPECT_EQ(Now.size(), GetParam() ? 3u : 1u);
    if (First.empty())
      First = Now;
    else
      EXPECT_EQ(Now, First);
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutReaderThread, ReadAheadTest, ::testing::Bool());

}  // namespace
