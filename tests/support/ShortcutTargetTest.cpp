// GetShortcutTarget on real files: shell links written by the test writer,
// symbolic links, and paths that are neither.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "FileHelpers.h"
#include "ShellLinkBuilder.h"
#include "TempFolder.h"

namespace {

class ShortcutTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Target = Temp.MakeFile("target.txt", "t");
    Temp.MakeFolder("links");
    Temp.MakeFolder("other");
    Temp.MakeFile("other/grüße 文件.txt", "n");
  }
  std::string MakeLink(const std::string& Name, const TLinkSpec& Layout) {
    return Temp.MakeFile(Name, TLinkWriter::Build(Layout));
  }
  static TLinkSpec Relative(const std::string& Path, const std::string& Base = "C:\\Users\\me\\target.txt") {
    TLinkSpec Layout;
    Layout.LocalBasePath = Base;
    Layout.RelativePath = Path;
    return Layout;
  }

  TTempFolder Temp;
  std::string Target;
};

TEST_F(ShortcutTargetTest, RelativePathWinsWhenItNamesAFile) {
  EXPECT_EQ(GetShortcutTarget(MakeLink("Shortcut.LNK", Relative(".\\target.txt"))), Temp / "target.txt");
  EXPECT_EQ(GetShortcutTarget(MakeLink("links/up.lnk", Relative("..\\target.txt"))),
            Temp / "links/../target.txt");
  TLinkSpec Unicode = Relative("..\\other\\grüße 文件.txt");
  EXPECT_EQ(GetShortcutTarget(MakeLink("links/unicode.Lnk", Unicode)),
            Temp / "links/../other/grüße 文件.txt");
  TLinkSpec Ansi = Relative("..\\target.txt");
  Ansi.Unicode = false;
  EXPECT_EQ(GetShortcutTarget(MakeLink("links/ansi.lnk", Ansi)), Temp / "links/../target.txt");
}

TEST_F(ShortcutTargetTest, LocalBasePathWhenTheRelativePathNamesNoFile) {
  EXPECT_EQ(GetShortcutTarget(MakeLink("gone.lnk", Relative(".\\missing.txt"))), "C:\\Users\\me\\target.txt");
  // A folder is no file either.
  EXPECT_EQ(GetShortcutTarget(MakeLink("dir.lnk", Relative(".\\links"))), "C:\\Users\\me\\target.txt");
  TLinkSpec BaseOnly;
  BaseOnly.LocalBasePathUnicode = "C:\\Daten\\Grüße.txt";
  EXPECT_EQ(GetShortcutTarget(MakeLink("base.lnk", BaseOnly)), "C:\\Daten\\Grüße.txt");
  EXPECT_EQ(GetShortcutTarget(MakeLink("empty.lnk", TLinkSpec{})), "");
}

TEST_F(ShortcutTargetTest, OtherNamesAreNotReadAsLinks) {
  std::string NotALink = MakeLink("notes.lnk.txt", Relative(".\\target.txt"));
  EXPECT_EQ(GetShortcutTarget(NotALink), NotALink);
  EXPECT_EQ(GetShortcutTarget(Target), Target);
  EXPECT_EQ(GetShortcutTarget(Temp / "missing.txt"), Temp / "missing.txt");
  EXPECT_EQ(GetShortcutTarget(Temp / "links"), Temp / "links");
  std::string DotInFolder = Temp.MakeFolder("x.lnk") + "/file";
  EXPECT_EQ(GetShortcutTarget(DotInFolder), DotInFolder);
}

