// Size texts and digit grouping, read from the settings at each call.
#include <gtest/gtest.h>

#include "Formatting.h"

namespace {

// The fixture resets the global Settings before and after each test, so a grouping or size format
// left by one test cannot reach the next.
class FormatSizeTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings = TSettingsRecord{}; }
  void TearDown() override { Settings = TSettingsRecord{}; }
};

}  // namespace

// Units are powers of 1024, and counts are truncated: 1234567 / 1024 = 1205.6 gives "1,205 Kb",
// and 1536 gives "1 Kb". "auto" picks the largest unit whose count is at least 1, up to Gb:
// 1048575 gives "1,023 Kb", while 1048576 gives "1 Mb". A fixed unit that yields less than 1
// writes "<1". Unknown names, including "kb", "AUTO" and "", write bytes only.
TEST_F(FormatSizeTest, TheSizeTableWithGroupingByComma) {
  struct TCase {
    int64_t Size;
    const char* Format;
    const char* Text;
  };
  const std::vector<TCase> Cases = {
      {0, "bytes", "0 bytes"},
      {0, "auto", "0 bytes"},
      {0, "Kb", "<1 Kb (0 bytes)"},
      {999, "bytes", "999 bytes"},
      {1000, "bytes", "1,000 bytes"},
      {1023, "auto", "1,023 bytes"},
      {1023, "Kb", "<1 Kb (1,023 bytes)"},
      {1024, "auto", "1 Kb (1,024 bytes)"},
      {123, "Mb", "<1 Mb (123 bytes)"},
      {1234567, "Kb", "1,205 Kb (1,234,567 bytes)"},
      {1234567, "auto", "1 Mb (1,234,567 bytes)"},
      {1073741823, "auto", "1,023 Mb (1,073,741,823 bytes)"},
      {1073741824, "auto", "1 Gb (1,073,741,824 bytes)"},
      {1234567890123, "auto", "1,149 Gb (1,234,567,890,123 bytes)"},
      // Beyond the table: every unit's edges and values outside the list.
      {1536, "Kb", "1 Kb (1,536 bytes)"},
      {1048575, "auto", "1,023 Kb (1,048,575 bytes)"},
      {1048576, "auto", "1 Mb (1,048,576 bytes)"},
      {1073741823, "Gb", "<1 Gb (1,073,741,823 bytes)"},
      {1234567, "kb", "1,234,567 bytes"},
      {1234567, "AUTO", "1,234,567 bytes"},
      {1234567, "", "1,234,567 bytes"},
      {INT64_MAX, "auto", "8,589,934,591 Gb (9,223,372,036,854,775,807 bytes)"},
      {-1234567, "bytes", "-1,234,567 bytes"},
  };
  // Grouping is set once before the loop, and each case changes only SizeFormat.
  Settings.SeperateThousands = true;
  Settings.ThousandsSeperator = ",";
  for (const TCase& Case : Cases) {
    Settings.SizeFormat = Case.Format;
    EXPECT_EQ(FormatSize(Case.Size), Case.Text) << Case.Size << " in " << Case.Format;
    // This checks that FormatSize never writes the unit it chose back into Settings.
    EXPECT_EQ(Settings.SizeFormat, Case.Format);  // "auto" stays "auto"
  }
}

// The separator is inserted as given, whatever its length. An empty separator groups nothing even
// with SeperateThousands on, and with SeperateThousands off the separator is ignored. Grouping
// applies to both the unit count and the byte count.
TEST_F(FormatSizeTest, TheGroupingSettingsAreReadAtEachCall) {
  struct TCase {
    bool Separate;
    const char* Separator;
    const char* Format;
    const char* Text;
  };
  // The last literal is split after each "\xA0" because a hex escape would otherwise swallow the
  // digits that follow it.
  const std::vector<TCase> Cases = {
      {false, ",", "Kb", "1205 Kb (1234567 bytes)"},
      {false, ".", "Kb", "1205 Kb (1234567 bytes)"},
      {true, ".", "bytes", "1.234.567 bytes"},
      {true, "", "bytes", "1234567 bytes"},
      {true, "  ", "bytes", "1  234  567 bytes"},
      {true, "\xC2\xA0", "Kb",
       "1\xC2\xA0"
       "205 Kb (1\xC2\xA0"
       "234\xC2\xA0"
       "567 bytes)"},
  };
  for (const TCase& Case : Cases) {
    Settings.SeperateThousands = Case.Separate;
    Settings.ThousandsSeperator = Case.Separator;
    Settings.SizeFormat = Case.Format;
    EXPECT_EQ(FormatSize(1234567), Case.Text) << "[" << Case.Separator << "]";
  }
}

// Groups are counted from the right: "1234" gives "1,234". Strings of three digits or fewer,
// including the empty one, come back unchanged.
TEST(GroupThousands, InsertsTheSeparatorEveryThreeDigitsFromTheRight) {
  struct TCase {
    const char* Digits;
    const char* Separator;
    const char* Text;
  };
  const std::vector<TCase> Cases = {
      {"1234567", ",", "1,234,567"},
      {"123", ",", "123"},
      {"1234", ",", "1,234"},
      {"", ",", ""},
      {"1", ",", "1"},
      {"12", ",", "12"},
      {"123456", ",", "123,456"},
      {"1234567", "", "1234567"},
      {"1234567", "--", "1--234--567"},
      {"1000000000", ".", "1.000.000.000"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(GroupThousands(Case.Digits, Case.Separator), Case.Text) << Case.Digits;
}

// Short sizes use one decimal and 1024-based units. The unit is chosen before rounding, so 1048575
// becomes "1,024.0 Kb" rather than moving to Mb. A size of 1 takes the singular "byte", and sizes
// under 1024 get no decimal. A negative size keeps its sign, and the unit follows its magnitude,
// so -2048 gives "-2.0 Kb".
TEST_F(FormatSizeTest, ShortSizesForSummaries) {
  struct TCase {
    int64_t Size;
    const char* Text;
  };
  const std::vector<TCase> Cases = {
      {0, "0 bytes"},      {1, "1 byte"},          {1023, "1,023 bytes"},
      {1024, "1.0 Kb"},    {1536, "1.5 Kb"},       {1048575, "1,024.0 Kb"},
      {1048576, "1.0 Mb"}, {3435973837, "3.2 Gb"}, {int64_t{5000} << 30, "5,000.0 Gb"},
      {-2048, "-2.0 Kb"},
  };
  // Grouping reaches both the byte counts and the whole part of a decimal, as in "1,023 bytes" and
  // "5,000.0 Gb".
  Settings.SeperateThousands = true;
  Settings.ThousandsSeperator = ",";
  for (const TCase& Case : Cases) EXPECT_EQ(FormatShortSize(Case.Size), Case.Text) << Case.Size;
}
