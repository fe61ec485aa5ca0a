// Verdicts: asked for when a job ends (the sidecar's and the clipboard's,
// the sidecar first), never as a box nor in the log, cleared when the next
// job starts and by Escape; none for a job without a digest; the clipboard
// read only at the job's end; hashing again with the type a sidecar or the
// clipboard holds.
#include <algorithm>
#include <string>
#include <vector>

#include "CycleFixture.h"
#include "myConfig.h"

namespace {

using TText = TJobView::TText;

constexpr const char* kContent = "published";

class JobVerdictsTest : public JobCycleTest {
 protected:
  // Hashes Path and waits until its verdicts are all in.
  bool Hash(const std::string& Path) {
    Cycle->CommandLineIntake({Path});
    return WaitForJobsToEnd() && WaitUntil([this] { return !Cycle->LookingForSidecar(); });
  }
  size_t VerdictCalls() const {
    size_t Count = 0;
    for (const std::string& Call : View.Calls) Count += Call.starts_with("Verdicts") ? 1u : 0u;
    return Count;
  }
};

TEST_F(JobVerdictsTest, SidecarAndClipboardAtTheJobsEndWithoutBoxOrLogLine) {
  View.LogChecked = false;
  const std::string File = MakeFile("disc.iso", kContent);
  MakeFile("disc.iso.sha1", OracleDigest("SHA1", kContent) + "\n");
  View.Clipboard = "  " + OracleDigest("SHA1", "something else") + "\n";
  ASSERT_TRUE(Hash(File));
  EXPECT_EQ(View.Verdicts, (std::vector<std::string>{"\u2714 matches disc.iso.sha1",
                                                     "\u2718 does NOT match the digest on the clipboard"}));
  EXPECT_TRUE(View.Boxes.empty());
  EXPECT_FALSE(LogExists());

  // The clipboard is not watched: a later change shows nothing.
  View.Clipboard = OracleDigest("SHA1", kContent);
  Drain();
  EXPECT_EQ(View.Verdicts.size(), 2u);

  // The next job clears them at its start; its own clipboard verdict follows.
  const std::string Other = MakeFile("other.bin", kContent);
  View.Calls.clear();
  ASSERT_TRUE(Hash(Other));
  const auto Cleared = std::find(View.Calls.begin(), View.Calls.end(), "Verdicts ");
  const auto Started =
      std::find(View.Calls.begin(), View.Calls.end(), "Text LabeledEdit_Hash=please wait...");
  EXPECT_TRUE(Cleared < Started);
  EXPECT_EQ(View.Verdicts, (std::vector<std::string>{"\u2714 matches the digest on the clipboard"}));
}

TEST_F(JobVerdictsTest, NoneForAJobWithoutADigestOrWithoutPublishedOnes) {
  View.Clipboard = OracleDigest("SHA1", kContent);
  MakeFile("a.txt.sha1", OracleDigest("SHA1", kContent));
  // No digest: the type "none", a file gone at its turn.
  View.CodeType = "none";
  ASSERT_TRUE(Hash(MakeFile("a.txt", kContent)));
  View.CodeType = "SHA1";
  ASSERT_TRUE(Hash(Folder() + "/gone.txt"));
  // A digest, but nothing published for it: clipboard text that is no digest.
  View.Clipboard = "see the release notes";
  ASSERT_TRUE(Hash(MakeFile("b.txt", kContent)));
  EXPECT_EQ(VerdictCalls(), 0u);
  EXPECT_TRUE(View.Verdicts.empty());
}

TEST_F(JobVerdictsTest, EscapeClearsThem) {
  View.Clipboard = OracleDigest("SHA1", kContent);
  ASSERT_TRUE(Hash(MakeFile("a.txt", kContent)));
  ASSERT_EQ(View.Verdicts.size(), 1u);
  Cycle->CancelJobs();
  EXPECT_TRUE(View.Verdicts.empty());
  EXPECT_TRUE(Cycle->Verdicts().empty());
}

TEST_F(JobVerdictsTest, HashAgainWithTheTypeTheSidecarHolds) {
  const std::string File = MakeFile("disc.iso", kContent);
  MakeFile("MD5SUMS", OracleDigest("MD5", kContent) + " *disc.iso\n");
  ASSERT_TRUE(Hash(File));
  ASSERT_EQ(Cycle->Verdicts().size(), 1u);
  EXPECT_EQ(Cycle->Verdicts().front(), (TVerdict{TVerdictKind::OtherType, "MD5SUMS", "MD5"}));
  EXPECT_EQ(View.Verdicts, (std::vector<std::string>{"\u2139 MD5SUMS holds an MD5 digest"}));

  Cycle->HashAgainAs("MD5");
  ASSERT_TRUE(WaitForJobsToEnd() && WaitUntil([this] { return !Cycle->LookingForSidecar(); }));
  EXPECT_EQ(View.CodeType, "MD5");
  EXPECT_EQ(View.Shown(TText::LabeledEdit_Hash), OracleDigest("MD5", kContent));
  EXPECT_EQ(View.Verdicts, (std::vector<std::string>{"\u2714 matches MD5SUMS"}));
  // The saved settings keep their type.
  EXPECT_EQ(Settings.CodeType, "SHA1");
}

// A digest of another type on the clipboard is named, never called a
// mismatch, and hashing again with that type compares it.
TEST_F(JobVerdictsTest, TheClipboardsDigestOfAnotherTypeIsNamed) {
  const std::string File = MakeFile("disc.iso", kContent);
  View.Clipboard = OracleDigest("SHA256", kContent) + "  disc.iso\n";
  ASSERT_TRUE(Hash(File));
  EXPECT_EQ(Cycle->Verdicts(), (std::vector<TVerdict>{{TVerdictKind::OtherType, {}, "SHA256"}}));
  EXPECT_EQ(View.Verdicts, (std::vector<std::string>{"\u2139 the clipboard holds a SHA-256 digest"}));

  Cycle->HashAgainAs("SHA256");
  ASSERT_TRUE(WaitForJobsToEnd() && WaitUntil([this] { return !Cycle->LookingForSidecar(); }));
  EXPECT_EQ(View.Verdicts, (std::vector<std::string>{"\u2714 matches the digest on the clipboard"}));
}

}  // namespace
