// AbsolutePath: relative names against the current folder, and nothing at
// all when the current folder is gone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "FileHelpers.h"
#include "TempFolder.h"

namespace {

TEST(AbsolutePathTest, RelativeNamesFollowTheCurrentFolder) {
  const TTempFolder Dir;
  char Old[4096];
  ASSERT_NE(::getcwd(Old, sizeof Old), nullptr);
  ASSERT_EQ(::chdir(Dir.Path().c_str()), 0);
  const char* const Names[] = {"a.txt", "sub/b.txt", "./c.txt", "../d.txt"};
  for (const char* Name : Names) EXPECT_EQ(AbsolutePath(Name), Dir.Path() + "/" + Name);
  EXPECT_EQ(AbsolutePath("/etc/hosts"), "/etc/hosts");
  EXPECT_EQ(AbsolutePath(""), "");
  ASSERT_EQ(::chdir("/"), 0);
  EXPECT_EQ(AbsolutePath("a.txt"), "/a.txt");
  ASSERT_EQ(::chdir(Old), 0);
}

TEST(AbsolutePathTest, ADeletedCurrentFolderGivesNothing) {
  const TTempFolder Dir;
  const std::string Gone = Dir.MakeFolder("gone");
  // In a child, so that this process keeps its current folder.
  const pid_t Child = ::fork();
  if (Child == 0) {
    const bool Refused = ::chdir(Gone.c_str()) == 0 && ::rmdir(Gone.c_str()) == 0 &&
                         !AbsolutePath("notes.txt") && AbsolutePath("/notes.txt") == "/notes.txt";
    ::_exit(Refused ? 0 : 1);
  }
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

}  // namespace
