// Verdicts on a digest: which folder entries publish digests for a file, the
// digest a clipboard text gives, and the sidecars of a file in a temporary
// folder (lists written by coreutils' sha256sum and md5sum, a FIFO, a
// source without end), with the words each verdict shows.
#include "AsciiCase.h"
#include "DigestVerdict.h"
#include "OracleDigest.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

TEST(ClipboardText, GivesTheDigestOnlyForThisFileAndType) {
  const std::string Hex = OracleDigest("SHA256", kContent);
  const std::string Other = OracleDigest("SHA256", "another file");
  struct TCase {
    std::string Text;
    std::optional<std::string> Digest;
  };
  const TCase Cases[] = {
      {Hex, Hex},
      {Upper(Hex), Hex},
      {"  \t" + Hex + "\r\n\n", Hex},
      {"sha256:" + Hex, Hex},
      {"SHA256:" + Upper(Hex), Hex},
      {"SHA-256: " + Hex, Hex},
      {"sha512:" + Hex, std::nullopt},
      {"md5:" + Hex, std::nullopt},
      {Hex + "  linux.iso", Hex},
      {Hex + " *linux.iso\n", Hex},
      {Hex + "  downloads/linux.iso", Hex},
      {"SHA256 (linux.iso) = " + Hex, Hex},
      {"MD5 (linux.iso) = " + OracleDigest("MD5", kContent), std::nullopt},
      {Other + "  other.iso\n" + Hex + "  linux.iso\n", Hex},
      {Hex + "  other.iso", std::nullopt},
      {Hex.substr(1), std::nullopt},
      {Hex + "0", std::nullopt},
      {OracleDigest("SHA1", kContent), std::nullopt},
      {Hex + " extra words", std::nullopt},
      {"not a digest at all", std::nullopt},
      {"", std::nullopt},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(ClipboardDigest(Case.Text, Type("SHA256"), "linux.iso"), Case.Digest) << Case.Text;

  EXPECT_EQ(ClipboardVerdict(Hex, Type("SHA256"), "linux.iso", Upper(Hex)),
            (TVerdict{TVerdictKind::Match, {}, {}}));
  EXPECT_EQ(ClipboardVerdict(Other, Type("SHA256"), "linux.iso", Hex),
            (TVerdict{TVerdictKind::Mismatch, {}, {}}));
  EXPECT_EQ(ClipboardVerdict("hello", Type("SHA256"), "linux.iso", Hex), std::nullopt);
}

TEST(VerdictWords, NameTheSourceWithASymbol) {
  EXPECT_EQ(VerdictText({TVerdictKind::Match, "SHA256SUMS", {}}), "\u2714 matches SHA256SUMS");
  EXPECT_EQ(VerdictText({TVerdictKind::Match, "linux.iso.sha256", {}}), "\u2714 matches linux.iso.sha256");
  EXPECT_EQ(VerdictText({TVerdictKind::Mismatch, {}, {}}),
            "\u2718 does NOT match the digest on the clipboard");
  EXPECT_EQ(VerdictText({TVerdictKind::OtherType, "SHA256SUMS", "SHA256"}),
            "\u2139 SHA256SUMS holds a SHA-256 digest");
  EXPECT_EQ(VerdictText({TVerdictKind::OtherType, "MD5SUMS", "MD5"}), "\u2139 MD5SUMS holds an MD5 digest");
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

// A sidecar read from a source that never ends stops at the limit.
TEST(PublishedDigests, ASourceWithoutEndIsReadOnlyToTheLimit) {
  const std::string Hex = OracleDigest("SHA256", kContent);
  size_t Given = 0;
  const TListSource Endless = [&](char* Buffer, size_t Size) {
    const std::string Line = Hex + "  other.iso\n";
    for (size_t I = 0; I < Size; ++I) Buffer[I] = Line[(Given + I) % Line.size()];
    Given += Size;
    return Size;
  };
  for (const TSidecarKind Kind : {TSidecarKind::Beside, TSidecarKind::List}) {
    Given = 0;
    EXPECT_TRUE(ReadPublishedDigests(Endless, Kind, "/d", "/d/linux.iso", 1 << 20).empty());
    EXPECT_EQ(Given, 1u << 20);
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
  std::optional<TVerdict> Look(const char* TypeName) {
    return LookForSidecar(File, Type(TypeName), OracleDigest(TypeName, kContent));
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

}  // namespace
