// Verdicts on a digest: which folder entries publish digests for a file, the
// digest a clipboard text gives, and the sidecars of a file in a temporary
// folder (lists written by coreutils' sha256sum and md5sum, a FIFO, a
// source without end), with the words each verdict shows.
#include "AsciiCase.h"
#include "DigestVerdict.h"
#include "OracleDigest.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kContent = "an image of a disc";

TDigestType Type(const char* Name) { return *DigestTypeFromName(Name); }

std::string Upper(const std::string& Text) { return AsciiUpperText(Text); }

TEST(SidecarName, KindOfEachEntry) {
  struct TCase {
    const char* Entry;
    TSidecarKind Kind;
  };
  const TCase Cases[] = {
      {"linux.iso.sha256", TSidecarKind::Beside},
      {"linux.iso.SHA256", TSidecarKind::Beside},
      {"linux.iso.sha512", TSidecarKind::Beside},
      {"linux.iso.Sha1", TSidecarKind::Beside},
      {"linux.iso.md5", TSidecarKind::Beside},
      {"linux.iso.sha256sum", TSidecarKind::Beside},
      {"linux.iso.MD5SUM", TSidecarKind::Beside},
      {"linux.iso.sha384", TSidecarKind::None},
      {"LINUX.ISO.sha256", TSidecarKind::None},
      {"linux.iso", TSidecarKind::None},
      {"linux.iso.", TSidecarKind::None},
      {"linux.iso-sha256", TSidecarKind::None},
      {"linux.iso_md5", TSidecarKind::None},
      {"other.iso.sha256", TSidecarKind::None},
      {"SHA256SUMS", TSidecarKind::List},
      {"sha256sums", TSidecarKind::List},
      {"Sha512Sums", TSidecarKind::List},
      {"SHA1SUMS", TSidecarKind::List},
      {"MD5SUMS", TSidecarKind::List},
      {"CHECKSUMS", TSidecarKind::List},
      {"SHA256SUMS.txt", TSidecarKind::List},
      {"SHA256SUMS.gpg", TSidecarKind::None},
      {"SHA384SUMS", TSidecarKind::None},
  };
  for (const TCase& Case : Cases) EXPECT_EQ(SidecarKindOf("linux.iso", Case.Entry), Case.Kind) << Case.Entry;
  // A list is no sidecar of itself.
  EXPECT_EQ(SidecarKindOf("SHA256SUMS", "SHA256SUMS"), TSidecarKind::None);
  EXPECT_EQ(
      SidecarNames("linux.iso", {"SHA256SUMS", "readme", "linux.iso.sha256", "MD5SUMS", "linux.iso.MD5"}),
      (std::vector<std::string>{"linux.iso.MD5", "linux.iso.sha256", "MD5SUMS", "SHA256SUMS"}));
}

