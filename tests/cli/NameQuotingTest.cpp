// Names in messages quoted as coreutils 9 quotes them (each row checked
// against sha1sum 9.1's message for a missing file of that name), in a UTF-8
// locale and in the C locale.
#include "ChecksumOutput.h"
#include "NameQuoting.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

struct TQuoteCase {
  const char* Name;
  const char* Shown;
};

class NameQuoting : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  }
  void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_F(NameQuoting, QuotesAsCoreutilsDoesInAUtf8Locale) {
  const TQuoteCase Cases[] = {
      {"plain", "plain"},
      {"dir/file-1.txt", "dir/file-1.txt"},
      {"a]b", "a]b"},
      {"a{b", "a{b"},
      {"a}b", "a}b"},
      {"a%b", "a%b"},
      {"a@b", "a@b"},
      {"a+b", "a+b"},
      {"a,b", "a,b"},
      {"x~", "x~"},
      {"x#", "x#"},
      {"~x", "'~x'"},
      {"#x", "'#x'"},
      {"a b", "'a b'"},
      {"a\"b", "'a\"b'"},
      {"a$b", "'a$b'"},
      {"a!b", "'a!b'"},
      {"a*b", "'a*b'"},
      {"a^b", "'a^b'"},
      {"a=b", "'a=b'"},
      {"a:b", "'a:b'"},
      {"a[b", "'a[b'"},
      {"a\\b", "'a\\b'"},
      {"a`b", "'a`b'"},
      {"a&b", "'a&b'"},
      {"a;b", "'a;b'"},
      {"a|b", "'a|b'"},
      {"a<b", "'a<b'"},
      {"a(b", "'a(b'"},
      {"a?b", "'a?b'"},
      {"it's", "\"it's\""},
      {"it's x", "\"it's x\""},
      {"'", "\"'\""},
      {"a'b'c", "\"a'b'c\""},
      {"a'b!c", "'a'\\''b!c'"},
      {"a'b\\c", "'a'\\''b\\c'"},
      {"it's$", "'it'\\''s$'"},
      {"", "''"},
      {"a\tb", "'a'$'\\t''b'"},
      {"a\nb", "'a'$'\\n''b'"},
      {"a\rb", "'a'$'\\r''b'"},
      {"a\001b", "'a'$'\\001''b'"},
      {"a\177b", "'a'$'\\177''b'"},
      {"a\001", "'a'$'\\001'"},
      {"\001", "''$'\\001'"},
      {"\033", "''$'\\033'"},
      {"a\001\002b", "'a'$'\\001\\002''b'"},
      {"a\001 b", "'a'$'\\001'' b'"},
      {"a\033[31m", "'a'$'\\033''[31m'"},
      {"it's\tx", "'it'\\''s'$'\\t''x'"},
      {"\xc3\xa9", "\xc3\xa9"},               // é is printable
      {"x\xe2\x82\xacy", "x\xe2\x82\xacy"},   // so is €
      {"\xc3", "''$'\\303'"},                 // half a character
      {"x\xc2\x80y", "'x'$'\\302\\200''y'"},  // a C1 control
  };
  for (const TQuoteCase& Case : Cases)
    EXPECT_EQ(QuotedForMessage(Case.Name), Case.Shown) << "\"" << Case.Name << "\"";
}

TEST_F(NameQuoting, InTheCLocaleEveryByteAbove127IsEscaped) {
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(QuotedForMessage("\xc3\xa9"), "''$'\\303\\251'");
  EXPECT_EQ(QuotedForMessage("plain"), "plain");
}

TEST_F(NameQuoting, FindsWhatATerminalMustNotReceive) {
  EXPECT_FALSE(HasUnprintable("plain name \xc3\xa9"));
  // The bidirectional controls reorder what follows them: "r\u202Etxt.exe"
  // would show as "rexe.txt".
  for (const char* Name : {"a\033b", "a\rb", "a\nb", "\x7f", "\xc3", "x\xc2\x9b", "r\u202etxt.exe",
                           "a\u2066b", "a\u200fb", "a\u061cb"})
    EXPECT_TRUE(HasUnprintable(Name)) << Name;
  EXPECT_EQ(EscapedNameForResult("r\u202etxt.exe", true), "\\r\\xe2\\x80\\xaetxt.exe");
  EXPECT_EQ(EscapedNameForResult("r\u202etxt.exe", false), "r\u202etxt.exe");  // a file or pipe: as coreutils
}

}  // namespace
