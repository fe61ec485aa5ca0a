// Two threads using CRC-32 for the first time in the process at the same
// moment both get the right value (the table is complete before either
// reads it). Label "threads": also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>

#include "hash_engine.h"

namespace {

TEST(Crc32FirstUse, TwoThreadsAtOnce) {
  const std::string Text = "123456789";
  std::barrier Start(2);
  std::string Results[2];
  auto Work = [&](size_t Index) {
    Start.arrive_and_wait();
    Results[Index] = HashText(Text, 3);
  };
  { std::jthread A(Work, 0), B(Work, 1); }
  EXPECT_EQ(Results[0], "cbf43926");
  EXPECT_EQ(Results[1], "cbf43926");
  EXPECT_EQ(Crc32Table[255], 0x2D02EF8Du);
}

}  // namespace