// The clipboard's text against a digest of each type: compared when it is of
// the type hashed, else named as the type it holds; the hashed digests of
// BLAKE3 and XXH128 stand in as any text of their lengths.
TEST(ClipboardText, ComparesOnlyADigestOfTheTypeHashed) {
  const std::string Hex = OracleDigest("SHA256", kContent);
  const std::string Other = OracleDigest("SHA256", "another file");
  const std::string Md5 = OracleDigest("MD5", kContent);
  const std::string Blake3 = OracleDigest("SHA256", "a BLAKE3 digest");
  const std::string Xxh128 = OracleDigest("MD5", "an XXH128 digest");
  const TVerdict Match{TVerdictKind::Match, {}, {}};
  const TVerdict Mismatch{TVerdictKind::Mismatch, {}, {}};
  const auto Holds = [](const char* TypeName) { return TVerdict{TVerdictKind::OtherType, {}, TypeName}; };
  struct TCase {
    std::string Text;
    const char* Hashed;
    std::string Digest;
    std::optional<TVerdict> Verdict;
  };
  const TCase Cases[] = {
      // The type hashed, alone, tagged or in lines naming the file.
      {Hex, "SHA256", Upper(Hex), Match},
      {"  \t" + Upper(Hex) + "\r\n\n", "SHA256", Hex, Match},
      {"sha256:" + Hex, "SHA256", Hex, Match},
      {"SHA-256: " + Upper(Hex), "SHA256", Hex, Match},
      {Hex + " *linux.iso\n", "SHA256", Hex, Match},
      {Hex + "  downloads/linux.iso", "SHA256", Hex, Match},
      {"SHA256 (linux.iso) = " + Hex, "SHA256", Hex, Match},
      {Other + "  other.iso\n" + Hex + "  linux.iso\n", "SHA256", Hex, Match},
      {Md5 + "  linux.iso\n" + Hex + "  linux.iso\n", "SHA256", Hex, Match},
      {Other, "SHA256", Hex, Mismatch},
      {Other + "  linux.iso", "SHA256", Hex, Mismatch},
      {OracleDigest("MD5", "else"), "MD5", Md5, Mismatch},
      // Another type, by its tag or its length.
      {Md5, "SHA256", Hex, Holds("MD5")},
      {"MD5 (linux.iso) = " + Md5, "SHA256", Hex, Holds("MD5")},
      {"md5:" + Md5, "SHA256", Hex, Holds("MD5")},
      {Hex, "SHA1", OracleDigest("SHA1", kContent), Holds("SHA256")},
      {"sha256:" + Hex, "BLAKE3", Blake3, Holds("SHA256")},
      // Of the length of a rarer type hashed: a match fits, anything else is
      // most likely the usual type of that length; a tag settles it.
      {Hex + "  linux.iso\n", "BLAKE3", Blake3, Holds("SHA256")},
      {Hex, "SHA3-256", Blake3, Holds("SHA256")},
      {Blake3, "BLAKE3", Blake3, Match},
      {Blake3 + "  linux.iso", "BLAKE3", Blake3, Match},
      {"BLAKE3 (linux.iso) = " + Hex, "BLAKE3", Blake3, Mismatch},
      {Md5 + "  linux.iso", "XXH128", Xxh128, Holds("MD5")},
      {Xxh128, "XXH128", Xxh128, Match},
      // No digest for this file.
      {"sha512:" + Hex, "SHA256", Hex, std::nullopt},
      {"md5:" + Hex, "SHA256", Hex, std::nullopt},
      {Hex + "  other.iso", "SHA256", Hex, std::nullopt},
      {Hex.substr(1), "SHA256", Hex, std::nullopt},
      {Hex + "0", "SHA256", Hex, std::nullopt},
      {Hex + " extra words", "SHA256", Hex, std::nullopt},
      {"not a digest at all", "SHA256", Hex, std::nullopt},
      {"", "SHA256", Hex, std::nullopt},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(ClipboardVerdict(Case.Text, Type(Case.Hashed), "linux.iso", Case.Digest), Case.Verdict)
        << Case.Hashed << " against " << Case.Text;
}

TEST(VerdictWords, NameTheSourceWithASymbol) {
  EXPECT_EQ(VerdictText({TVerdictKind::Match, "SHA256SUMS", {}}), "\u2714 matches SHA256SUMS");
  EXPECT_EQ(VerdictText({TVerdictKind::Match, "linux.iso.sha256", {}}), "\u2714 matches linux.iso.sha256");
  EXPECT_EQ(VerdictText({TVerdictKind::Mismatch, {}, {}}),
            "\u2718 does NOT match the digest on the clipboard");
  EXPECT_EQ(VerdictText({TVerdictKind::OtherType, "SHA256SUMS", "SHA256"}),
            "\u2139 SHA256SUMS holds a SHA-256 digest");
  EXPECT_EQ(VerdictText({TVerdictKind::OtherType, "MD5SUMS", "MD5"}), "\u2139 MD5SUMS holds an MD5 digest");
  EXPECT_EQ(VerdictText({TVerdictKind::OtherType, {}, "SHA256"}),
            "\u2139 the clipboard holds a SHA-256 digest");
  EXPECT_EQ(VerdictText({TVerdictKind::ReadInPart, "SHA256SUMS", {}, TReadLimit::Size, kSidecarReadLimit}),
            "\u2139 SHA256SUMS was read only up to 256 MiB");
  EXPECT_EQ(VerdictText({TVerdictKind::ReadInPart, "SHA256SUMS", {}, TReadLimit::Size, 5000}),
            "\u2139 SHA256SUMS was read only up to 4 KiB");
  EXPECT_EQ(VerdictText({TVerdictKind::ReadInPart, {}, {}, TReadLimit::Time, 5000}),
            "\u2139 reading the checksum files stopped after 5 s");
  EXPECT_EQ(VerdictText({TVerdictKind::ReadInPart, {}, {}, TReadLimit::Count, 16}),
            "\u2139 only the first 16 checksum files were read");
  EXPECT_EQ(HashAgainText("SHA1"), "Hash again as SHA-1");
  EXPECT_EQ(HashAgainText("MD5"), "Hash again as MD5");
}

TEST(JobResult, IsADigestOnlyOfItsTypesLength) {
  EXPECT_TRUE(DigestTypeOfResult("SHA1", OracleDigest("SHA1", "")).has_value());
  EXPECT_TRUE(DigestTypeOfResult("MD5", Upper(OracleDigest("MD5", ""))).has_value());
  EXPECT_FALSE(DigestTypeOfResult("SHA256", OracleDigest("SHA1", "")).has_value());
  EXPECT_FALSE(DigestTypeOfResult("none", "").has_value());
  EXPECT_FALSE(DigestTypeOfResult("SHA1", "FAILED").has_value());
}

// A source over Text that counts its calls.
struct TTextSource {
  std::string Text;
  size_t At = 0;
  size_t Calls = 0;
  TListSource Source() {
    return [this](char* Buffer, size_t Size) {
      ++Calls;
      const size_t Got = std::min(Size, Text.size() - At);
      Text.copy(Buffer, Got, At);
      At += Got;
      return Got;
    };
  }
};

TReadBudget BytesBudget(uint64_t Bytes) {
  return TReadBudget{Bytes, std::chrono::steady_clock::time_point::max(), nullptr};
}

constexpr TSidecarKind kKinds[] = {TSidecarKind::Beside, TSidecarKind::List};

// A sidecar read from a source that never ends stops at the limit.
TEST(PublishedDigests, ASourceWithoutEndIsReadOnlyToTheLimit) {
  const std::string Hex = OracleDigest("SHA256", kContent);
  const TListSource Endless = [&](char* Buffer, size_t Size) {
    const std::string Line = Hex + "  other.iso\n";
    for (size_t I = 0; I < Size; ++I) Buffer[I] = Line[I % Line.size()];
    return Size;
  };
  for (const TSidecarKind Kind : kKinds) {
    TReadBudget Budget = BytesBudget(1 << 20);
    const TPublishedRead Read = ReadPublishedDigests(Endless, Kind, "/d", "/d/linux.iso", Budget);
    EXPECT_TRUE(Read.Digests.empty());
    EXPECT_EQ(Read.Limit, TReadLimit::Size);
    EXPECT_EQ(Read.Bytes, 1u << 20);
    EXPECT_EQ(Budget.BytesLeft, 0u);
  }
}

// Only whole lines count: the line a limit cuts is never taken, even where
// its first part reads as a line for the file ("f.iso.sig" cut after
// "f.iso").
TEST(PublishedDigests, ALineCutByTheLimitIsNotUsed) {
  const std::string Hex = OracleDigest("SHA256", kContent);
  const std::string Sig = OracleDigest("SHA256", "a signature");
  const std::string SigLine = Sig + "  f.iso.sig\n";
  const std::string Text = SigLine + Hex + "  f.iso";  // the last line without its newline
  const size_t AfterName = SigLine.find("f.iso") + 5;
  struct TCase {
    size_t Limit;
    std::vector<std::string> Digests;
    TReadLimit Cut;
  };
  const TCase Cases[] = {
      {AfterName, {}, TReadLimit::Size},      {SigLine.size() - 1, {}, TReadLimit::Size},
      {SigLine.size(), {}, TReadLimit::Size}, {SigLine.size() + 70, {}, TReadLimit::Size},
      {Text.size(), {Hex}, TReadLimit::None}, {Text.size() + 1, {Hex}, TReadLimit::None},
  };
  for (const TSidecarKind Kind : kKinds) {
    for (const TCase& Case : Cases) {
      TTextSource Source{Text};
      TReadBudget Budget = BytesBudget(Case.Limit);
      const TPublishedRead Read = ReadPublishedDigests(Source.Source(), Kind, "/d", "/d/f.iso", Budget);
      std::vector<std::string> Digests;
      for (const TPublishedDigest& Published : Read.Digests) Digests.push_back(Published.Digest);
      EXPECT_EQ(Digests, Case.Digests) << "limit " << Case.Limit;
      EXPECT_EQ(Read.Limit, Case.Cut) << "limit " << Case.Limit;
    }
  }
}

// Stopping is seen between two reads: a source that asks to stop while it
// is read is not read again, and one asked before is not read at all; a
// deadline gone by reads nothing.
TEST(PublishedDigests, QuitAndTheDeadlineStopTheReading) {
  const std::string Line = OracleDigest("SHA256", kContent) + "  linux.iso\n";
  for (const TSidecarKind Kind : kKinds) {
    std::atomic<bool> Quit = false;
    size_t Calls = 0;
    const TListSource Asking = [&](char* Buffer, size_t Size) {
      ++Calls;
      Quit = true;
      return Line.copy(Buffer, std::min(Size, Line.size()));
    };
    TReadBudget Budget = BytesBudget(kSidecarReadLimit);
    Budget.Quit = &Quit;
    EXPECT_EQ(ReadPublishedDigests(Asking, Kind, "/d", "/d/linux.iso", Budget).Limit, TReadLimit::Stopped);
    EXPECT_EQ(Calls, 1u);
    EXPECT_EQ(ReadPublishedDigests(Asking, Kind, "/d", "/d/linux.iso", Budget).Limit, TReadLimit::Stopped);
    EXPECT_EQ(Calls, 1u);

    Budget = TReadBudget{kSidecarReadLimit, std::chrono::steady_clock::now(), nullptr};
    TTextSource Source{Line};
    const TPublishedRead Late = ReadPublishedDigests(Source.Source(), Kind, "/d", "/d/linux.iso", Budget);
    EXPECT_EQ(Late.Limit, TReadLimit::Time);
    EXPECT_TRUE(Late.Digests.empty());
    EXPECT_EQ(Source.Calls, 0u);
  }
}

class SidecarFolder : public ::testing::Test {
 protected:
  void SetUp() override { File = Dir.MakeFile("linux.iso", kContent); }
  // Runs a coreutils program in the folder; its output becomes List.
  void Write(const std::string& Command, const std::string& List) {
    const std::string Line = "cd '" + Dir.Path() + "' && " + Command + " > '" + List + "'";
    ASSERT_EQ(std::system(Line.c_str()), 0) << Line;
  }
  // The usual limits, but time enough for a sanitizer's build on a busy
  // machine: the time limit has tests of its own.
  static TSidecarLimits Untimed() {
    TSidecarLimits Limits;
    Limits.MaxTime = std::chrono::minutes(5);
    return Limits;
  }
  std::optional<TVerdict> Look(const char* TypeName) {
    return LookForSidecar(File, Type(TypeName), OracleDigest(TypeName, kContent), Untimed());
  }

  TTempFolder Dir;
  std::string File;
};

TEST_F(SidecarFolder, BareDigestBesideTheFileInAnyCaseOfItsExtension) {
  Dir.MakeFile("linux.iso.SHA256", Upper(OracleDigest("SHA256", kContent)) + "\r\n");
  EXPECT_EQ(Look("SHA256"), (TVerdict{TVerdictKind::Match, "linux.iso.SHA256", {}}));
}

TEST_F(SidecarFolder, ALineBesideTheFileNamingIt) {
  Write("sha256sum linux.iso", "linux.iso.sha256sum");
  EXPECT_EQ(Look("SHA256"), (TVerdict{TVerdictKind::Match, "linux.iso.sha256sum", {}}));
}

// On this host a backslash is a character of a file's name: the sidecar of
// "a\b.iso" is "a\b.iso.sha256", never "b.iso.sha256".
TEST_F(SidecarFolder, ABackslashBelongsToTheFilesName) {
  File = Dir.MakeFile("a\\linux.iso", kContent);
  Dir.MakeFile("linux.iso.sha256", OracleDigest("SHA256", kContent) + "\n");
  EXPECT_EQ(Look("SHA256"), std::nullopt);
  Dir.MakeFile("a\\linux.iso.sha256", OracleDigest("SHA256", kContent) + "\n");
  EXPECT_EQ(Look("SHA256"), (TVerdict{TVerdictKind::Match, "a\\linux.iso.sha256", {}}));
}

TEST_F(SidecarFolder, ALineBesideTheFileNamingAnotherGivesNothing) {
  Dir.MakeFile("linux.iso.sha256", OracleDigest("SHA256", kContent) + "  other.iso\n");
  EXPECT_EQ(Look("SHA256"), std::nullopt);
}

TEST_F(SidecarFolder, ListsWithMarkerAndBsdTagNamingTheFile) {
  Dir.MakeFile("other.iso", "other");
  for (const char* Command : {"sha256sum -b other.iso linux.iso", "sha256sum --tag other.iso linux.iso"}) {
    Write(Command, "SHA256SUMS");
    EXPECT_EQ(Look("SHA256"), (TVerdict{TVerdictKind::Match, "SHA256SUMS", {}})) << Command;
  }
}

TEST_F(SidecarFolder, AListNotNamingTheFileGivesNothing) {
  Dir.MakeFile("other.iso", "other");
  Write("sha256sum other.iso", "SHA256SUMS");
  EXPECT_EQ(Look("SHA256"), std::nullopt);
}

TEST_F(SidecarFolder, ADifferentDigestIsAMismatch) {
  Dir.MakeFile("linux.iso.sha256", OracleDigest("SHA256", "something else"));
  EXPECT_EQ(Look("SHA256"), (TVerdict{TVerdictKind::Mismatch, "linux.iso.sha256", {}}));
}

TEST_F(SidecarFolder, AListOfAnotherTypeSaysWhichTypeItHolds) {
  Write("md5sum linux.iso", "MD5SUMS");
  EXPECT_EQ(Look("SHA256"), (TVerdict{TVerdictKind::OtherType, "MD5SUMS", "MD5"}));
  EXPECT_EQ(Look("MD5"), (TVerdict{TVerdictKind::Match, "MD5SUMS", {}}));
  // A sidecar of the type hashed speaks before one of another type.
  Write("sha256sum linux.iso", "SHA256SUMS");
  EXPECT_EQ(Look("SHA256"), (TVerdict{TVerdictKind::Match, "SHA256SUMS", {}}));
}

TEST_F(SidecarFolder, AFifoNamedLikeASidecarIsPassedOverWithoutWaiting) {
  Dir.MakeFifo("linux.iso.sha256");
  EXPECT_EQ(Look("SHA256"), std::nullopt);
  Write("sha256sum linux.iso", "CHECKSUMS");
  EXPECT_EQ(Look("SHA256"), (TVerdict{TVerdictKind::Match, "CHECKSUMS", {}}));
}

// A list made on Windows: CR LF, '\' separators, a "./" of its own.
TEST_F(SidecarFolder, AListWrittenOnWindows) {
  Dir.MakeFile("SHA256SUMS", OracleDigest("SHA256", "other") + " *.\\other.iso\r\n" +
                                 OracleDigest("SHA256", kContent) + " *.\\linux.iso\r\n");
  EXPECT_EQ(Look("SHA256"), (TVerdict{TVerdictKind::Match, "SHA256SUMS", {}}));
}

// A list of other files' lines, Size bytes in all, that ends with Tail.
std::string ListEndingWith(size_t Size, const std::string& Tail) {
  std::string List;
  for (size_t Number = 0; List.size() + 200 < Size - Tail.size(); ++Number)
    List += OracleDigest("SHA256", std::to_string(Number)) + "  pool/package-" + std::to_string(Number) +
            ".deb\n";
  List += "#" + std::string(Size - Tail.size() - List.size() - 2, '-') + "\n";
  return List + Tail;
}

// A list larger than 4 MiB whose 4 MiB boundary falls just after "f.iso" in
// the line for "f.iso.sig", the line for "f.iso" after it: read whole, and
// when a smaller limit cuts it, the verdict says so.
TEST_F(SidecarFolder, AListIsReadWholeAndALimitIsNamed) {
  File = Dir.MakeFile("f.iso", kContent);
  const std::string SigLine = OracleDigest("SHA256", "a signature") + "  f.iso.sig\n";
  const std::string Tail = SigLine + OracleDigest("SHA256", kContent) + "  f.iso\n";
  const size_t FourMiB = 4 * 1024 * 1024;
  const std::string List = ListEndingWith(FourMiB + Tail.size() - SigLine.find(".sig"), Tail);
  ASSERT_EQ(List.size(), 4194381u);
  ASSERT_EQ(List.substr(FourMiB - 5, 5), "f.iso");
  Dir.MakeFile("SHA256SUMS", List);
  EXPECT_EQ(Look("SHA256"), (TVerdict{TVerdictKind::Match, "SHA256SUMS", {}}));

  TSidecarLimits Limits = Untimed();
  Limits.MaxBytes = FourMiB;
  const std::optional<TVerdict> Cut =
      LookForSidecar(File, Type("SHA256"), OracleDigest("SHA256", kContent), Limits);
  EXPECT_EQ(Cut, (TVerdict{TVerdictKind::ReadInPart, "SHA256SUMS", {}, TReadLimit::Size, FourMiB}));
  ASSERT_TRUE(Cut.has_value());
  EXPECT_EQ(VerdictText(*Cut), "\u2139 SHA256SUMS was read only up to 4 MiB");
}

// Many large files named like lists (hard links to one, in every case):
// a few are read, within the bytes allowed in all, and the verdict says
// the lookup stopped; quitting gives nothing at once.
TEST_F(SidecarFolder, ManyLargeListsAreReadOnlyWithinTheLimits) {
  const std::string List = Dir.MakeFile("list", ListEndingWith(1024 * 1024, "# the end\n"));
  std::vector<std::string> Names{"CHECKSUMS.txt"};
  for (unsigned Bits = 0; Bits < 40; ++Bits) {
    std::string Name = "sha256sums";
    unsigned Letter = 0;
    for (char& C : Name)
      if (C >= 'a' && C <= 'z' && ((Bits >> Letter++) & 1u) != 0) C = static_cast<char>(C - 'a' + 'A');
    Names.push_back(Name);
    Names.push_back(Name + (Bits % 2 == 0 ? ".txt" : ".TXT"));
  }
  for (const std::string& Name : Names) std::filesystem::create_hard_link(List, Dir / Name);
  std::sort(Names.begin(), Names.end());
  const std::string Digest = OracleDigest("SHA256", kContent);
  // Time enough for the count to be reached first, however slow the build.
  TSidecarLimits Unhurried;
  Unhurried.MaxTime = std::chrono::minutes(10);
  EXPECT_EQ(LookForSidecar(File, Type("SHA256"), Digest, Unhurried),
            (TVerdict{TVerdictKind::ReadInPart, {}, {}, TReadLimit::Count, kSidecarCountLimit}));

  TSidecarLimits Limits = Unhurried;
  Limits.MaxBytes = 2 * 1024 * 1024 + 4096;
  EXPECT_EQ(LookForSidecar(File, Type("SHA256"), Digest, Limits),
            (TVerdict{TVerdictKind::ReadInPart, Names[2], {}, TReadLimit::Size, 4096}));

  Limits = TSidecarLimits{};
  Limits.MaxTime = std::chrono::milliseconds(0);
  EXPECT_EQ(LookForSidecar(File, Type("SHA256"), Digest, Limits),
            (TVerdict{TVerdictKind::ReadInPart, {}, {}, TReadLimit::Time, 0}));

  std::filesystem::remove(Dir / "CHECKSUMS.txt");
  Write("sha256sum linux.iso", "CHECKSUMS.txt");
  EXPECT_EQ(Look("SHA256"), (TVerdict{TVerdictKind::Match, "CHECKSUMS.txt", {}}));
  const std::atomic<bool> Quit = true;
  Limits = TSidecarLimits{};
  Limits.Quit = &Quit;
  EXPECT_EQ(LookForSidecar(File, Type("SHA256"), Digest, Limits), std::nullopt);
}

}  // namespace
