// ListFolderFiles: order, recursion, links, empty and unlistable folders.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "FileHelpers.h"
#include "TempFolder.h"
#include "Unprivileged.h"

namespace {

// The expected walk, made independently: a recursive readdir in listing
// order, files only, links to folders left out.
TStringsArray ExpectedWalk(const std::string& Folder, bool Recurse) {
  TStringsArray Files;
  // The walk is held in a std::function so the lambda can call itself by reference.
  std::function<void(const std::string&)> Walk = [&](const std::string& Prefix) {
    DIR* Listing = opendir(Prefix.c_str());
    if (Listing == nullptr) return;
    // All names are read and the listing is closed before any recursion, so only one directory
    // handle is open at a time, however deep the tree is.
    std::vector<std::string> Names;
    while (dirent* Entry = readdir(Listing)) Names.emplace_back(Entry->d_name);
    closedir(Listing);
    for (const std::string& Name : Names) {
      // Skipping "." and ".." prevents the walk from recursing into the same folder or its parent
      // forever.
      if (Name == "." || Name == "..") continue;
      std::string Path = Prefix + "/" + Name;
      struct stat Entry {
      }, Target{};
      // lstat reports the link itself, so only real folders are recursed into; the a/b/loop link
      // is never followed.
      lstat(Path.c_str(), &Entry);
      // stat fails on a dangling link, so such a link is listed as a file and not dropped.
      bool Followed = stat(Path.c_str(), &Target) == 0;
      if (S_ISDIR(Entry.st_mode)) {
        if (Recurse) Walk(Path);
      } else if (!(S_ISLNK(Entry.st_mode) && Followed && S_ISDIR(Target.st_mode))) {
        Files.push_back(Path);
      }
    }
  };
  Walk(Folder);
  return Files;
}

class FolderWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Temp.MakeFile("top1.txt", "1");
    Temp.MakeFile(".hidden", "h");
    Temp.MakeFolder("a/b/c");
    Temp.MakeFile("a/a1.txt");
    Temp.MakeFile("a/b/b1.txt");
    Temp.MakeFile("a/b/c/c1.txt");
    Temp.MakeFile("a/b/c/c2.txt");
    Temp.MakeFile("a/zz.txt");
    Temp.MakeFolder("empty");
    Temp.MakeFolder("d");
    Temp.MakeFile("d/grüße 文件.txt");
    Temp.MakeFile("top2.txt", "2");
    std::string Fifo = Temp / "fifo";
    mkfifo(Fifo.c_str(), 0644);
    Temp.MakeLink("link-to-file", "top1.txt");
    Temp.MakeLink("dangling", "missing");
    // The link leads from a/b back up to a, so a walk that followed it would never end.
    Temp.MakeLink("a/b/loop", "..");  // a cycle through a link to a folder
    Temp.MakeLink("link-to-a", "a");
  }
  TTempFolder Temp;
};

TEST_F(FolderWalkTest, DepthFirstInListingOrder) {
  TStringsArray Files = ListFolderFiles(Temp.Path(), true);
  EXPECT_EQ(Files, ExpectedWalk(Temp.Path(), true));
  // The 9 files are top1, top2, .hidden, a1, zz, b1, c1, c2 and the non-ASCII file; link-to-a and
  // a/b/loop are not counted.
  EXPECT_EQ(Files.size(), 12u);  // 9 files (one hidden), a FIFO, a link to a file, a dangling link
}

TEST_F(FolderWalkTest, SubFolderFilesFollowTheEntriesBeforeIt) {
  TStringsArray Files = ListFolderFiles(Temp / "a", true);
  auto Position = [&](const std::string& Name) {
    // A name that is not found gives Files.size() as its position.
    return std::find(Files.begin(), Files.end(), Temp / Name) - Files.begin();
  };
  ASSERT_EQ(Files.size(), 5u);
  // b1, c1 and c2 sit together, with c's files directly after or before b1.
  auto B1 = Position("a/b/b1.txt"), C1 = Position("a/b/c/c1.txt"), C2 = Position("a/b/c/c2.txt");
  // A spread of 2 between the three positions means b1, c1 and c2 sit next to each other, with c's
  // files kept together.
  EXPECT_EQ(std::max({B1, C1, C2}) - std::min({B1, C1, C2}), 2);
  EXPECT_EQ(std::abs(C1 - C2), 1);
}

