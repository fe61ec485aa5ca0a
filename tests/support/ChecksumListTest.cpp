// The checksum list reader: each line form and its edge cases (SFV lists
// included), the types a line may have, whole lists read line by line, and
// the paths a list's names lead to, on lists written by coreutils' sha256sum
// and md5sum in a temporary folder.
#include "ChecksumList.h"
#include "OracleDigest.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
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
  for (const TDigestType& Type : Types) Names += (Names.empty() ? "" : "|") + BsdTag(Type);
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
      // The newer types: lengths of their own are theirs; lengths the older
      // types have keep their old meaning, so the newer ones need a tag or -a.
      {std::string(56, 'c') + "  x", nullptr, "SHA224"},
      {std::string(96, 'c') + "  x", nullptr, "SHA384"},
      {std::string(128, 'c') + "  x", nullptr, "SHA512"},
      {std::string(128, 'c') + "  x", "BLAKE2b", "BLAKE2b"},
      {std::string(128, 'c') + "  x", "SHA3-512", "SHA3-512"},
      {Sha256 + "  x", "sha3-256", "SHA3-256"},
      {Md5 + "  x", "XXH128", "XXH128"},
      {"0123456789abcdef  x", nullptr, "XXH64|XXH3"},  // 16 digits: the length cannot tell
      {"0123456789abcdef  x", "XXH3", "XXH3"},
      // As the tools write them (sha224sum --tag, openssl dgst, b2sum --tag,
      // xxhsum --tag).
      {"SHA224 (x) = " + std::string(56, 'd'), nullptr, "SHA224"},
      {"SHA2-384(x)= " + std::string(96, 'd'), nullptr, "SHA384"},
      {"SHA3-256(x)= " + Sha256, nullptr, "SHA3-256"},
      {"SHA3-512(x)= " + std::string(128, 'd'), nullptr, "SHA3-512"},
      {"BLAKE2b (x) = " + std::string(128, 'd'), nullptr, "BLAKE2b"},
      {"BLAKE2B-512(x)= " + std::string(128, 'd'), nullptr, "BLAKE2b"},
      // b2sum -l: "BLAKE2b-N" names BLAKE2b of N bits; with -a blake2b, an
      // untagged digest of any whole number of bytes is BLAKE2b of that
      // length, as b2sum -c reads it.
      {"BLAKE2b-256 (x) = " + Sha256, nullptr, "BLAKE2b-256"},
      {"BLAKE2b-8 (x) = 6B", nullptr, "BLAKE2b-8"},
      {"BLAKE2b-512 (x) = " + std::string(128, 'd'), nullptr, "BLAKE2b"},
      {"BLAKE2b-256 (x) = " + Sha256, "BLAKE2b", "BLAKE2b-256"},
      {"BLAKE2b-256 (x) = " + Sha256, "SHA256", ""},
      {"BLAKE2b-16 (x) = 6b", nullptr, ""},  // the tag's length and the digest's differ
      {"BLAKE2b (x) = 6b", "BLAKE2b", ""},
      {"BLAKE2b-7 (x) = 6b", nullptr, ""},
      {"BLAKE2b-520 (x) = 6b", nullptr, ""},
      {"BLAKE2b-0 (x) = 6b", nullptr, ""},
      {"BLAKE2b-008 (x) = 6b", nullptr, ""},
      {"blake2b-8 (x) = 6b", nullptr, ""},
      {Sha256 + "  x", "BLAKE2b", "BLAKE2b-256"},
      {"6b  x", "BLAKE2b", "BLAKE2b-8"},
      {"6b0  x", "BLAKE2b", ""},
      {std::string(130, 'c') + "  x", "BLAKE2b", ""},
      {"SHA3-256 (x) = " + Sha256, nullptr, "SHA3-256"},
      {"BLAKE3 (x) = " + Sha256, nullptr, "BLAKE3"},
      {Sha256 + "  x", "BLAKE3", "BLAKE3"},
      {"XXH64 (x) = 44bc2cf5ad770999", nullptr, "XXH64"},
      {"XXH3 (x) = 78af5f94892f3950", nullptr, "XXH3"},
      {"XXH128 (x) = " + Md5, nullptr, "XXH128"},
      {"XXH32 (x) = 32d153ff", nullptr, ""},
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

