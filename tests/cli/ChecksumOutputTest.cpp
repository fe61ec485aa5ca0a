// The coreutils line format as vorbinsum writes it, and read back by the
// list reader.
#include "ChecksumList.h"
#include "ChecksumOutput.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

struct TFormatCase {
  const char* Name;
  const char* Line;
};

TEST(ChecksumOutput, FormatsAndEscapesLikeCoreutils) {
  // Lines as GNU sha1sum 9.1 writes them for these names.
  const TFormatCase Cases[] = {
      {"plain.txt", "abcd  plain.txt"},
      {"with space", "abcd  with space"},
      {"back\\slash", "\\abcd  back\\\\slash"},
      {"line\nbreak", "\\abcd  line\\nbreak"},
      {"carriage\rreturn", "\\abcd  carriage\\rreturn"},
      {"\\\n", "\\abcd  \\\\\\n"},
  };
  for (const TFormatCase& Case : Cases)
    EXPECT_EQ(FormatChecksumLine("abcd", Case.Name), Case.Line) << Case.Name;
}

TEST(ChecksumOutput, ResultNamesEscapeOnlyLineBreaks) {
  EXPECT_EQ(EscapedNameForResult("a\\b"), "a\\b");
  EXPECT_EQ(EscapedNameForResult("a\nb\\"), "\\a\\nb\\\\");
  EXPECT_EQ(EscapedNameForResult("a\rb"), "\\a\\rb");
}

TEST(ChecksumOutput, ReadsBackWhatItWrites) {
  for (const char* Name :
       {"x", "a b", "tab\there", "back\\slash", "line\nbreak", "\r\n\\", "*star", " lead"}) {
    const std::optional<TChecksumEntry> Entry = ParseChecksumLine(FormatChecksumLine("00ff", Name), 4);
    ASSERT_TRUE(Entry.has_value()) << Name;
    EXPECT_EQ(Entry->Digest, "00ff");
    EXPECT_EQ(Entry->Name, Name);
  }
}

TEST(ChecksumOutput, WritesTagBinaryAndZeroForms) {
  TLineStyle Tag;
  Tag.Tag = true;
  EXPECT_EQ(FormatDigestLine("SHA1", "abcd", "x y", Tag), "SHA1 (x y) = abcd");
  EXPECT_EQ(FormatDigestLine("SHA1", "abcd", "b\\s", Tag), "\\SHA1 (b\\\\s) = abcd");
  TLineStyle Binary;
  Binary.Binary = true;
  EXPECT_EQ(FormatDigestLine("SHA1", "abcd", "x", Binary), "abcd *x");
  TLineStyle Zero;
  Zero.Form = TNameForm::AsIs;
  EXPECT_EQ(FormatDigestLine("SHA1", "abcd", "n\nl\\", Zero), "abcd  n\nl\\");
}

TEST(ChecksumOutput, ATerminalNeverGetsAControlCharacterRaw) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  TLineStyle Terminal;
  Terminal.Form = TNameForm::Terminal;
  EXPECT_EQ(FormatDigestLine("SHA1", "abcd", "e\033[2Jx", Terminal), "\\abcd  e\\x1b[2Jx");
  EXPECT_EQ(FormatDigestLine("SHA1", "abcd", "\xc3\xa9", Terminal), "abcd  \xc3\xa9");  // é is printable
  EXPECT_EQ(FormatDigestLine("SHA1", "abcd", "c\rr\x7f", Terminal), "\\abcd  c\\rr\\x7f");
  EXPECT_EQ(EscapedNameForResult("e\033x", true), "\\e\\x1bx");
  EXPECT_EQ(EscapedNameForResult("e\033x", false), "e\033x");
  // What a terminal showed reads back as the name.
  const std::optional<TChecksumEntry> Back = ParseChecksumLine("\\abcd  e\\x1b[2Jx");
  ASSERT_TRUE(Back.has_value());
  EXPECT_EQ(Back->Name, "e\033[2Jx");
  std::setlocale(LC_CTYPE, "C");
}

// A window shows a name whole and in its own order in any locale: line
// breaks, control and bidirectional characters and bytes that are no UTF-8
// are escaped, as on a terminal; anything else is shown as it is.
TEST(ChecksumOutput, AWindowShowsNamesWholeAndInTheirOwnOrder) {
  const struct {
    const char* Name;
    const char* Shown;
  } Cases[] = {
      {"plain.iso", "plain.iso"},
      {"caf\xc3\xa9 \xe6\x97\xa5.txt", "caf\xc3\xa9 \xe6\x97\xa5.txt"},
      {"back\\slash", "back\\slash"},
      {"odd/new\nline", "\\odd/new\\nline"},
      {"r\xe2\x80\xaetxt.exe", "\\r\\xe2\\x80\\xaetxt.exe"},
      {"a\\b\x1b", "\\a\\\\b\\x1b"},
      {"latin1 \xe9", "\\latin1 \\xe9"},
      {"cut \xe6\x97", "\\cut \\xe6\\x97"},
      {"c1 \xc2\x9b", "\\c1 \\xc2\\x9b"},
      {"overlong \xc0\xaf", "\\overlong \\xc0\\xaf"},
  };
  for (const auto& Case : Cases) EXPECT_EQ(NameForDisplay(Case.Name), Case.Shown) << Case.Name;
}

}  // namespace
