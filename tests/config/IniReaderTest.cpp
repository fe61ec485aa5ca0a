// The INI text reader and writer on their own: what each kind of line becomes
// and that writing is a fixed point (what was written reads back the same).
#include <gtest/gtest.h>

#include "IniFile.h"

TEST(IniFile, EachKindOfLineIsReadByTheRules) {
  const TIniFile Ini = TIniFile::Parse(
      "ahead=1\n"
      "[ One ]\n"
      "  Key  =  a value  \n"
      "Empty=\n"
      "=no key\n"
      "a=b=c\n"
      "NoEquals\n"
      ";Comment=1\n"
      "[]\n"
      "x=in the nameless section\n"
      "[\n"
      "[two]]\n"
      "y=2\n");
  // Only One, the nameless section and "two]": the line ahead of any section and the "[" line open
  // no section.
  EXPECT_EQ(Ini.SectionCount(), 3u);
  const auto Value = [&](const char* Section, const char* Key) {
    const std::string* Found = Ini.FindValue(Section, Key);
    return Found ? *Found : std::string("(none)");
  };
  // Section and key names match without regard to case, and spaces around names and values are
  // trimmed.
  EXPECT_EQ(Value("one", "KEY"), "a value");
  EXPECT_EQ(Value("One", "Empty"), "");
  EXPECT_EQ(Value("One", ""), "no key");
  // A line splits at its first "="; a line with no "=" is kept but holds no key.
  EXPECT_EQ(Value("One", "a"), "b=c");
  EXPECT_EQ(Value("One", "NoEquals"), "(none)");
  EXPECT_EQ(Value("One", ";Comment"), "(none)");
  EXPECT_EQ(Value("One", "ahead"), "(none)");
  EXPECT_EQ(Value("", "x"), "in the nameless section");
  EXPECT_EQ(Value("", "["), "(none)");
  EXPECT_EQ(Value("two]", "y"), "2");
  EXPECT_EQ(Value("Missing", "y"), "(none)");
  // Writing uses CR LF and ends each section with a blank line; the line ahead of any section and
  // the ";" line are gone, while "NoEquals" and "[" stay as lines.
  EXPECT_EQ(Ini.Serialize(),
            "[One]\r\nKey=a value\r\nEmpty=\r\n=no key\r\na=b=c\r\nNoEquals\r\n\r\n"
            "[]\r\nx=in the nameless section\r\n[\r\n\r\n"
            "[two]]\r\ny=2\r\n\r\n");
}

TEST(IniFile, SettingAKeyRewritesItInPlaceOrAddsItAtTheEndOfItsSection) {
  TIniFile Ini = TIniFile::Parse("[A]\nk=1\nother=2\n[B]\n");
  // This matches section A despite the case and replaces the line, taking the new spelling "K";
  // new keys go after a section's last line, and a new section goes at the end.
  Ini.SetValue("a", "K", "9");
  Ini.SetValue("B", "new", "x");
  Ini.SetValue("A", "added", "y");
  Ini.SetValue("C", "k", "z");
  EXPECT_EQ(Ini.Serialize(),
            "[A]\r\nK=9\r\nother=2\r\nadded=y\r\n\r\n[B]\r\nnew=x\r\n\r\n[C]\r\nk=z\r\n\r\n");
}

TEST(IniFile, WhatIsWrittenReadsBackTheSame) {
  const std::vector<std::string> Texts = {
      "",
      "[s]\n",
      " [ a b ] \r k = v \r\r\n;c\n[ a b ]\nk=w\n",
      std::string("[\0]\n\0=\0\n", 9),
      "\xEF\xBB\xBF\xEF\xBB\xBF[x]\n",
      "[x]\n[y=1]\n[=]\n] [\n",
  };
  for (const std::string& Text : Texts) {
    const std::string Once = TIniFile::Parse(Text).Serialize();
    // The first round may change the text (line ends, spaces, NUL bytes); only the second must
    // leave it exactly as it is.
    EXPECT_EQ(TIniFile::Parse(Once).Serialize(), Once);
  }
}