// A line past 64 KiB is handed over by the reader and its name made of the
// line's own bytes: every form reads as the same line read on its own does.
TEST(ChecksumListReader, LongLinesReadAsTheSameLinesOnTheirOwn) {
  const std::string Sha(64, 'a');
  const std::string Long(70000, 'n');
  std::string WithNul = Long;
  WithNul[40000] = '\0';
  const std::vector<std::string> Lines = {
      Sha + "  " + Long,
      "SHA256 (" + Long + ") = " + Sha,
      "\\" + Sha + "  " + Long + "\\nsecond\\\\line",
      "\\" + Sha + "  " + Long + "\\q",  // an unknown escape: improper
      Sha + " *" + WithNul,
      Sha + "  " + Long + "\r",
      Long + " DEADBEEF",
      std::string(32, 'c') + "  short",
  };
  for (const bool Sfv : {false, true}) {
    TListOptions Options;
    Options.Sfv = Sfv;
    Options.MaxLineBytes = 0;
    std::string Bytes;
    for (const std::string& Line : Lines) Bytes += Line + "\n";
    Bytes += Sha + "  " + Long;  // the last line, without a newline
    for (const size_t Step : {size_t{5000}, size_t{16384}}) {
      TChecksumListReader Reader(SourceOf(Bytes, Step), Options);
      for (size_t I = 0; I <= Lines.size(); ++I) {
        SCOPED_TRACE(testing::Message() << "line " << I + 1 << (Sfv ? " sfv" : "") << " step " << Step);
        const std::string Text = I < Lines.size() ? Lines[I] : Sha + "  " + Long;
        const std::optional<TListLine> Read = Reader.Next();
        const std::optional<TListLine> Alone = ReadListLine(Text, Options);
        ASSERT_TRUE(Read && Alone);
        EXPECT_EQ(Read->Number, I + 1);
        EXPECT_EQ(Read->Proper, Alone->Proper);
        EXPECT_TRUE(Read->Entry.Name == Alone->Entry.Name);
        EXPECT_EQ(Read->Entry.Digest, Alone->Entry.Digest);
        EXPECT_EQ(Read->Entry.Tag, Alone->Entry.Tag);
        EXPECT_EQ(Read->Types.size(), Alone->Types.size());
        if (I == 2) {
          EXPECT_TRUE(Read->Entry.Name == Long + "\nsecond\\line");
        } else if (I == 4) {
          EXPECT_EQ(Read->Entry.Name.size(), 40000u);
        }
      }
      EXPECT_FALSE(Reader.Next().has_value());
    }
  }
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

TEST(ChecksumListLine, SfvListsReadNameCrcLinesAndSemicolonComments) {
  const std::string Md5(32, 'a');
  struct {
    std::string Line;
    const char* Name;    // nullptr: improper
    const char* Digest;  // when proper
    const char* Types;
  } Cases[] = {
      {"file.bin DEADBEEF", "file.bin", "deadbeef", "CRC32"},
      {"name with spaces.txt\t\t0123abcd", "name with spaces.txt", "0123abcd", "CRC32"},
      {"dir\\file.bin 0123ABCD\r", "dir\\file.bin", "0123abcd", "CRC32"},  // made on Windows
      {"  lead 0123abcd \t", "lead", "0123abcd", "CRC32"},
      {"0123abcd 89abcdef", "0123abcd", "89abcdef", "CRC32"},          // the SFV form comes first
      {"0123abcd  file", "file", "0123abcd", "CRC32"},                 // untagged: 8 digits are CRC32 here
      {"\\lead\\back 0123abcd", "\\lead\\back", "0123abcd", "CRC32"},  // SFV has no escapes
      {std::string("na\0me 0123abcd"sv), "na", "0123abcd", "CRC32"},   // a name ends at a NUL
      {"CRC32 (x) = 0123abcd", "x", "0123abcd", "CRC32"},
      {"MD5 (x) = " + Md5, "x", Md5.c_str(), "MD5"},
      {Md5 + "  x", "x", Md5.c_str(), "MD5"},
      {"file 0123abc", nullptr, "", ""},    // 7 digits
      {"file 0123abcde", nullptr, "", ""},  // 9 digits: no blank before the last 8
      {"file0123abcd", nullptr, "", ""},    // no blank before the CRC
      {" 0123abcd", nullptr, "", ""},       // no name
      {"file 0123abcg", nullptr, "", ""},
  };
  TListOptions Sfv;
  Sfv.Sfv = true;
  for (const auto& Case : Cases) {
    const std::optional<TListLine> Line = ReadListLine(Case.Line, Sfv);
    ASSERT_TRUE(Line.has_value()) << Case.Line;
    EXPECT_EQ(Line->Proper, Case.Name != nullptr) << Case.Line;
    if (!Case.Name) continue;
    EXPECT_EQ(Line->Entry.Name, Case.Name) << Case.Line;
    EXPECT_EQ(Line->Entry.Digest, Case.Digest) << Case.Line;
    EXPECT_EQ(TypeNames(Line->Types), Case.Types) << Case.Line;
  }
  for (const std::string_view Passed : {"; made by a tool"sv, ";"sv, "# also"sv, "\r"sv})
    EXPECT_FALSE(ReadListLine(Passed, Sfv).has_value()) << Passed;

  // An SFV line names CRC32: with another type forced it is improper.
  Sfv.Forced = DigestTypeFromName("ELF");
  EXPECT_FALSE(ReadListLine("file 0123abcd", Sfv)->Proper);
  Sfv.Forced = DigestTypeFromName("CRC32");
  EXPECT_TRUE(ReadListLine("file 0123abcd", Sfv)->Proper);

  // In any other list these are no SFV lines, and 8 digits stay ambiguous.
  const TListOptions Other;
  EXPECT_FALSE(ReadListLine("file.bin DEADBEEF", Other)->Proper);
  EXPECT_FALSE(ReadListLine("; comment", Other)->Proper);
  EXPECT_EQ(TypeNames(ReadListLine("0123abcd  file", Other)->Types), "CRC32|ELF");
}

TEST(ChecksumListNames, SfvListsAreKnownByTheirNameInAnyCase) {
  for (const char* Name : {"x.sfv", "X.SFV", "dir/a b.Sfv", ".sfv"}) EXPECT_TRUE(IsSfvListName(Name)) << Name;
  for (const char* Name : {"x.sfv.txt", "sfv", "x.sf", "", "x.sfv/", "SHA256SUMS"})
    EXPECT_FALSE(IsSfvListName(Name)) << Name;
}

TEST(ChecksumListNames, RelativeNamesAreBelowTheListsFolder) {
  const struct {
    const char* List;
    const char* Folder;
  } Folders[] = {{"/d/SUMS", "/d"}, {"/SUMS", "/"}, {"SUMS", "."}, {"a/b/SUMS", "a/b"}};
  for (const auto& Case : Folders) EXPECT_EQ(ListFolderOf(Case.List), Case.Folder) << Case.List;

  const struct {
    const char* Folder;
    const char* Name;
    const char* Path;
  } Names[] = {
      {"/d", "f", "/d/f"},        {"/d", "sub/f", "/d/sub/f"}, {"/", "f", "/f"}, {".", "f", "./f"},
      {"/d", "/abs/f", "/abs/f"}, {"/d", "../up", "/d/../up"}, {"/d", "", ""},  // no name: never the folder
                                                                                // itself
  };
  for (const auto& Case : Names) EXPECT_EQ(ResolveListName(Case.Folder, Case.Name), Case.Path) << Case.Name;
}

TEST(ChecksumListNames, ABackslashNameIsTriedWithSlashesWhenItDoesNotExistAsWritten) {
  TTempFolder Temp;
  Temp.MakeFolder("sub");
  Temp.MakeFile("sub/a.bin", "a");
  Temp.MakeFile("lit\\eral", "b");  // a name holding a backslash on this system
  const std::string Folder = Temp.Path();
  const struct {
    const char* Name;
    std::string Path;
  } Cases[] = {
      {"sub\\a.bin", Temp / "sub/a.bin"},  // made on Windows
      {"lit\\eral", Temp / "lit\\eral"},   // exists as written: taken as written
      {"sub/a.bin", Temp / "sub/a.bin"},
      {"none\\x", Temp / "none\\x"},  // neither exists: the name as written
      {"missing", Temp / "missing"},
      {"", ""},
  };
  for (const auto& Case : Cases) EXPECT_EQ(PathToOpen(Folder, Case.Name), Case.Path) << Case.Name;
}

// The lines of the list file at Path, each entry's digest with the path it
// leads to (or "improper").
std::vector<std::string> ReadListFile(const std::string& Path) {
  TListOptions Options;
  Options.Sfv = IsSfvListName(Path);
  TChecksumListReader Reader(OpenListFile(Path), Options);
  std::vector<std::string> Lines;
  while (const std::optional<TListLine> Line = Reader.Next())
    Lines.push_back(Line->Proper ? TypeNames(Line->Types) + " " + Line->Entry.Digest + " " +
                                       PathToOpen(ListFolderOf(Path), Line->Entry.Name)
                                 : std::to_string(Line->Number) + " improper");
  return Lines;
}

TEST(ChecksumListFile, ListsWrittenByCoreutilsAndOnWindowsLeadToTheirFiles) {
  TTempFolder Temp;
  Temp.MakeFolder("sub");
  const std::string One = "first file", Two(100000, 'z');
  Temp.MakeFile("one.txt", One);
  Temp.MakeFile("sub/two two.bin", Two);
  const std::string Make = "cd '" + Temp.Path() +
                           "' && sha256sum one.txt 'sub/two two.bin' > SHA256SUMS && md5sum -b one.txt > "
                           "MD5SUMS && sha256sum --tag one.txt > tagged.sha256";
  if (std::system(Make.c_str()) != 0) GTEST_SKIP() << "sha256sum or md5sum is not available";

  const std::string Sha1 = OracleDigest("SHA256", One), Sha2 = OracleDigest("SHA256", Two);
  const std::vector<std::string> Expected = {"SHA256 " + Sha1 + " " + (Temp / "one.txt"),
                                             "SHA256 " + Sha2 + " " + (Temp / "sub/two two.bin")};
  EXPECT_EQ(ReadListFile(Temp / "SHA256SUMS"), Expected);
  EXPECT_EQ(ReadListFile(Temp / "MD5SUMS"),
            std::vector<std::string>{"MD5 " + OracleDigest("MD5", One) + " " + (Temp / "one.txt")});
  EXPECT_EQ(ReadListFile(Temp / "tagged.sha256"), std::vector<std::string>{Expected.front()});

  // The same list as saved on Windows: CR LF line ends, '\\' separators, a
  // line of junk.
  std::string Windows;
  for (const char C : ReadFileBytes(Temp / "SHA256SUMS")) {
    if (C == '\n') Windows += '\r';
    Windows += C == '/' ? '\\' : C;
  }
  Windows += "junk\r\n";
  Temp.MakeFile("windows.sha256", Windows);
  std::vector<std::string> WithJunk = Expected;
  WithJunk.push_back("3 improper");
  EXPECT_EQ(ReadListFile(Temp / "windows.sha256"), WithJunk);

  // An SFV list, CRC32 by zlib.
  Temp.MakeFile("sub/check.SFV", "; made by hand\r\ntwo two.bin " + OracleDigest("CRC32", Two) + "\r\n");
  EXPECT_EQ(
      ReadListFile(Temp / "sub/check.SFV"),
      std::vector<std::string>{"CRC32 " + OracleDigest("CRC32", Two) + " " + (Temp / "sub/two two.bin")});
}

TEST(ChecksumListFile, OnlyARegularFileIsOpenedAndNothingWaits) {
  TTempFolder Temp;
  const struct {
    std::string Path;
    int Error;
  } Cases[] = {
      {Temp / "missing", ENOENT},
      {Temp.MakeFolder("folder"), EISDIR},
      {Temp.MakeFifo("fifo"), EINVAL},  // with no writer: refused, never waited for
  };
  for (const auto& Case : Cases) {
    try {
      OpenListFile(Case.Path);
      ADD_FAILURE() << Case.Path << " was opened";
    } catch (const std::system_error& Error) {
      EXPECT_EQ(Error.code().value(), Case.Error) << Case.Path;
    }
  }
}

}  // namespace

