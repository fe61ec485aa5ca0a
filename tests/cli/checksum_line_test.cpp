// The coreutils line format: writing, reading back, and what is refused.
#include "ChecksumLine.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

struct TFormatCase {
  const char* Name;
  const char* Line;
};

TEST(ChecksumLine, FormatsAndEscapesLikeCoreutils) {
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

TEST(ChecksumLine, ResultNamesEscapeOnlyLineBreaks) {
  EXPECT_EQ(EscapedNameForResult("a\\b"), "a\\b");
  EXPECT_EQ(EscapedNameForResult("a\nb\\"), "\\a\\nb\\\\");
  EXPECT_EQ(EscapedNameForResult("a\rb"), "\\a\\rb");
}

TEST(ChecksumLine, ReadsBackWhatItWrites) {
  for (const char* Name :
       {"x", "a b", "tab\there", "back\\slash", "line\nbreak", "\r\n\\", "*star", " lead"}) {
    const std::optional<TChecksumEntry> Entry = ParseChecksumLine(FormatChecksumLine("00ff", Name), 4);
    ASSERT_TRUE(Entry.has_value()) << Name;
    EXPECT_EQ(Entry->Digest, "00ff");
    EXPECT_EQ(Entry->Name, Name);
  }
}

struct TParseCase {
  const char* Line;
  const char* Digest;
  const char* Name;
};

TEST(ChecksumLine, AcceptsTheVariantsCoreutilsWrites) {
  const TParseCase Cases[] = {
      {"ABCD  upper", "abcd", "upper"},          // upper-case digest
      {"abcd *binary", "abcd", "binary"},        // binary-mode marker
      {"  abcd  indented", "abcd", "indented"},  // leading blanks
      {"abcd  dos\r", "abcd", "dos"},            // CR LF list
      {"abcd   two  spaces", "abcd", " two  spaces"},
      {"abcd name", "abcd", "name"},   // a single space
      {"abcd\tname", "abcd", "name"},  // a tab
      {"abcd\t*name", "abcd", "name"},
      {"abcd\t\tname", "abcd", "\tname"},  // a tab is no mode marker
      // As coreutils 9 reads them: a marker with nothing after it is the
      // name, and a NUL byte ends the name.
      {"abcd  ", "abcd", " "},
      {"abcd *", "abcd", "*"},
      {"abcd **", "abcd", "*"},
      {"abcd \t", "abcd", "\t"},
  };
  for (const TParseCase& Case : Cases) {
    const std::optional<TChecksumEntry> Entry = ParseChecksumLine(Case.Line, 4);
    ASSERT_TRUE(Entry.has_value()) << Case.Line;
    EXPECT_EQ(Entry->Digest, Case.Digest);
    EXPECT_EQ(Entry->Name, Case.Name);
  }
}

TEST(ChecksumLine, RefusesMalformedLines) {
  for (const char* Line : {"",
                           "abcd",
                           "abcd ",
                           "abcd\t",
                           "abc  short",
                           "abcde  long",
                           "abcg  nothex",
                           "# comment",
                           "\\abcd  bad\\escape",
                           "\\abcd  trailing\\",
                           "\\abcd  short\\x4",
                           "\\abcd  nul\\x00",
                           "SHA1 (x) = ",
                           "SHA1 (x) = abcg",
                           "SHA1 x = abcd",
                           "MD5 (x) abcd",
                           "SHA1 (x) = abcd ",
                           "SHA1 (x) = abcd\t",
                           "SHA1 (x) == abcd",
                           "SHA1 (x) = = abcd",
                           "SHA1 (x)x = abcd",
                           "SHA1  (x) = abcd",
                           "SHA1\t(x) = abcd",
                           "SHA1 (x)\v= abcd"})
    EXPECT_FALSE(ParseChecksumLine(Line, 4).has_value()) << "\"" << Line << "\"";
}

TEST(ChecksumLine, ANulByteEndsTheNameAsInCoreutils) {
  // The system sees a name only up to its NUL byte; coreutils checks that
  // file, and so does vorbinsum.
  using namespace std::string_view_literals;
  for (const std::string_view Line : {"abcd  name\0.txt"sv, "SHA1 (name\0.txt) = abcd"sv}) {
    const std::optional<TChecksumEntry> Entry = ParseChecksumLine(Line, 4);
    ASSERT_TRUE(Entry.has_value());
    EXPECT_EQ(Entry->Name, "name");
  }
  const std::optional<TChecksumEntry> Empty = ParseChecksumLine("abcd  \0x"sv, 4);
  ASSERT_TRUE(Empty.has_value());
  EXPECT_EQ(Empty->Name, "");
  // In a line marked as escaped, a NUL byte is no escape coreutils knows.
  EXPECT_FALSE(ParseChecksumLine("\\abcd  name\0.txt"sv, 4).has_value());
  EXPECT_FALSE(ParseChecksumLine("\\SHA1 (name\0.txt) = abcd"sv, 4).has_value());
}

TEST(ChecksumLine, ReadsTaggedLines) {
  struct {
    const char* Line;
    const char* Tag;
    const char* Digest;
    const char* Name;
  } Cases[] = {
      {"SHA256 (file) = ABCD", "SHA256", "abcd", "file"},  // as --tag writes
      {"SHA256(file)= abcd", "SHA256", "abcd", "file"},    // as OpenSSL writes
      {"SHA2-256(file)=abcd", "SHA2-256", "abcd", "file"},
      {"MD5 (a) = b) = abcd", "MD5", "abcd", "a) = b"},  // the last ')' ends the name
      {"MD5 (a) ) = abcd", "MD5", "abcd", "a) "},
      {"MD5 (q=)= abcd", "MD5", "abcd", "q="},
      {"SHA1 (x)  =  abcd", "SHA1", "abcd", "x"},  // spaces and tabs around '='
      {"SHA1 (x)\t=\t\tabcd", "SHA1", "abcd", "x"},
      {"SHA1 (x)=\tabcd", "SHA1", "abcd", "x"},
      {"SHA1 () = abcd", "SHA1", "abcd", ""},             // an empty name: a missing file
      {"\\SHA1 (n\\nl) = abcd", "SHA1", "abcd", "n\nl"},  // escaped
      {"  CRC32 (x y) = abcd\r", "CRC32", "abcd", "x y"},
      {"ABCD (x) = 1234", "", "abcd", "(x) = 1234"},  // all hex: an untagged line
  };
  for (const auto& Case : Cases) {
    const std::optional<TChecksumEntry> Entry = ParseChecksumLine(Case.Line);
    ASSERT_TRUE(Entry.has_value()) << Case.Line;
    EXPECT_EQ(Entry->Tag, Case.Tag) << Case.Line;
    EXPECT_EQ(Entry->Digest, Case.Digest) << Case.Line;
    EXPECT_EQ(Entry->Name, Case.Name) << Case.Line;
  }
}

TEST(ChecksumLine, WritesTagBinaryAndZeroForms) {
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

TEST(ChecksumLine, ATerminalNeverGetsAControlCharacterRaw) {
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

}  // namespace