TEST_F(ShortcutTargetTest, UnreadableLinksGiveNoPath) {
  EXPECT_EQ(GetShortcutTarget(Temp / "missing.lnk"), "");
  EXPECT_EQ(GetShortcutTarget(Temp.MakeFile("garbage.lnk", "this is not a shell link at all")), "");
  EXPECT_EQ(GetShortcutTarget(Temp.MakeFile("empty-file.lnk")), "");
  EXPECT_EQ(GetShortcutTarget(Temp.MakeFolder("folder.lnk")), "");
  std::vector<uint8_t> Big = TLinkWriter::Build(Relative(".\\target.txt"));
  Big.resize(1024 * 1024 + 1, 0);
  EXPECT_EQ(GetShortcutTarget(Temp.MakeFile("big.lnk", Big)), "");
  // Opening a FIFO for reading would wait for a writer; it must not.
  std::string Fifo = Temp / "pipe.lnk";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0644), 0);
  EXPECT_EQ(GetShortcutTarget(Fifo), "");
  std::vector<uint8_t> Truncated = TLinkWriter::Build(Relative(".\\target.txt"));
  Truncated.pop_back();
  EXPECT_EQ(GetShortcutTarget(Temp.MakeFile("cut.lnk", Truncated)), "");
}

TEST_F(ShortcutTargetTest, SymbolicLinksGiveTheirFinalTarget) {
  char* Real = realpath(Target.c_str(), nullptr);
  ASSERT_NE(Real, nullptr);
  std::string RealTarget = Real;
  free(Real);
  Temp.MakeLink("first", "second");
  Temp.MakeLink("second", "links/../target.txt");
  EXPECT_EQ(GetShortcutTarget(Temp / "first"), RealTarget);
  EXPECT_EQ(GetShortcutTarget(Temp.MakeLink("dangling", "nowhere.txt")), "");
  Temp.MakeLink("loop-a", "loop-b");
  Temp.MakeLink("loop-b", "loop-a");
  EXPECT_EQ(GetShortcutTarget(Temp / "loop-a"), "");
  // A symbolic link named like a shell link is read as one, through the link.
  MakeLink("real.lnk", Relative(".\\target.txt"));
  EXPECT_EQ(GetShortcutTarget(Temp.MakeLink("alias.LNK", "real.lnk")), Temp / "target.txt");
}

// A shortcut is followed only to a regular file: a FIFO (a program may wait
// to write into it), a device (opening it runs its driver) or a folder as the
// target is refused with an empty path, for shell links and symbolic links.
TEST_F(ShortcutTargetTest, TargetsThatAreNoRegularFileAreRefused) {
  const std::string Fifo = Temp / "fifo";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  int Index = 0;
  for (const std::string& Refused : {Fifo, std::string("/dev/null"), Temp / "other"}) {
    SCOPED_TRACE(Refused);
    const std::string Name = "to-it-" + std::to_string(++Index);
    TLinkSpec BaseOnly;
    BaseOnly.LocalBasePath = Refused;
    EXPECT_EQ(GetShortcutTarget(MakeLink(Name + ".lnk", BaseOnly)), "");
    EXPECT_EQ(GetShortcutTarget(Temp.MakeLink(Name, Refused)), "");
  }
}

// Symbolic links are resolved first; a shell link is then read from its real
// place (its relative path against the real link's folder) and by its real
// name (the name, not the symbolic link's, says whether it is a shell link).
TEST_F(ShortcutTargetTest, ShellLinksReachedThroughSymbolicLinksAreReadFromTheirRealPlace) {
  char* Real = realpath(Temp.Path().c_str(), nullptr);
  ASSERT_NE(Real, nullptr);
  const std::string RealTemp = Real;
  free(Real);
  MakeLink("rel.lnk", Relative(".\\target.txt"));
  Temp.MakeFolder("sub");
  EXPECT_EQ(GetShortcutTarget(Temp.MakeLink("sub/alias.lnk", "../rel.lnk")), RealTemp + "/target.txt");
  EXPECT_EQ(GetShortcutTarget(Temp.MakeLink("sub/plain-alias", "../rel.lnk")), RealTemp + "/target.txt");
  Temp.MakeLink("sub/second.lnk", "alias.lnk");
  EXPECT_EQ(GetShortcutTarget(Temp.MakeLink("chain", "sub/second.lnk")), RealTemp + "/target.txt");
  // Named like a shell link, pointing at a file that is not one.
  EXPECT_EQ(GetShortcutTarget(Temp.MakeLink("named.lnk", "target.txt")), RealTemp + "/target.txt");
  EXPECT_EQ(GetShortcutTarget(Temp.MakeLink("dangling.lnk", "missing.lnk")), "");
}

}  // namespace