TEST(ChecksumListName, TellsTheNamesPublishersGiveLists) {
  struct TCase {
    const char* Path;
    bool List;
  };
  const TCase Cases[] = {
      {"SHA256SUMS", true},
      {"/d/MD5SUMS", true},
      {"CHECKSUMS", true},
      {"sha1sums.txt", true},
      {"/d/Checksum", true},
      {"x.MD5", true},
      {"x.sha1", true},
      {"a/b.Sha256", true},
      {"x.sha512", true},
      {"x.SFV", true},
      {"x.md5sum", true},
      {"x.sha256sum", true},
      {"x.sha1sum", true},
      {"x.SHA512SUM", true},
      {"Fedora-38-x86_64-CHECKSUM", true},
      {"B3SUMS", true},
      {"SUMS", true},
      {"linux.iso", false},
      {"SHA256SUMS.gpg", false},
      {"sums.txt.bak", false},
      {"x.sha384", false},
      {"checksum.txt", false},
      {"SHA256SUMS/file", false},
      {"md5", false},
      {"x.md5.sig", false},
      {"", false},
  };
  for (const TCase& Case : Cases) EXPECT_EQ(IsChecksumListName(Case.Path), Case.List) << Case.Path;
}

// The file managers open what the MIME package names; the window asks about
// what ChecksumListGlobs names: the two lists must be the same.
TEST(ChecksumListName, TheMimePackageListsTheSameNames) {
  std::ifstream Xml(VORBIN_MIME_PACKAGE);
  ASSERT_TRUE(Xml) << VORBIN_MIME_PACKAGE;
  const std::string Text((std::istreambuf_iterator<char>(Xml)), std::istreambuf_iterator<char>());
  std::set<std::string> Installed;
  constexpr std::string_view Opening = "<glob pattern=\"";
  for (size_t At = Text.find(Opening); At != std::string::npos; At = Text.find(Opening, At + 1)) {
    const size_t Start = At + Opening.size();
    Installed.insert(Text.substr(Start, Text.find('"', Start) - Start));
  }
  const std::span<const std::string_view> Globs = ChecksumListGlobs();
  EXPECT_EQ(Installed, std::set<std::string>(Globs.begin(), Globs.end()));
}