TEST_F(FolderWalkTest, WithoutRecursionOnlyTheFolderOwnFiles) {
  TStringsArray Files = ListFolderFiles(Temp.Path(), false);
  EXPECT_EQ(Files, ExpectedWalk(Temp.Path(), false));
  TStringsArray Names;
  // Removing the folder prefix and its '/' leaves names relative to the folder, which are sorted
  // because listing order is not fixed.
  for (const auto& File : Files) Names.push_back(File.substr(Temp.Path().size() + 1));
  std::sort(Names.begin(), Names.end());
  EXPECT_EQ(Names, (TStringsArray{".hidden", "dangling", "fifo", "link-to-file", "top1.txt", "top2.txt"}));
}

// An empty folder, a tree of folders only, a missing path, a regular file and the empty path all
// give an empty list.
TEST_F(FolderWalkTest, EmptyResults) {
  EXPECT_TRUE(ListFolderFiles(Temp / "empty", true).empty());
  TTempFolder OnlyFolders;
  OnlyFolders.MakeFolder("x/y/z");
  OnlyFolders.MakeFolder("w");
  EXPECT_TRUE(ListFolderFiles(OnlyFolders.Path(), true).empty());
  EXPECT_TRUE(ListFolderFiles(Temp / "missing", true).empty());
  EXPECT_TRUE(ListFolderFiles(Temp / "top1.txt", true).empty());
  EXPECT_TRUE(ListFolderFiles("", true).empty());
}

TEST_F(FolderWalkTest, TrailingSeparatorIsNotDoubled) {
  TStringsArray Files = ListFolderFiles(Temp / "d/", true);
  EXPECT_EQ(Files, TStringsArray{Temp / "d/grüße 文件.txt"});
}

// A starting folder that is a link is entered, and every path keeps the link's name as its prefix;
// rfind at position 0 is a starts-with test.
TEST_F(FolderWalkTest, TheGivenFolderMayBeALink) {
  TStringsArray Files = ListFolderFiles(Temp / "link-to-a", true);
  EXPECT_EQ(Files.size(), 5u);
  for (const auto& File : Files) EXPECT_EQ(File.rfind(Temp / "link-to-a/", 0), 0u) << File;
}

TEST(FolderWalk, DeepTreeEnds) {
  TTempFolder Temp;
  std::string Relative;
  // The tree is 300 folders deep, to check that the recursive walk still reaches the bottom.
  for (int Level = 0; Level < 300; ++Level) Relative += "d/";
  Temp.MakeFolder(Relative);
  Temp.MakeFile(Relative + "deep.txt");
  Temp.MakeFile("d/top.txt");
  TStringsArray Files = ListFolderFiles(Temp.Path(), true);
  std::sort(Files.begin(), Files.end());
  EXPECT_EQ(Files, (TStringsArray{Temp / (Relative + "deep.txt"), Temp / "d/top.txt"}));
}

// The walk as an unprivileged user: permissions do not stop root, so root
// runs it in a child process that has given up its privileges.
TStringsArray WalkUnprivileged(const std::string& Folder) {
  const std::optional<std::string> In = RunUnprivileged([&Folder] {
    std::string Out;
    for (const std::string& File : ListFolderFiles(Folder, true)) Out += File + '\n';
    return Out;
  });
  // A single marker entry makes any comparison with the expected list fail.
  if (!In) return {"child failed"};
  TStringsArray Files;
  // Each path ends with '\n', so the text is split at every newline and nothing is left over at
  // the end.
  for (size_t Start = 0, End; (End = In->find('\n', Start)) != std::string::npos; Start = End + 1)
    Files.push_back(In->substr(Start, End - Start));
  return Files;
}

TEST(FolderWalk, UnlistableSubFolderIsSkipped) {
  TTempFolder Temp;
  // The unprivileged child must be able to enter the top folder to reach either of its subfolders.
  chmod(Temp.Path().c_str(), 0755);
  Temp.MakeFolder("open");
  Temp.MakeFile("open/a.txt");
  Temp.MakeFolder("closed");
  Temp.MakeFile("closed/secret.txt");
  chmod((Temp / "closed").c_str(), 0);
  // The test is skipped when an unprivileged user cannot list or enter the temporary folder at
  // all.
  if (const std::optional<std::string> Why = UnreachableWhenUnprivileged(Temp.Path(), R_OK | X_OK))
    GTEST_SKIP() << *Why;
  TStringsArray Files = WalkUnprivileged(Temp.Path());
  chmod((Temp / "closed").c_str(), 0755);
  // The unreadable folder is skipped without ending the walk, so the open folder's file is still
  // listed.
  EXPECT_EQ(Files, TStringsArray{Temp / "open/a.txt"});
}

}  // namespace
