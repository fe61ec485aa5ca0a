// The shell link reader on bytes made by the test writer: every part of the
// format, and malformed data of every kind giving no path.
#include <gtest/gtest.h>

#include <random>

#include "ShellLink.h"
#include "ShellLinkBuilder.h"

namespace {

// Returns the parsed paths and hands back ParseShellLink's result through Ok, so each test can
// check both from one call.
TShellLinkPaths Parsed(const std::vector<uint8_t>& Bytes, bool& Ok) {
  TShellLinkPaths Paths;
  Ok = ParseShellLink(Bytes, Paths);
  return Paths;
}

// A link with every part present.
TLinkSpec FullSpec() {
  TLinkSpec Layout;
  // Stored as given after a 16-bit length taken from the vector's size, 22 bytes here.
  Layout.IDList = std::vector<uint8_t>{0x14, 0x00, 0x1F, 0x50, 0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69,
                                       0x10, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D, 0x00, 0x00};
  // The ANSI and Unicode base paths differ in their non-ASCII letters, so the expected path shows
  // which form the reader used.
  Layout.LocalBasePath = "C:\\Daten\\Gr??e.txt";
  Layout.LocalBasePathUnicode = "C:\\Daten\\Grüße.txt";
  Layout.Name = "A note";
  Layout.RelativePath = ".\\Grüße.txt";
  Layout.WorkingDir = "C:\\Daten";
  Layout.Arguments = "/x";
  Layout.IconLocation = "%SystemRoot%\\notepad.exe";
  // The writer puts an 8-byte size and signature before each block, so these take 24 and 12 bytes.
  Layout.ExtraBlocks = {std::vector<uint8_t>(16, 0xAB), std::vector<uint8_t>(4, 0x01)};
  return Layout;
}

TEST(ShellLink, ReadsEveryPart) {
  bool Ok = false;
  TShellLinkPaths Paths = Parsed(TLinkWriter::Build(FullSpec()), Ok);
  ASSERT_TRUE(Ok);
  EXPECT_EQ(Paths.RelativePath, ".\\Grüße.txt");
  EXPECT_EQ(Paths.LocalBasePath, "C:\\Daten\\Grüße.txt");  // the Unicode form wins
}

TEST(ShellLink, LocalBasePathForms) {
  struct TCase {
    const char* What;
    TLinkSpec Layout;
    std::string Expected;
  };
  TLinkSpec Ansi;
  Ansi.LocalBasePath = "C:\\Windows\\notepad.exe";
  TLinkSpec WithSuffix;
  WithSuffix.LocalBasePath = "D:\\Share\\";
  WithSuffix.CommonPathSuffix = "docs\\a.txt";
  // The suffix follows the base path as stored, with no separator added.
  TLinkSpec SuffixInsideAName = WithSuffix;
  // Base "D:\Da" joined with suffix "ten.txt" gives "D:\Daten.txt".
  SuffixInsideAName.LocalBasePath = "D:\\Da";
  SuffixInsideAName.CommonPathSuffix = "ten.txt";
  TLinkSpec SuffixWithItsSeparator = WithSuffix;
  SuffixWithItsSeparator.LocalBasePath = "D:\\Share";
  SuffixWithItsSeparator.CommonPathSuffix = "\\docs\\a.txt";
  TLinkSpec UnicodeSuffix = WithSuffix;
  // The ANSI base "D:\Share\" stays set; with a Unicode base the writer also stores the suffix as
  // UTF-16, and the expected path is built from the Unicode base.
  UnicodeSuffix.LocalBasePathUnicode = "D:\\Ablage 文件\\";
  TLinkSpec Forced = Ansi;
  Forced.ForceNoLinkInfo = true;
  TLinkSpec AnsiStrings = Ansi;
  AnsiStrings.Unicode = false;
  AnsiStrings.RelativePath = "..\\x\\caf\xE9.txt";  // an 8-bit name stays as its bytes

  // In the forced case the writer still emits LinkInfo but sets flag 0x100, and the reader
  // succeeds with no base path.
  const TCase Cases[] = {
      {"ansi", Ansi, "C:\\Windows\\notepad.exe"},
      {"suffix", WithSuffix, "D:\\Share\\docs\\a.txt"},
      {"suffix inside a name", SuffixInsideAName, "D:\\Daten.txt"},
      {"suffix with its separator", SuffixWithItsSeparator, "D:\\Share\\docs\\a.txt"},
      {"unicode with suffix", UnicodeSuffix, "D:\\Ablage 文件\\docs\\a.txt"},
      {"force no link info", Forced, ""},
      {"ansi strings", AnsiStrings, "C:\\Windows\\notepad.exe"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    bool Ok = false;
    TShellLinkPaths Paths = Parsed(TLinkWriter::Build(Case.Layout), Ok);
    ASSERT_TRUE(Ok);
    EXPECT_EQ(Paths.LocalBasePath, Case.Expected);
  }
  bool Ok = false;
  // With Unicode off, StringData is stored as raw 8-bit text, so the 0xE9 byte must come back
  // unchanged.
  EXPECT_EQ(Parsed(TLinkWriter::Build(AnsiStrings), Ok).RelativePath, "..\\x\\caf\xE9.txt");
}

TEST(ShellLink, MinimalLinkHasNoPaths) {
  bool Ok = false;
  TShellLinkPaths Paths = Parsed(TLinkWriter::Build(TLinkSpec{}), Ok);
  EXPECT_TRUE(Ok);
  EXPECT_EQ(Paths.RelativePath, "");
  EXPECT_EQ(Paths.LocalBasePath, "");
}

TEST(ShellLink, EveryTruncationIsRejected) {
  for (bool Unicode : {true, false}) {
    TLinkSpec Layout = FullSpec();
    Layout.Unicode = Unicode;
    std::vector<uint8_t> Whole = TLinkWriter::Build(Layout);
    // Every prefix shorter than the whole link, from zero bytes up to the last byte of the
    // terminal block, must fail.
    for (size_t Length = 0; Length < Whole.size(); ++Length) {
      TShellLinkPaths Paths;
      EXPECT_FALSE(ParseShellLink(std::span(Whole.data(), Length), Paths)) << Length;
      // On failure nothing is left in Paths, not even parts parsed before the cut.
      EXPECT_EQ(Paths.RelativePath, "");
      EXPECT_EQ(Paths.LocalBasePath, "");
    }
    TShellLinkPaths Paths;
    EXPECT_TRUE(ParseShellLink(Whole, Paths));
    // Bytes after the terminal block do not matter.
    Whole.resize(Whole.size() + 7, 0xEE);
    EXPECT_TRUE(ParseShellLink(Whole, Paths));
  }
}

// Overwrites the 32-bit little-endian value at At.
void Put32(std::vector<uint8_t>& Bytes, size_t At, uint32_t Value) {
  for (int I = 0; I < 4; ++I) Bytes[At + static_cast<size_t>(I)] = static_cast<uint8_t>(Value >> (8 * I));
}

TEST(ShellLink, MalformedPartsAreRejected) {
  TLinkSpec Layout;
  Layout.LocalBasePath = "C:\\a.txt";
  Layout.RelativePath = "a.txt";
  const std::vector<uint8_t> Good = TLinkWriter::Build(Layout);
  // No IDList is set, so LinkInfo starts right after the writer's header of
  // 4+16+4+4+24+4+4+4+2+2+4+4 = 0x4C bytes.
  const size_t LinkInfo = 0x4C;
  // RelativePath is the first StringData entry, so its count follows LinkInfo; the low 16 bits of
  // LinkInfoSize are enough for this small link.
  const size_t StringData = LinkInfo + static_cast<size_t>(Good[LinkInfo] | (Good[LinkInfo + 1] << 8));

  struct TCase {
    const char* What;
    size_t At;
    uint32_t Value;
  };
  // The LinkInfo offsets follow the writer's field order: size at +0, header size at +4, base path
  // offset at +16, suffix offset at +24.
  const TCase Cases[] = {
      {"header size", 0, 0x4D},
      {"class id", 4, 0x00021402},
      {"link info size past the end", LinkInfo, 0x10000},
      {"link info size below its header", LinkInfo, 0x10},
      {"link info header past its size", LinkInfo + 4, 0x400},
      {"link info header too small", LinkInfo + 4, 0x18},
      {"base path offset past link info", LinkInfo + 16, 0x1000},
      {"base path offset inside the header", LinkInfo + 16, 0x8},
      {"suffix offset past link info", LinkInfo + 24, 0xFFFFFFFF},
      {"string count past the end", StringData, 0xFFFF},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    std::vector<uint8_t> Bad = Good;
    // The string count is 16 bits, so only its two bytes are set to 0xFFFF instead of overwriting
    // four.
    if (Case.At == StringData) {
      Bad[Case.At] = 0xFF;
      Bad[Case.At + 1] = 0xFF;
    } else {
      Put32(Bad, Case.At, Case.Value);
    }
    bool Ok = true;
    TShellLinkPaths Paths = Parsed(Bad, Ok);
    EXPECT_FALSE(Ok);
    EXPECT_EQ(Paths.LocalBasePath, "");
  }

  // A base path without its terminating NUL inside LinkInfo.
  std::vector<uint8_t> Unterminated = Good;
  size_t SuffixOffset = LinkInfo + static_cast<size_t>(Good[LinkInfo + 24] | (Good[LinkInfo + 25] << 8));
  // No NUL is left between the suffix offset and the end of LinkInfo.
  for (size_t At = SuffixOffset; At < StringData; ++At) Unterminated[At] = 'x';
  bool Ok = true;
  Parsed(Unterminated, Ok);
  EXPECT_FALSE(Ok);

  // An ExtraData block shorter than its own size and signature.
  std::vector<uint8_t> ShortBlock = Good;
  // The last four bytes are the terminal block; a size of 5 is less than the 8 bytes of size and
  // signature, and the 8 bytes appended after it keep the data itself from running short.
  Put32(ShortBlock, ShortBlock.size() - 4, 5);
  ShortBlock.insert(ShortBlock.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  Parsed(ShortBlock, Ok);
  EXPECT_FALSE(Ok);

  // More than the size limit, even when well formed.
  std::vector<uint8_t> Oversized = Good;
  // Zero padding after the terminal block is otherwise accepted, so only the size can cause this
  // rejection.
  Oversized.resize(MaxShellLinkSize + 1, 0);
  Parsed(Oversized, Ok);
  EXPECT_FALSE(Ok);
}

// Random bytes behind a valid header: the reader must stay inside the bytes
// (checked by the sanitizer builds) and give a path only for a consistent link.
TEST(ShellLink, GarbageAfterAValidHeader) {
  // A fixed seed makes every round repeatable.
  std::mt19937 Random(1234);
  std::vector<uint8_t> Header = TLinkWriter::Build(TLinkSpec{});
  // Cutting back to 0x4C bytes keeps only the header.
  Header.resize(0x4C);
  for (int Round = 0; Round < 20000; ++Round) {
    std::vector<uint8_t> Bytes = Header;
    // Offset 20 holds the link flags; masking with 0x1FF sets any mix of the nine flags the writer
    // knows.
    Put32(Bytes, 20, Random() & 0x1FF);
    size_t Extra = Random() % 300;
    for (size_t I = 0; I < Extra; ++I)
      Bytes.push_back(static_cast<uint8_t>(Random() % 4 == 0 ? Random() : Random() % 8));
    TShellLinkPaths Paths;
    if (!ParseShellLink(Bytes, Paths)) {
      EXPECT_EQ(Paths.RelativePath, "");
      EXPECT_EQ(Paths.LocalBasePath, "");
    }
  }
  std::vector<uint8_t> Noise(4096);
  for (auto& Byte : Noise) Byte = static_cast<uint8_t>(Random());
  TShellLinkPaths Paths;
  // Random bytes fail where the header size and class id are checked.
  EXPECT_FALSE(ParseShellLink(Noise, Paths));
  EXPECT_FALSE(ParseShellLink({}, Paths));
}

TEST(Utf16LeToUtf8, Conversions) {
  auto Bytes = [](std::initializer_list<uint16_t> Units) {
    std::vector<uint8_t> Out;
    for (uint16_t U : Units) {
      Out.push_back(static_cast<uint8_t>(U & 0xFF));
      Out.push_back(static_cast<uint8_t>(U >> 8));
    }
    return Out;
  };
  EXPECT_EQ(Utf16LeToUtf8(Bytes({'a', 0xE9, 0x6587, 0xD83D, 0xDE00})),
            "a\xC3\xA9\xE6\x96\x87\xF0\x9F\x98\x80");
  // A lone or unpaired surrogate becomes U+FFFD, and the following unit still converts.
  EXPECT_EQ(Utf16LeToUtf8(Bytes({0xD83D, 'x'})), "\xEF\xBF\xBDx");  // lone high surrogate
  EXPECT_EQ(Utf16LeToUtf8(Bytes({0xDE00})), "\xEF\xBF\xBD");        // lone low surrogate
  EXPECT_EQ(Utf16LeToUtf8(Bytes({0xD83D})), "\xEF\xBF\xBD");        // high surrogate at the end
  EXPECT_EQ(Utf16LeToUtf8(Bytes({'a', 0, 'b'})), "a");              // ends at NUL
  // A trailing odd byte is dropped.
  std::vector<uint8_t> Odd = Bytes({'a'});
  Odd.push_back('b');
  EXPECT_EQ(Utf16LeToUtf8(Odd), "a");
  EXPECT_EQ(Utf16LeToUtf8({}), "");
  // Round trip through the writer's own UTF-16 encoder, covering 2-, 3- and 4-byte UTF-8
  // sequences.
  EXPECT_EQ(Utf16LeToUtf8(TLinkWriter::Utf16("Grüße 文件 😀", false)), "Grüße 文件 😀");
}

}  // namespace