TEST(ChecksumListName, AListMustHoldAProperLine) {
  TTempFolder Folder;
  const std::string Proper =
      Folder.MakeFile("SHA256SUMS", "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\n" +
                                        OracleDigest("SHA256", "a") + "  a.iso\n");
  const std::string Improper = Folder.MakeFile("MD5SUMS", "just text\n0123abcd  eight digits\n");
  const std::string Sfv = Folder.MakeFile("x.sfv", "a.iso 0123abcd\n");
  const std::string Late =
      Folder.MakeFile("late.md5", std::string(4096, '\n') + OracleDigest("MD5", "a") + "  a\n");
  EXPECT_TRUE(HoldsProperChecksumLine(Proper));
  EXPECT_FALSE(HoldsProperChecksumLine(Improper));
  EXPECT_TRUE(HoldsProperChecksumLine(Sfv));
  EXPECT_TRUE(HoldsProperChecksumLine(Late));
  EXPECT_FALSE(HoldsProperChecksumLine(Late, 1024));  // beyond the bytes looked at
  EXPECT_FALSE(HoldsProperChecksumLine(Folder.MakeFifo("fifo.md5")));
  EXPECT_FALSE(HoldsProperChecksumLine(Folder.Path()));
  EXPECT_FALSE(HoldsProperChecksumLine(Folder / "missing.md5"));
}

