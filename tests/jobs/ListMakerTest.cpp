// The list maker: a tree of awkward names hashed and saved, then checked by
// coreutils' sha256sum -c / md5sum -c in that folder and read back with the
// program's own list reader; what cannot be hashed is reported; an existing
// list is replaced only with consent; the threaded maker finishes and stops.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ChecksumList.h"
#include "EventWait.h"
#include "ListMaker.h"
#include "OracleDigest.h"
#include "TempFolder.h"
#include "Unprivileged.h"

namespace {

// The exit status and output of Command run by the shell.
std::pair<int, std::string> RunShell(const std::string& Command) {
  std::string Output;
  FILE* Pipe = ::popen((Command + " 2>&1").c_str(), "r");
  if (Pipe == nullptr) return {-1, ""};
  char Buffer[4096];
  size_t Got = 0;
  while ((Got = std::fread(Buffer, 1, sizeof Buffer, Pipe)) > 0) Output.append(Buffer, Got);
  return {::pclose(Pipe), Output};
}

TMadeList MakeList(const TListRequest& Request) {
  std::atomic<bool> Stop{false};
  return MakeChecksumList(Request, Stop, {});
}

// The names and digests of the list at Path, read by the program's reader.
std::map<std::string, std::string> ReadBack(const std::string& Path) {
  std::map<std::string, std::string> Entries;
  TChecksumListReader Reader(OpenListFile(Path), TListOptions{});
  while (std::optional<TListLine> Line = Reader.Next()) {
    EXPECT_TRUE(Line->Proper) << "line " << Line->Number;
    Entries[Line->Entry.Name] = Line->Entry.Digest;
  }
  return Entries;
}

struct TFormCase {
  TCodeType Type;
  const char* Oracle;   // OracleDigest's name
  const char* Checker;  // the coreutils program
  bool Tag;
};

class ListMakerForms : public testing::TestWithParam<TFormCase> {};

TEST_P(ListMakerForms, ListsEveryFileSortedAndCoreutilsChecksIt) {
  const TFormCase Case = GetParam();
  TTempFolder Temp;
  const std::string Root = Temp.MakeFolder("tree");
  const std::map<std::string, std::string> Files = {
      {"b.txt", "bee"},
      {"a/deep/er/file", "deep"},
      {"a b/with space", "space"},
      {"new\nline", "newline"},
      {"back\\slash", "backslash"},
      {"empty", ""},
      {"Z-upper", "byte order puts capitals first"},
      {"-", "a list names it ./-, since - stands for standard input"},
  };
  for (const auto& [Name, Content] : Files) {
    const size_t Slash = Name.rfind('/');
    if (Slash != std::string::npos) Temp.MakeFolder("tree/" + Name.substr(0, Slash));
    Temp.MakeFile("tree/" + Name, Content);
  }
  // A link to a file is listed with its target's digest; a link to a folder
  // is not followed; a dangling link and a FIFO cannot be hashed.
  Temp.MakeLink("tree/link-to-b", Root + "/b.txt");
  Temp.MakeLink("tree/link-to-a", Root + "/a");
  Temp.MakeLink("tree/dangling", Root + "/nowhere");
  Temp.MakeFifo("tree/fifo");

  const std::string ListPath = Root + "/CHECKSUMS";
  const TMadeList Result = MakeList({Root, ListPath, Case.Type, Case.Tag, false, {}});
  ASSERT_EQ(Result.Outcome, TListOutcome::Saved) << Result.Error;
  EXPECT_EQ(Result.Listed, Files.size() + 1);
  ASSERT_EQ(Result.Unlisted.size(), 2u);
  EXPECT_EQ(Result.Unlisted[0].Name, "dangling");
  EXPECT_EQ(Result.Unlisted[0].Cause, "No such file or directory");
  EXPECT_EQ(Result.Unlisted[1].Name, "fifo");
  EXPECT_EQ(Result.Unlisted[1].Cause, "Not a regular file");

  const auto [Status, Output] =
      RunShell("cd '" + Root + "' && " + Case.Checker + " --strict -c CHECKSUMS < /dev/null");
  EXPECT_EQ(Status, 0) << Output;

  std::map<std::string, std::string> Expected;
  for (const auto& [Name, Content] : Files) Expected[Name] = OracleDigest(Case.Oracle, Content);
  Expected["link-to-b"] = Expected["b.txt"];
  Expected["./-"] = Expected["-"];
  Expected.erase("-");
  EXPECT_EQ(ReadBack(ListPath), Expected);

  // In byte order, '/' between folders, the list itself left out.
  const std::string Text = ReadFileBytes(ListPath);
  EXPECT_LT(Text.find("Z-upper"), Text.find("a b/with space"));
  EXPECT_LT(Text.find("a b/with space"), Text.find("a/deep/er/file"));
  EXPECT_EQ(Text.find("CHECKSUMS"), std::string::npos);
  if (Case.Tag) {
    EXPECT_EQ(Text.rfind(Case.Oracle == std::string("MD5") ? "MD5 (" : "SHA256 (", 0), 0u) << Text;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, ListMakerForms,
                         testing::Values(TFormCase{CodeTypeSHA256, "SHA256", "sha256sum", false},
                                         TFormCase{CodeTypeSHA256, "SHA256", "sha256sum", true},
                                         TFormCase{CodeTypeMD5, "MD5", "md5sum", false},
                                         TFormCase{CodeTypeMD5, "MD5", "md5sum", true}),
                         [](const testing::TestParamInfo<TFormCase>& Info) {
                           return std::string(Info.param.Checker) + (Info.param.Tag ? "_tag" : "");
                         });

// Several types from one read: each list is checked by its own coreutils
// program, none lists the others, and an existing one among them is only
// replaced with consent.
TEST(ListMaker, SeveralTypesFromOneReadGiveOneListEach) {
  TTempFolder Temp;
  const std::string Root = Temp.MakeFolder("tree");
  Temp.MakeFolder("tree/sub");
  Temp.MakeFile("tree/a.txt", "alpha");
  Temp.MakeFile("tree/sub/b.txt", std::string(3 * 1024 * 1024 + 5, 'b'));  // over several reads
  Temp.MakeFifo("tree/fifo");
  TListRequest Request{Root, Root + "/SHA256SUMS", CodeTypeSHA256, false, false, {}};
  Request.Also = {{CodeTypeMD5, Root + "/MD5SUMS", false}, {CodeTypeSHA1, Root + "/SHA1SUMS", true}};
  const TMadeList Result = MakeList(Request);
  ASSERT_EQ(Result.Outcome, TListOutcome::Saved) << Result.Error;
  EXPECT_EQ(Result.Saved,
            (std::vector<std::string>{Root + "/SHA256SUMS", Root + "/MD5SUMS", Root + "/SHA1SUMS"}));
  EXPECT_EQ(Result.Listed, 2u);
  ASSERT_EQ(Result.Unlisted.size(), 1u);
  EXPECT_EQ(Result.Unlisted[0].Name, "fifo");
  for (const char* Check : {"sha256sum -c SHA256SUMS", "md5sum -c MD5SUMS", "sha1sum -c SHA1SUMS"}) {
    const auto [Status, Output] = RunShell("cd '" + Root + "' && " + Check + " --strict < /dev/null");
    EXPECT_EQ(Status, 0) << Check << ": " << Output;
    EXPECT_EQ(Output.find("SUMS"), std::string::npos) << Output;  // no list lists another
  }
  EXPECT_EQ(ReadFileBytes(Root + "/SHA1SUMS").rfind("SHA1 (a.txt) = ", 0), 0u);
  EXPECT_EQ(ReadBack(Root + "/MD5SUMS").at("a.txt"), OracleDigest("MD5", "alpha"));

  // One of them exists: nothing is hashed or written without consent.
  Temp.MakeFile("tree/a.txt", "changed");
  const TMadeList Kept = MakeList(Request);
  EXPECT_EQ(Kept.Outcome, TListOutcome::Exists);
  EXPECT_EQ(Kept.NotSaved, Root + "/SHA256SUMS");
  EXPECT_EQ(ReadBack(Root + "/MD5SUMS").at("a.txt"), OracleDigest("MD5", "alpha"));
}

// The lines a list of Files (name, content) gets: sorted names, each behind
// Prefix, with its SHA256 digest.
std::string Sha256Lines(const std::map<std::string, std::string>& Files, const std::string& Prefix) {
  std::string Text;
  for (const auto& [Name, Content] : Files)
    Text += OracleDigest("SHA256", Content) + "  " + Prefix + Name + "\n";
  return Text;
}

// sha256sum -c reads names from the folder it runs in, so a list saved
// anywhere but the listed folder names its files from its own folder, and
// the names stay whole however the folder is spelt.
TEST(ListMaker, NamesFilesFromTheListsOwnFolder) {
  const struct {
    const char* Folder;    // inside the temporary folder, as it is spelt
    const char* ListPath;  // inside the temporary folder
    const char* Prefix;    // before every name
  } Cases[] = {
      {"tree", "tree/SUMS", ""},
      {"tree//", "tree/SUMS", ""},
      {"tree", "tree/sub/SUMS", "../"},
      {"tree", "sibling/SUMS", "../tree/"},
      {"tree/", "sibling/SUMS", "../tree/"},
      {"tree", "SUMS", "tree/"},
      {"tree/sub/..", "SUMS", "tree/"},
      // A link to a folder elsewhere: ".." from it is the folder its target
      // lies in, not the one the link lies in.
      {"tree", "far/SUMS", "../../tree/"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Folder) + " listed in " + Case.ListPath);
    TTempFolder Temp;
    Temp.MakeFolder("tree");
    const std::map<std::string, std::string> Files = {{"a.txt", "alpha"}, {"sub/b.txt", "beta"}};
    Temp.MakeFolder("tree/sub");
    for (const auto& [Name, Content] : Files) Temp.MakeFile("tree/" + Name, Content);
    Temp.MakeFolder("sibling");
    Temp.MakeFolder("deep");
    Temp.MakeFolder("deep/real");
    Temp.MakeLink("far", Temp / "deep/real");

    const std::string ListPath = Temp / Case.ListPath;
    const TMadeList Result = MakeList({Temp / Case.Folder, ListPath, CodeTypeSHA256, false, false, {}});
    ASSERT_EQ(Result.Outcome, TListOutcome::Saved) << Result.Error;
    EXPECT_EQ(Result.Listed, 2u);
    EXPECT_EQ(ReadFileBytes(ListPath), Sha256Lines(Files, Case.Prefix));
    const std::string ListFolder = ListPath.substr(0, ListPath.rfind('/'));
    const auto [Status, Output] = RunShell("cd '" + ListFolder + "' && sha256sum --strict -c SUMS");
    EXPECT_EQ(Status, 0) << Output;
  }
}

// Mirrors keep a list's name as a link to a file: the link is the list's
// place, replaced by the new list, while the file it leads to is listed and
// left as it was.
TEST(ListMaker, AListNamedByALinkReplacesTheLinkAndListsItsTarget) {
  TTempFolder Temp;
  const std::string Root = Temp.MakeFolder("tree");
  const std::string Important = Temp.MakeFile("tree/important.txt", "keep me");
  Temp.MakeFile("tree/other.txt", "other");
  const std::string ListPath = Temp.MakeLink("tree/SHA256SUMS", "important.txt");

  EXPECT_EQ(MakeList({Root, ListPath, CodeTypeSHA256, false, false, {}}).Outcome, TListOutcome::Exists);
  const TMadeList Result = MakeList({Root, ListPath, CodeTypeSHA256, false, true, {}});
  ASSERT_EQ(Result.Outcome, TListOutcome::Saved) << Result.Error;
  EXPECT_EQ(Result.Listed, 2u);
  EXPECT_EQ(ReadFileBytes(ListPath), Sha256Lines({{"important.txt", "keep me"}, {"other.txt", "other"}}, ""));
  EXPECT_EQ(ReadFileBytes(Important), "keep me");
  struct stat Status {};
  ASSERT_EQ(::lstat(ListPath.c_str(), &Status), 0);
  EXPECT_TRUE(S_ISREG(Status.st_mode));
}

// A list without a single file is no list: nothing is written, and an old
// list stays.
TEST(ListMaker, NothingToListWritesNothing) {
  TTempFolder Temp;
  const std::string Root = Temp.MakeFolder("tree");
  Temp.MakeFolder("tree/empty");
  const std::string NewList = Temp / "NEWSUMS";
  TMadeList Result = MakeList({Root, NewList, CodeTypeSHA256, false, false, {}});
  EXPECT_EQ(Result.Outcome, TListOutcome::Empty);
  EXPECT_TRUE(Result.Unlisted.empty());
  EXPECT_EQ(::access(NewList.c_str(), F_OK), -1);

  Temp.MakeFifo("tree/fifo");
  const std::string OldList = Temp.MakeFile("tree/SUMS", "old list\n");
  Result = MakeList({Root, OldList, CodeTypeSHA256, false, true, {}});
  EXPECT_EQ(Result.Outcome, TListOutcome::Empty);
  ASSERT_EQ(Result.Unlisted.size(), 1u);
  EXPECT_EQ(Result.Unlisted[0].Name, "fifo");
  EXPECT_EQ(ReadFileBytes(OldList), "old list\n");
}

TEST(ListMaker, ReportsWhatAnOrdinaryUserCannotRead) {
  TTempFolder Temp;
  ASSERT_EQ(::chmod(Temp.Path().c_str(), 0755), 0);  // so that the unprivileged user reaches the tree
  const std::string Root = Temp.MakeFolder("tree");
  if (const std::optional<std::string> Why = UnreachableWhenUnprivileged(Root, X_OK)) GTEST_SKIP() << *Why;
  Temp.MakeFile("tree/readable", "yes");
  Temp.MakeUnreadable("tree/secret", "no");
  Temp.MakeFolder("tree/closed");
  Temp.MakeFile("tree/closed/inside", "hidden");
  ASSERT_EQ(::chmod((Root + "/closed").c_str(), 0), 0);
  if (::geteuid() == 0) {  // the unprivileged user owns the tree and may write the list
    ASSERT_EQ(RunShell("chown -R 65534:65534 '" + Root + "'").first, 0);
  }

  const std::optional<std::string> Report = RunUnprivileged([&Root] {
    const TMadeList Result = MakeList({Root, Root + "/SHA256SUMS", CodeTypeSHA256, false, false, {}});
    std::string Text = std::to_string(static_cast<int>(Result.Outcome)) + " " + std::to_string(Result.Listed);
    for (const TUnlisted& Item : Result.Unlisted) Text += "|" + Item.Name + ":" + Item.Cause;
    return Text;
  });
  ASSERT_TRUE(Report.has_value());
  EXPECT_EQ(*Report, "0 1|closed/:Permission denied|secret:Permission denied");
  EXPECT_EQ(ReadFileBytes(Root + "/SHA256SUMS"), OracleDigest("SHA256", "yes") + "  readable\n");
}

TEST(ListMaker, ReplacesAnExistingListOnlyWithConsent) {
  TTempFolder Temp;
  const std::string Root = Temp.MakeFolder("tree");
  Temp.MakeFile("tree/file", "content");
  const std::string ListPath = Temp.MakeFile("tree/MD5SUMS", "old list\n");

  EXPECT_EQ(MakeList({Root, ListPath, CodeTypeMD5, false, false, {}}).Outcome, TListOutcome::Exists);
  EXPECT_EQ(ReadFileBytes(ListPath), "old list\n");

  const TMadeList Result = MakeList({Root, ListPath, CodeTypeMD5, false, true, {}});
  ASSERT_EQ(Result.Outcome, TListOutcome::Saved) << Result.Error;
  EXPECT_EQ(ReadFileBytes(ListPath), OracleDigest("MD5", "content") + "  file\n");
  // Nothing left behind by the save.
  EXPECT_EQ(RunShell("ls -A '" + Root + "'").second, "MD5SUMS\nfile\n");
}

TEST(ListMaker, FolderThatCannotBeReadFails) {
  TTempFolder Temp;
  const TMadeList Result = MakeList({Temp / "missing", Temp / "SUMS", CodeTypeSHA1, false, false, {}});
  EXPECT_EQ(Result.Outcome, TListOutcome::Failed);
  EXPECT_EQ(Result.Error, "No such file or directory");
  EXPECT_EQ(::access((Temp / "SUMS").c_str(), F_OK), -1);
}

TEST(ListMaker, OffTheCallingThreadWithProgressAndStop) {
  TTempFolder Temp;
  const std::string Root = Temp.MakeFolder("tree");
  Temp.MakeFile("tree/one", std::string(3 * 1024 * 1024, 'x'));
  Temp.MakeFile("tree/two", "2");
  TListMaker Maker;
  std::vector<TListProgress> Progress;
  std::vector<TMadeList> Results;
  QObject::connect(&Maker, &TListMaker::ProgressMade, [&](const TListProgress& P) { Progress.push_back(P); });
  QObject::connect(&Maker, &TListMaker::Finished, [&](const TMadeList& R) { Results.push_back(R); });

  ASSERT_TRUE(Maker.Start({Root, Temp / "SHA512SUMS", CodeTypeSHA512, false, false, {}}));
  EXPECT_FALSE(Maker.Start({Root, Temp / "other", CodeTypeSHA512, false, false, {}}));
  ASSERT_TRUE(WaitUntil([&] { return !Results.empty(); }));
  EXPECT_FALSE(Maker.Busy());
  EXPECT_EQ(Results[0].Outcome, TListOutcome::Saved);
  EXPECT_EQ(Results[0].Listed, 2u);
  ASSERT_FALSE(Progress.empty());
  EXPECT_EQ(Progress.back().FilesTotal, 2u);
  EXPECT_LE(Progress.back().BytesDone, Progress.back().BytesTotal);

  // Stopped at once, long before a sparse 1 GiB file is read: nothing written.
  ASSERT_EQ(::truncate(Temp.MakeFile("tree/big").c_str(), 1 << 30), 0);
  ASSERT_TRUE(Maker.Start({Root, Temp / "stopped", CodeTypeSHA512, false, false, {}}));
  Maker.Stop();
  ASSERT_TRUE(WaitUntil([&] { return Results.size() == 2; }));
  EXPECT_EQ(Results[1].Outcome, TListOutcome::Stopped);
  EXPECT_EQ(::access((Temp / "stopped").c_str(), F_OK), -1);
}

}  // namespace
