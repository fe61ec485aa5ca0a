// The progress figures: bar position, time taken, time left and speed for
// known byte counts and elapsed times.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "ProgressFigures.h"

namespace {

struct TFiguresCase {
  const char* Name;
  int64_t Processed;
  int64_t Total;
  uint32_t Elapsed;
  const char* Separator;
  int Position;
  const char* TimeTaken;
  const char* TimeLeft;
  const char* Speed;
};

const TFiguresCase kFiguresCases[] = {
    // The first report of a job: nothing read, no time passed.
    {"FirstReport", 0, 1, 0, ".", 0, "", "", ""},
    // Time passed but nothing read yet: no time left.
    {"NothingReadYet", 0, 1000, 1500, ".", 0, "1.500 s", "", "0.000 Mb/s"},
    // Bytes read within the first millisecond: no time taken, no speed.
    {"NoTimeYet", 500, 1000, 0, ".", 50, "", "0.000 s", ""},
    // The final report: 3,000,000 bytes in 2 s are 1.5 * 10^6 bytes/s.
    {"Final", 3000000, 3000000, 2000, ".", 100, "2.000 s", "0.000 s", "1.500 Mb/s"},
    // Halves of the bar position go to the even neighbour.
    {"PositionHalfDown", 1, 8, 1000, ".", 12, "1.000 s", "7.000 s", "0.000 Mb/s"},
    {"PositionHalfUp", 3, 8, 1000, ".", 38, "1.000 s", "1.667 s", "0.000 Mb/s"},
    {"PositionHalfDownAgain", 5, 8, 1000, ".", 62, "1.000 s", "0.600 s", "0.000 Mb/s"},
    // Halves of the estimated total time go to the even neighbour:
    // 3 / 2 * 1 = 1.5 -> 2, and 5 / 2 * 1 = 2.5 -> 2.
    {"EstimateHalfUp", 2, 3, 1, ".", 67, "0.001 s", "0.001 s", "0.002 Mb/s"},
    {"EstimateHalfDown", 2, 5, 1, ".", 40, "0.001 s", "0.001 s", "0.002 Mb/s"},
    // Speed: P / E thousandths of 10^6 bytes/s, halves to even.
    {"SpeedHalfUp", 1500, 1000000, 1000, ".", 0, "1.000 s", "665.667 s", "0.002 Mb/s"},
    {"SpeedHalfDown", 2500, 1000000, 1000, ".", 0, "1.000 s", "399.000 s", "0.002 Mb/s"},
    {"SpeedRounded", 12345678, 24691356, 1000, ".", 50, "1.000 s", "1.000 s", "12.346 Mb/s"},
    // The locale's decimal separator.
    {"CommaSeparator", 1, 2, 1234567, ",", 50, "1234,567 s", "1234,567 s", "0,000 Mb/s"},
    // The largest elapsed time the 32-bit counter can give.
    {"LongestElapsed", 1000, 1000, 4294967295u, ".", 100, "4294967.295 s", "0.000 s", "0.000 Mb/s"},
    // A total of 0 counts as 1.
    {"ZeroTotal", 0, 0, 0, ".", 0, "", "", ""},
    // A file that grew while it was read: the bar stays at 100 and the time
    // left at 0.
    {"GrownFile", 2000, 1000, 1000, ".", 100, "1.000 s", "0.000 s", "0.002 Mb/s"},
};

class ProgressFigures : public ::testing::TestWithParam<TFiguresCase> {};

TEST_P(ProgressFigures, MatchTheTable) {
  const TFiguresCase& Case = GetParam();
  const TProgressFigures Figures =
      ComputeProgressFigures(Case.Processed, Case.Total, Case.Elapsed, Case.Separator);
  EXPECT_EQ(Figures.Position, Case.Position);
  EXPECT_EQ(Figures.TimeTaken, Case.TimeTaken);
  EXPECT_EQ(Figures.TimeLeft, Case.TimeLeft);
  EXPECT_EQ(Figures.Speed, Case.Speed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressFigures, ::testing::ValuesIn(kFiguresCases),
                         [](const ::testing::TestParamInfo<TFiguresCase>& Info) {
                           return std::string(Info.param.Name);
                         });

TEST(ProgressFiguresLimits, HugeEstimateDoesNotOverflow) {
  const uint32_t Elapsed = 4000000000u;
  const TProgressFigures Figures =
      ComputeProgressFigures(1, std::numeric_limits<int64_t>::max(), Elapsed, ".");
  EXPECT_EQ(Figures.Position, 0);
  EXPECT_EQ(Figures.TimeLeft, FormatThousandths(std::numeric_limits<int64_t>::max() - Elapsed, ".") + " s");
}

TEST(ProgressFiguresLimits, ThousandthsTexts) {
  EXPECT_EQ(FormatThousandths(0, "."), "0.000");
  EXPECT_EQ(FormatThousandths(5, "."), "0.005");
  EXPECT_EQ(FormatThousandths(-5, "."), "-0.005");
  EXPECT_EQ(FormatThousandths(12345, "."), "12.345");
  EXPECT_EQ(FormatThousandths(1000, " dec "), "1 dec 000");
  EXPECT_EQ(FormatThousandths(std::numeric_limits<int64_t>::min(), "."), "-9223372036854775.808");
}

}  // namespace