namespace {

TEST(ChecksumListName, TheNameOfAListGivesItsUntaggedLinesTheirType) {
  const struct {
    const char* Path;
    const char* Type;  // empty: the name gives none
  } Cases[] = {
      {"B2SUMS", "BLAKE2b"},
      {"dl/b2sums.txt", "BLAKE2b"},
      {"BLAKE2SUMS", "BLAKE2b"},
      {"B3SUMS", "BLAKE3"},
      {"blake3sums", "BLAKE3"},
      {"SHA3-256SUMS", "SHA3-256"},
      {"XXH128SUMS", "XXH128"},
      {"f.iso.b2", "BLAKE2b"},
      {"f.iso.B3", "BLAKE3"},
      {"f.iso.blake3", "BLAKE3"},
      {"f.iso.xxh128", "XXH128"},
      {"f.iso.sha3-256", "SHA3-256"},
      {"SHA256SUMS", "SHA256"},
      {"f.iso.md5sum", "MD5"},
      {"CHECKSUMS", ""},
      {"SUMS", ""},
      {"f.txt", ""},
      {"b3/list", ""},
      {"f.iso.sfv", ""},
      {"notes.sums.gz", ""},
  };
  for (const auto& Case : Cases) {
    const std::optional<TDigestType> Type = DigestTypeOfListName(Case.Path);
    EXPECT_EQ(Type ? Type->Name : std::string(), Case.Type) << Case.Path;
  }
}

TEST(ChecksumListLine, AnUntaggedLineTakesTheListsNamedTypeWhereItsLengthFits) {
  const std::string Hex64(64, 'a');
  const std::string Hex32(32, 'b');
  struct TCase {
    const char* ListName;
    std::string Line;
    const char* Type;
    size_t HexLength;
    bool Guessable;
  } Cases[] = {
      {"B3SUMS", Hex64 + "  f", "BLAKE3", 64, false},
      {"B3SUMS", Hex32 + "  f", "MD5", 32, true},  // not BLAKE3's length: by length
      {"B2SUMS", Hex64 + "  f", "BLAKE2b", 64, false},
      {"B2SUMS", Hex32 + "  f", "BLAKE2b", 32, false},
      {"XXH3SUMS", std::string(16, 'c') + "  f", "XXH3", 16, false},
      {"list", Hex64 + "  f", "SHA256", 64, true},
      {"list", Hex32 + "  f", "MD5", 32, true},
      {"list", "SHA256 (f) = " + Hex64, "SHA256", 64, false},  // a tag settles it
      {"SHA256SUMS", Hex64 + "  f", "SHA256", 64, false},
  };
  for (const TCase& Case : Cases) {
    const std::optional<TListLine> Line = ReadListLine(Case.Line, ListOptionsFor(Case.ListName));
    ASSERT_TRUE(Line && Line->Proper) << Case.ListName << " " << Case.Line;
    ASSERT_EQ(Line->Types.size(), 1U) << Case.ListName;
    EXPECT_EQ(Line->Types.front().Name, Case.Type) << Case.ListName << " " << Case.Line;
    EXPECT_EQ(Line->Types.front().HexLength, Case.HexLength) << Case.ListName;
    EXPECT_EQ(Line->Guessable, Case.Guessable) << Case.ListName << " " << Case.Line;
  }
  // Every type of a length: the usual one first, BLAKE2b of that length last.
  std::vector<std::string> Names;
  for (const TDigestType& Type : DigestTypesOfHexLength(64)) Names.push_back(Type.Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"SHA256", "SHA3-256", "BLAKE3", "BLAKE2b"}));
  EXPECT_EQ(DigestTypesOfHexLength(64).back().HexLength, 64U);
}

}  // namespace
