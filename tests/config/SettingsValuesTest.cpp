// The value rules on their own: whole numbers, the backslash helpers, the
// case rule, the text list helpers and the option lists.
#include <gtest/gtest.h>

#include "OptionLists.h"
#include "SettingsTable.h"
#include "myConfig.h"

// Each case pairs a text with its value, or with nullopt where the text is refused. Decimal takes
// an optional sign and must fit a signed 32-bit int, so 2147483647 passes and 2147483648 fails.
// Hex takes "$", "0x" or "0X" with digits of either case and may reach 0xffffffff. A sign before
// hex, an exponent, and spaces at either end are all refused.
TEST(ParseWholeNumber, ReadsDecimalAndHexadecimalWithinThirtyTwoBits) {
  const std::vector<std::pair<const char*, std::optional<int64_t>>> Cases = {
      {"0", 0},
      {"7", 7},
      {"+7", 7},
      {"-7", -7},
      {"007", 7},
      {"$1F", 31},
      {"$1f", 31},
      {"0x10", 16},
      {"0X10", 16},
      {"0xffffffff", 4294967295},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648LL},
      {"2147483648", std::nullopt},
      {"0x100000000", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"x10", std::nullopt},
      {"+$1", std::nullopt},
      {"1e3", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"$G", std::nullopt},
      {"١", std::nullopt},
  };
  for (const auto& [Text, Expected] : Cases) EXPECT_EQ(ParseWholeNumber(Text), Expected) << Text;
}

TEST(Backslashes, EncloseAndStripFollowTheirRules) {
  // Any non-empty text gets one backslash at each end, even a lone backslash, which becomes three;
  // empty text stays empty.
  const std::vector<std::pair<std::string, std::string>> Enclose = {
      {"", ""}, {",", "\\,\\"}, {" ", "\\ \\"}, {"\\", "\\\\\\"}, {"ab", "\\ab\\"}};
  for (const auto& [In, Out] : Enclose) EXPECT_EQ(EncloseInBackslashes(In), Out) << In;

  // At most one backslash comes off each end: one or two backslashes give empty text, three give
  // one, and a backslash inside the text stays.
  const std::vector<std::pair<std::string, std::string>> Strip = {
      {"", ""},   {"\\", ""},   {"\\\\", ""}, {"\\\\\\", "\\"}, {"\\,\\", ","},
      {",", ","}, {"\\,", ","}, {",\\", ","}, {"\\ \\", " "},   {"a\\b", "a\\b"}};
  for (const auto& [In, Out] : Strip) EXPECT_EQ(StripBackslashes(In), Out) << In;
}

TEST(SameTextNoCase, FoldsAsciiLettersOnly) {
  EXPECT_TRUE(SameTextNoCase("BeepOnFinish", "beeponfinish"));
  EXPECT_TRUE(SameTextNoCase("", ""));
  EXPECT_FALSE(SameTextNoCase("a", "ab"));
  EXPECT_FALSE(SameTextNoCase("\xC3\xA4", "\xC3\x84"));  // ä and Ä differ
  // '@' and '`' differ by 32 just like 'A' and 'a', as do '[' and '{' after 'Z' and 'z', so a fold
  // that only flips that bit would wrongly match them.
  EXPECT_FALSE(SameTextNoCase("@", "`"));                // neighbours of the letters
  EXPECT_FALSE(SameTextNoCase("[", "{"));
}

TEST(InitConfig, SetsTheFileNamesAndTheOptionListsHoldTheirEntries) {
  InitConfig("/some/folder");
  InitConfig("/some/folder");  // a second call changes nothing, doubles nothing
  EXPECT_EQ(IniFileName, "/some/folder/Vorbin.ini");
  EXPECT_EQ(LogFileName, "/some/folder/Vorbin.log");
  ExpectTheOptionLists();
  // A trailing slash on the folder is not doubled when the file name is joined.
  InitConfig("/with/slash/");
  EXPECT_EQ(IniFileName, "/with/slash/Vorbin.ini");
  // An empty folder gives the bare file name, with no leading slash.
  InitConfig("");
  EXPECT_EQ(LogFileName, "Vorbin.log");
}
