// The coreutils line format: writing, reading back, and what is refused.
#include "ChecksumLine.h"

#include <gtest/gtest.h>

namespace {

struct TFormatCase { const char* Name; const char* Line; };

TEST(ChecksumLine, FormatsAndEscapesLikeCoreutils)
{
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

TEST(ChecksumLine, ResultNamesEscapeOnlyLineBreaks)
{
  EXPECT_EQ(EscapedNameForResult("a\\b"), "a\\b");
  EXPECT_EQ(EscapedNameForResult("a\nb\\"), "\\a\\nb\\\\");
  EXPECT_EQ(EscapedNameForResult("a\rb"), "\\a\\rb");
}

TEST(ChecksumLine, ReadsBackWhatItWrites)
{
  for (const char* Name : {"x", "a b", "tab\there", "back\\slash", "line\nbreak", "\r\n\\", "*star", " lead"})
  {
    const std::optional<TChecksumEntry> Entry = ParseChecksumLine(FormatChecksumLine("00ff", Name), 4);
    ASSERT_TRUE(Entry.has_value()) << Name;
    EXPECT_EQ(Entry->Digest, "00ff");
    EXPECT_EQ(Entry->Name, Name);
  }
}

struct TParseCase { const char* Line; const char* Digest; const char* Name; };

TEST(ChecksumLine, AcceptsTheVariantsCoreutilsWrites)
{
  const TParseCase Cases[] = {
      {"ABCD  upper", "abcd", "upper"},           // upper-case digest
      {"abcd *binary", "abcd", "binary"},         // binary-mode marker
      {"  abcd  indented", "abcd", "indented"},   // leading blanks
      {"abcd  dos\r", "abcd", "dos"},             // CR LF list
      {"abcd   two  spaces", "abcd", " two  spaces"},
  };
  for (const TParseCase& Case : Cases)
  {
    const std::optional<TChecksumEntry> Entry = ParseChecksumLine(Case.Line, 4);
    ASSERT_TRUE(Entry.has_value()) << Case.Line;
    EXPECT_EQ(Entry->Digest, Case.Digest);
    EXPECT_EQ(Entry->Name, Case.Name);
  }
}

TEST(ChecksumLine, RefusesMalformedLines)
{
  for (const char* Line : {"", "abcd", "abcd  ", "abcd name", "abc  short", "abcde  long",
                           "abcg  nothex", "# comment", "\\abcd  bad\\escape", "\\abcd  trailing\\",
                           "abcd\t\tname"})
    EXPECT_FALSE(ParseChecksumLine(Line, 4).has_value()) << "\"" << Line << "\"";
  // A NUL byte would cut the name short when the file is opened.
  using namespace std::string_view_literals;
  EXPECT_FALSE(ParseChecksumLine("abcd  name\0.txt"sv, 4).has_value());
}

}  // namespace
