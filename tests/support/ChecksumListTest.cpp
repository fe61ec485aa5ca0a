// The checksum list reader: each line form and its edge cases, the types a
// line may have, and whole lists read line by line.
#include "ChecksumList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using namespace std::string_view_literals;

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

// The names of Types, joined by "|".
std::string TypeNames(const std::vector<TDigestType>& Types) {
  std::string Names;
  for (const TDigestType& Type : Types) Names += (Names.empty() ? "" : "|") + Type.Name;
  return Names;
}

TEST(ChecksumListLine, TypesComeFromTheTagOrTheDigestLength) {
  const std::string Md5(32, 'a'), Sha256(64, 'b');
  struct {
    std::string Line;
    const char* Forced;  // -a, or nullptr
    const char* Types;   // "" when improper
  } Cases[] = {
      {Md5 + "  x", nullptr, "MD5"},
      {Sha256 + "  x", nullptr, "SHA256"},
      {"0123abcd  x", nullptr, "CRC32|ELF"},  // 8 digits: the length cannot tell
      {"0123abcd  x", "ELF", "ELF"},
      {"SHA256 (x) = " + Sha256, nullptr, "SHA256"},
      {"SHA2-256(x)= " + Sha256, nullptr, "SHA256"},
      {"CRC32 (x) = 0123abcd", nullptr, "CRC32"},
      {"SHA2-256(x)= " + Sha256, "SHA256", ""},  // with -a, only that type's own tag
      {"sha256 (x) = " + Sha256, "SHA256", ""},
      {"SHA256 (x) = " + Md5, nullptr, ""},  // a tag whose type has another length
      {"NOSUCH (x) = " + Md5, nullptr, ""},  // an unknown tag
      {"abcd  x", nullptr, ""},              // a length no type has
      {Md5 + "  x", "SHA1", ""},
      {"   ", nullptr, ""},  // blanks only: improper, not passed over
  };
  for (const auto& Case : Cases) {
    TListOptions Options;
    if (Case.Forced) Options.Forced = DigestTypeFromName(Case.Forced);
    const std::optional<TListLine> Line = ReadListLine(Case.Line, Options);
    ASSERT_TRUE(Line.has_value()) << Case.Line;
    EXPECT_EQ(Line->Proper, *Case.Types != '\0') << Case.Line;
    EXPECT_EQ(TypeNames(Line->Types), Case.Types) << Case.Line;
  }
  for (const std::string_view Passed : {""sv, "\r"sv, "# a comment"sv, "#"sv})
    EXPECT_FALSE(ReadListLine(Passed, TListOptions{}).has_value()) << Passed;
}

// A source that hands out Bytes at most Step bytes a read.
TListSource SourceOf(std::string Bytes, size_t Step) {
  return [Bytes = std::move(Bytes), Step, At = size_t{0}](char* Buffer, size_t Size) mutable {
    const size_t Count = std::min({Size, Step, Bytes.size() - At});
    std::copy_n(Bytes.data() + At, Count, Buffer);
    At += Count;
    return Count;
  };
}

struct TReadLine {
  size_t Number;
  bool Proper;
  std::string Name;
};

std::vector<TReadLine> ReadAll(const std::string& Bytes, size_t Step, TListOptions Options = {}) {
  TChecksumListReader Reader(SourceOf(Bytes, Step), std::move(Options));
  std::vector<TReadLine> Lines;
  while (const std::optional<TListLine> Line = Reader.Next())
    Lines.push_back({Line->Number, Line->Proper, Line->Entry.Name});
  return Lines;
}

bool operator==(const TReadLine& A, const TReadLine& B) {
  return A.Number == B.Number && A.Proper == B.Proper && A.Name == B.Name;
}

TEST(ChecksumListReader, GivesEachLineWithItsNumberWhateverTheReadSizes) {
  const std::string Md5(32, 'c');
  const std::string List =
      "# made by hand\n" + Md5 + "  one\r\n\n" + "junk\n" + Md5 + " *two\n" + Md5 + "  last";
  const std::vector<TReadLine> Expected = {
      {2, true, "one"}, {4, false, ""}, {5, true, "two"}, {6, true, "last"}};
  for (const size_t Step : {size_t{1}, size_t{7}, size_t{16384}})
    EXPECT_EQ(ReadAll(List, Step), Expected) << Step;
  EXPECT_TRUE(ReadAll("", 1).empty());
  EXPECT_TRUE(ReadAll("\n\n", 1).empty());
}

TEST(ChecksumListReader, AnOverLongLineIsImproperAndTheNextOneIsRead) {
  const std::string Md5(32, 'd');
  TListOptions Options;
  Options.MaxLineBytes = 100;
  const std::string Long = Md5 + "  " + std::string(200, 'n');
  const std::string Fits = Md5 + "  " + std::string(100 - 34, 'f');
  for (const size_t Step : {size_t{1}, size_t{33}, size_t{16384}}) {
    EXPECT_EQ(ReadAll(Long + "\n" + Fits + "\n" + Long, Step, Options),
              (std::vector<TReadLine>{{1, false, ""}, {2, true, Fits.substr(34)}, {3, false, ""}}))
        << Step;
  }
  // Without a limit (as vorbinsum reads lists) the long line is an entry.
  Options.MaxLineBytes = 0;
  EXPECT_EQ(ReadAll(Long, 5, Options), (std::vector<TReadLine>{{1, true, Long.substr(34)}}));
}

TEST(ChecksumListReader, AReadErrorReachesTheCallerAfterTheLinesBeforeIt) {
  const std::string Line = std::string(32, 'e') + "  x\n";
  bool Given = false;
  TChecksumListReader Reader(
      [&](char* Buffer, size_t) -> size_t {
        if (Given) throw std::system_error(EIO, std::generic_category(), "list");
        Given = true;
        std::copy(Line.begin(), Line.end(), Buffer);
        return Line.size();
      },
      TListOptions{});
  ASSERT_TRUE(Reader.Next().has_value());
  EXPECT_THROW(Reader.Next(), std::system_error);
}

}  // namespace
