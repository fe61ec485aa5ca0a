// The list check without a window: verdicts per file, improper lines, lists
// that cannot be read, names relative to the list's folder, a stop, and the
// same verdicts as vorbinsum -c for a table of lists.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChunkFile.h"
#include "EventWait.h"
#include "ListCheck.h"
#include "OracleDigest.h"
#include "TempFolder.h"
#include "catalogue.h"

namespace {

// The rows as a window keeps them: the batches applied in order.
struct TCheckRun {
  // The callbacks below capture this, so a run is used where it was built and is never moved.
  std::unique_ptr<TListCheck> Check;
  std::vector<TCheckRow> Rows;
  bool Finished = false;
  size_t Batches = 0;

  explicit TCheckRun(std::vector<std::string> Lists) : Check(std::make_unique<TListCheck>(std::move(Lists))) {
    // Applies a batch in the order a window would: new rows are appended first, then updates index
    // into all rows so far. An update may therefore name a row added in the same batch, and an
    // update that comes before its row throws from Rows.at.
    Check->OnBatch = [this](TCheckBatch& Batch) {
      ++Batches;
      Rows.insert(Rows.end(), Batch.NewRows.begin(), Batch.NewRows.end());
      for (const TCheckUpdate& Update : Batch.Updates) {
        Rows.at(Update.Row).Status = Update.Status;
        Rows.at(Update.Row).Cause = Update.Cause;
        // CodeTypeNone keeps the type the row was added with; a list whose type is settled only
        // while it is checked, such as an untagged BLAKE2b list, sends its type here.
        if (Update.Type != CodeTypeNone) Rows.at(Update.Row).Type = Update.Type;
      }
    };
    // WaitUntil polls this flag while it runs the event loop, so it is set on the thread that
    // delivers the events.
    Check->OnFinished = [this] { Finished = true; };
  }
  // False when the finish is not seen within WaitUntil's default time.
  bool RunToEnd() {
    Check->Start();
    return WaitUntil([this] { return Finished; });
  }
  // Rows whose report line is empty, such as rows still Checking, leave no line.
  std::string Report() const {
    std::string Text;
    for (const TCheckRow& Row : Rows)
      if (const std::string Line = CheckReportLine(Row); !Line.empty()) Text += Line + "\n";
    return Text;
  }
  // A name that appears twice keeps the status of its later row.
  std::map<std::string, TCheckStatus> ByName() const {
    std::map<std::string, TCheckStatus> Map;
    for (const TCheckRow& Row : Rows) Map[Row.Name] = Row.Status;
    return Map;
  }
};

std::string Sha256(const std::string& Bytes) { return OracleDigest("SHA256", Bytes); }

TEST(ListCheck, GivesEachFileItsVerdictAndCountsImproperLines) {
  TTempFolder Folder;
  Folder.MakeFile("good.bin", "good bytes");
  Folder.MakeFile("bad.bin", "changed bytes");
  Folder.MakeFolder("a folder");
  Folder.MakeFifo("pipe");
  Folder.MakeFolder("sub");
  Folder.MakeFile("sub/inner.txt", "inner");
  Folder.MakeFile("-", "dash");
  const std::string List = Folder.MakeFile(
      "SHA256SUMS", Sha256("good bytes") + "  good.bin\n" + Sha256("original bytes") + "  bad.bin\n" +
                        Sha256("x") + "  gone.bin\n" + Sha256("x") + "  a folder\n" + Sha256("x") +
                        "  pipe\n" + "not a checksum line\n" + "# a comment\n" + "0123abcd  eight.bin\n" +
                        "MD5 (sub/inner.txt) = " + OracleDigest("MD5", "inner") + "\n" +
                        // "-" is what sha256sum read from a pipe; "./-" the file
                        Sha256("dash") + "  -\n" + Sha256("dash") + "  ./-\n");
  TCheckRun Run({List});
  ASSERT_TRUE(Run.RunToEnd());
  const std::map<std::string, TCheckStatus> Expected = {
      {"good.bin", TCheckStatus::Ok},      {"bad.bin", TCheckStatus::Failed},
      {"gone.bin", TCheckStatus::Missing}, {"a folder", TCheckStatus::Unreadable},
      {"pipe", TCheckStatus::Unreadable},  {"sub/inner.txt", TCheckStatus::Ok},
      {"-", TCheckStatus::Unreadable},     {"./-", TCheckStatus::Ok}};
  EXPECT_EQ(Run.ByName(), Expected);
  for (const TCheckRow& Row : Run.Rows)
    if (Row.Name == "pipe") {
      EXPECT_EQ(Row.Cause, "Not a regular file");
    } else if (Row.Name == "-") {
      EXPECT_EQ(Row.Cause, "\"-\" stands for standard input, not a file");
    }
  const TCheckTotals& Totals = Run.Check->Totals();
  // The eight rows: three Ok (good.bin, sub/inner.txt, ./-), one Failed, one Missing, and three
  // Unreadable (a folder, pipe, -).
  EXPECT_EQ(Totals.Rows, 8u);
  EXPECT_EQ(Totals.Counts[static_cast<size_t>(TCheckStatus::Ok)], 3u);
  EXPECT_EQ(Totals.Counts[static_cast<size_t>(TCheckStatus::Failed)], 1u);
  EXPECT_EQ(Totals.Counts[static_cast<size_t>(TCheckStatus::Missing)], 1u);
  EXPECT_EQ(Totals.Counts[static_cast<size_t>(TCheckStatus::Unreadable)], 3u);
  EXPECT_EQ(Totals.Improper, 2u);  // the text line and 8 digits outside an SFV list
  // Line numbers count from 1 and include the comment line, which is neither a row nor improper.
  EXPECT_EQ(Run.Check->Lists().at(0).ImproperLines, (std::vector<size_t>{6, 8}));
  // Bytes counts every file read to its end, failed ones too: "good bytes" 10, "changed bytes" 13,
  // "inner" 5, "dash" 4.
  EXPECT_EQ(Totals.Bytes, 10 + 13 + 5 + 4);
  EXPECT_FALSE(Totals.Running);
  EXPECT_FALSE(Totals.Stopped);
}

// Lists longer than one hand-over group, hashed while they are still read:
// every entry is checked once, against its own line, and no status comes
// before its row (the run's Rows.at would throw).
TEST(ListCheck, LongListsAreHashedWhileTheyAreRead) {
  TTempFolder Folder;
  std::string First;
  std::string Second;
  std::map<std::string, TCheckStatus> Expected;
  // 1300 files split 700 and 600 between two lists; I % 7 == 3 (3, 10, 17, …) gets the digest of
  // other bytes and must fail.
  for (int I = 0; I < 1300; ++I) {
    const std::string Name = "f" + std::to_string(I);
    const std::string Bytes = "bytes " + std::to_string(I);
    Folder.MakeFile(Name, Bytes);
    const bool Good = I % 7 != 3;
    (I < 700 ? First : Second) += Sha256(Good ? Bytes : "other") + "  " + Name + "\n";
    Expected[Name] = Good ? TCheckStatus::Ok : TCheckStatus::Failed;
  }
  TCheckRun Run({Folder.MakeFile("ONE.SUMS", First), Folder.MakeFile("TWO.SUMS", Second)});
  ASSERT_TRUE(Run.RunToEnd());
  // 1300 rows means no entry was added twice, and each of the unique names f0 to f1299 must carry
  // its own verdict.
  ASSERT_EQ(Run.Rows.size(), 1300u);
  EXPECT_EQ(Run.ByName(), Expected);
  EXPECT_EQ(Run.Check->Totals().Rows, 1300u);
}

TEST(ListCheck, TakesEveryNewerTypeFromItsTag) {
  // Digests from OpenSSL, b2sum -l 256, xxhsum and BLAKE3's authors' test
  // vectors; each line once right ("ok ...") and once wrong ("bad ...").
  const std::string Zero(1, '\0');
  struct {
    const char* Tag;
    const char* Type;  // the row's catalogue type
    std::string Bytes;
    std::string Digest;
  } Cases[] = {
      {"SHA3-256", "SHA3-256", "abc", OracleDigest("SHA3-256", "abc")},
      {"SHA3-512", "SHA3-512", "abc", OracleDigest("SHA3-512", "abc")},
      {"SHA224", "SHA224", "abc", OracleDigest("SHA224", "abc")},
      {"BLAKE2b", "BLAKE2b", "abc", OracleDigest("BLAKE2b", "abc")},
      {"BLAKE2b-256", "BLAKE2b", "abc", "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319"},
      {"BLAKE3", "BLAKE3", Zero, "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213"},
      {"XXH3", "XXH3", "hello", "9555e8555c62dcfd"},
      {"XXH64", "XXH64", "abc", "44bc2cf5ad770999"},
      {"XXH128", "XXH128", "abc", "06b05ab6733a618578af5f94892f3950"},
  };
  TTempFolder Folder;
  std::string ListText;
  std::map<std::string, TCheckStatus> Expected;
  std::map<std::string, TCodeType> Types;
  for (const auto& Case : Cases) {
    const std::string Ok = std::string("ok ") + Case.Tag;
    const std::string Bad = std::string("bad ") + Case.Tag;
    Folder.MakeFile(Ok, Case.Bytes);
    // The bad file has "!" appended, so it holds different bytes and must fail against the same
    // digest.
    Folder.MakeFile(Bad, Case.Bytes + "!");
    // Each tag gives two tagged lines, "Tag (ok Tag) = digest" and the same digest for "bad Tag".
    ListText += std::string(Case.Tag) + " (" + Ok + ") = " + Case.Digest + "\n" + Case.Tag + " (" + Bad +
                ") = " + Case.Digest + "\n";
    Expected[Ok] = TCheckStatus::Ok;
    Expected[Bad] = TCheckStatus::Failed;
    // The BLAKE2b-256 tag is expected to give the BLAKE2b row type, like the plain BLAKE2b tag.
    Types[Ok] = Types[Bad] = CodeTypeFromName(Case.Type);
  }
  TCheckRun Run({Folder.MakeFile("mixed.txt", ListText)});
  ASSERT_TRUE(Run.RunToEnd());
  EXPECT_EQ(Run.ByName(), Expected);
  // Types[Row.Name] inserts a default for an unexpected name, so such a row fails this check.
  for (const TCheckRow& Row : Run.Rows) EXPECT_EQ(Row.Type, Types[Row.Name]) << Row.Name;
  EXPECT_EQ(Run.Check->Totals().Improper, 0u);
}

TEST(ListCheck, ReadsSfvAndWindowsListsRelativeToTheirFolder) {
  TTempFolder Folder;
  Folder.MakeFolder("dir");
  Folder.MakeFolder("dir/sub");
  Folder.MakeFile("dir/sub/a.txt", "alpha");
  Folder.MakeFile("dir/b.txt", "beta");
  const std::string Sfv =
      Folder.MakeFile("dir/check.SFV", "; made by hand\r\nb.txt " + OracleDigest("CRC32", "beta") + "\r\n" +
                                           "sub\\a.txt " + OracleDigest("CRC32", "alpha") + "\r\n");
  // An MD5 list with "*" before a name and CRLF endings; b.txt is given the digest of other bytes.
  const std::string Crlf = Folder.MakeFile("dir/MD5SUMS", OracleDigest("MD5", "alpha") + " *sub\\a.txt\r\n" +
                                                              OracleDigest("MD5", "wrong") + "  b.txt\r\n");
  TCheckRun Run({Sfv, Crlf});
  ASSERT_TRUE(Run.RunToEnd());
  ASSERT_EQ(Run.Rows.size(), 4u);
  // Names are reported as the list spells them, backslash included, and rows of the first list
  // come before rows of the second.
  EXPECT_EQ(Run.Report(), "b.txt: OK\nsub\\a.txt: OK\nsub\\a.txt: OK\nb.txt: FAILED\n");
  EXPECT_EQ(Run.Rows[0].Type, CodeTypeCRC32);
  EXPECT_EQ(Run.Rows[0].List, 0u);
  EXPECT_EQ(Run.Rows[2].Type, CodeTypeMD5);
  EXPECT_EQ(Run.Rows[2].List, 1u);
  EXPECT_EQ(Run.Check->Totals().Improper, 0u);
}

TEST(ListCheck, ReportsListsThatCannotBeRead) {
  TTempFolder Folder;
  const std::string Fifo = Folder.MakeFifo("SHA1SUMS");
  const std::string Empty = Folder.MakeFile("MD5SUMS", "nothing here\n");
  // Four lists that give no rows: a missing path, a FIFO, a list whose only line is improper, and
  // a folder.
  TCheckRun Run({Folder / "missing.sha256", Fifo, Empty, Folder.Path()});
  ASSERT_TRUE(Run.RunToEnd());  // the FIFO list is refused without waiting
  const std::vector<TListResult> Lists = Run.Check->Lists();
  ASSERT_EQ(Lists.size(), 4u);
  // The errors are the system's error texts for each failure; the text-only list gets a message of
  // its own and still counts its improper line.
  EXPECT_EQ(Lists[0].Error, "No such file or directory");
  EXPECT_EQ(Lists[1].Error, "Invalid argument");
  EXPECT_EQ(Lists[2].Error, "no properly formatted checksum lines found");
  EXPECT_EQ(Lists[2].Improper, 1u);
  EXPECT_EQ(Lists[3].Error, "Is a directory");
  EXPECT_TRUE(Run.Rows.empty());
}

TEST(ListCheck, StopLeavesTheRestWaiting) {
  TTempFolder Folder;
  // Enough data that the check cannot end before the stop is seen.
  const std::string Big(8 << 20, 'b');
  std::string Lines;
  for (int Index = 0; Index < 16; ++Index) {
    const std::string Name = "f" + std::to_string(Index);
    Folder.MakeFile(Name, Big);
    Lines += std::string(128, '0') + "  " + Name + "\n";
  }
  const std::string List = Folder.MakeFile("SHA512SUMS", Lines);
  TCheckRun Run({List});
  Run.Check->Start();
  // Stopping only once all 16 rows exist makes the totals below cover the whole list.
  ASSERT_TRUE(WaitUntil([&] { return Run.Rows.size() == 16; }));
  Run.Check->Stop();
  ASSERT_TRUE(WaitUntil([&] { return Run.Finished; }));
  const TCheckTotals& Totals = Run.Check->Totals();
  EXPECT_TRUE(Totals.Stopped);
  EXPECT_GT(Totals.Counts[static_cast<size_t>(TCheckStatus::Waiting)], 0u);
  // After a stop, every row is expected to be either counted by Done() or left Waiting, and at
  // least one is still Waiting.
  EXPECT_EQ(Totals.Done() + Totals.Counts[static_cast<size_t>(TCheckStatus::Waiting)], 16u);
}

// Two big files read at once: before either ends, the bytes read so far and
// the part of each file read show, and neither ever goes back.
TEST(ListCheck, CountsTheFilesBeingRead) {
  TTempFolder Folder;
  std::string Lines;
  for (const char* Name : {"one.iso", "two.iso"}) {
    const std::string Path = Folder.MakeFile(Name);
    // A 1 GiB sparse file reads as zeros without taking disk space; where truncate cannot grow it,
    // the test is skipped.
    if (::truncate(Path.c_str(), off_t{1} << 30) != 0) GTEST_SKIP() << "no sparse files here";
    Lines += std::string(128, '0') + "  " + Name + "\n";
  }
  TCheckRun Run({Folder.MakeFile("SHA512SUMS", Lines)});
  // A reference into the check, read live: each batch updates these totals before the wrapper
  // below looks at them.
  const TCheckTotals& Totals = Run.Check->Totals();
  int64_t LastBytes = 0;
  double LastPart = 0;
  bool Backwards = false;
  bool Stopping = false;
  // The original handler is kept and called first, so Rows stay up to date while the wrapper
  // watches the totals.
  const auto Apply = Run.Check->OnBatch;
  Run.Check->OnBatch = [&](TCheckBatch& Batch) {
    Apply(Batch);
    // A stop leaves the files being read unfinished, and their part of
    // the bar with them.
    if (!Totals.Running || Stopping) return;
    // Finished files plus the parts of the files now being read. For example, no file done and
    // both files half read gives 1.0.
    const double Part = static_cast<double>(Totals.Done()) + Totals.Reading;
    Backwards = Backwards || Totals.Bytes < LastBytes || Part < LastPart;
    LastBytes = Totals.Bytes;
    LastPart = Part;
  };
  Run.Check->Start();
  // Waits until more than 1 MiB has been read; neither 1 GiB file can be done by then.
  ASSERT_TRUE(WaitUntil([&] { return Totals.Bytes > (1 << 20) || Run.Finished; }));
  EXPECT_EQ(Totals.Done(), 0u);
  EXPECT_GT(Totals.Reading, 0.0);
  // Each of the two files being read adds at most one whole file to Reading.
  EXPECT_LE(Totals.Reading, 2.0);
  const int64_t Before = Totals.Bytes;
  ASSERT_TRUE(WaitUntil([&] { return Totals.Bytes > Before || Run.Finished; }));
  // Set before Stop so that batches after the stop, which may drop the unfinished files' parts,
  // are not taken as going back.
  Stopping = true;
  Run.Check->Stop();
  ASSERT_TRUE(WaitUntil([&] { return Run.Finished; }));
  EXPECT_FALSE(Backwards);
  EXPECT_GE(Totals.Bytes, LastBytes);
}

TEST(ListCheck, UntaggedListsOfANewerTypeAreReadAsTheTypeTheirFilesMatch) {
  TTempFolder Folder;
  Folder.MakeFile("a", "changed since the list was made");
  Folder.MakeFile("b", "bytes b");
  Folder.MakeFile("c", "bytes c");
  // b2sum's untagged lines: 128 digits, the length of SHA-512's.
  const std::string Lines = OracleDigest("BLAKE2b", "bytes a") + "  a\n" +
                            OracleDigest("BLAKE2b", "bytes b") + "  b\n" +
                            OracleDigest("BLAKE2b", "bytes c") + "  c\n";
  for (const char* Name : {"list", "B2SUMS"}) {
    TCheckRun Run({Folder.MakeFile(Name, Lines)});
    ASSERT_TRUE(Run.RunToEnd()) << Name;
    const std::map<std::string, TCheckStatus> Expected = {
        {"a", TCheckStatus::Failed}, {"b", TCheckStatus::Ok}, {"c", TCheckStatus::Ok}};
    EXPECT_EQ(Run.ByName(), Expected) << Name;
    EXPECT_EQ(Run.Rows.at(2).Type, CodeTypeBLAKE2b) << Name;
    const std::vector<TListResult> Lists = Run.Check->Lists();
    // ReadAs records that the list was taken as BLAKE2b instead of the type its digest length
    // first suggests.
    EXPECT_EQ(Lists.at(0).ReadAs, std::vector<std::string>{"BLAKE2b"}) << Name;
  }
  // A real SHA-512 list is read as before, and says nothing of it.
  const std::string Sha512 =
      OracleDigest("SHA512", "bytes a") + "  a\n" + OracleDigest("SHA512", "bytes b") + "  b\n";
  TCheckRun Run({Folder.MakeFile("SHA512SUMS", Sha512)});
  ASSERT_TRUE(Run.RunToEnd());
  EXPECT_EQ(Run.Report(), "a: FAILED\nb: OK\n");
  EXPECT_TRUE(Run.Check->Lists().at(0).ReadAs.empty());
}

TEST(ListCheck, StopEndsTheReadingOfAVeryLongLineAtOnce) {
  TTempFolder Folder;
  const std::string List = Folder.MakeFile("huge.sha256");
  // A sparse terabyte without a newline: read to its end, minutes.
  if (::truncate(List.c_str(), off_t{1} << 40) != 0) GTEST_SKIP() << "no sparse files here";
  auto Run = std::make_unique<TCheckRun>(std::vector<std::string>{List});
  Run->Check->Start();
  Run->Check->Stop();
  EXPECT_TRUE(WaitUntil([&] { return Run->Finished; }, std::chrono::seconds(10)));
  // Either the stop was seen, or the list was refused before any row was made.
  EXPECT_TRUE(Run->Check->Totals().Stopped || Run->Rows.empty());
  // Going while its thread may still be at work never waits for it.
  auto Second = std::make_unique<TCheckRun>(std::vector<std::string>{List});
  Second->Check->Start();
  // Destroying a running check must return without waiting for its thread, or the test would hang
  // on the terabyte.
  Second.reset();
}

TEST(ListCheck, AFileLongerThanItsSizeIsNeverGivenADigest) {
  // Files under /proc say they hold 0 bytes and hold more: read to its size
  // only, such a file would match the empty digest.
  TTempFolder Folder;
  // The list names the file by an absolute path, so the temporary folder plays no part in finding
  // it.
  const std::string List = Folder.MakeFile("SHA256SUMS", Sha256("") + "  /proc/self/status\n");
  TCheckRun Run({List});
  ASSERT_TRUE(Run.RunToEnd());
  ASSERT_EQ(Run.Rows.size(), 1U);
  EXPECT_EQ(Run.Rows[0].Status, TCheckStatus::Unreadable);
  // The file holds more bytes than its reported size of 0, so the row is Unreadable instead of
  // matching the digest of empty input.
  EXPECT_EQ(Run.Rows[0].Cause, kContentNotItsSize);
}

TEST(ListCheck, AFileChangedWhileReadSaysSo) {
  TTempFolder Folder;
  // 64 MiB, so the check takes long enough for the file to change while it is read.
  const std::string Path = Folder.MakeFile("moving", std::string(64 << 20, 'm'));
  const std::string List = Folder.MakeFile("SHA256SUMS", Sha256("x") + "  moving\n");
  // A writer that keeps moving the file's status change time until the
  // check has ended.
  std::atomic<bool> Done{false};
  std::thread Toucher([&] {
    const int Fd = ::open(Path.c_str(), O_RDONLY);
    while (!Done.load()) ::futimens(Fd, nullptr);
    ::close(Fd);
  });
  TCheckRun Run({List});
  const bool Ended = Run.RunToEnd();
  // The writer stops only after the check has ended, and it is joined before the assertions so the
  // thread never outlives the test.
  Done.store(true);
  Toucher.join();
  ASSERT_TRUE(Ended);
  ASSERT_EQ(Run.Rows.size(), 1U);
  EXPECT_EQ(Run.Rows[0].Status, TCheckStatus::Changed);
  // A Changed row is reported the way coreutils reports a file it could not read.
  EXPECT_EQ(Run.Report(), "moving: FAILED open or read\n");
}

std::string RunVorbinsum(const std::string& Folder, const std::string& List) {
  // The command runs from Folder so names in the list resolve as they do in the check; stderr is
  // dropped so only the verdict lines are compared.
  const std::string Command = "cd '" + Folder + "' && '" VORBINSUM_PROGRAM "' -c '" + List + "' 2>/dev/null";
  std::string Out;
  FILE* Pipe = ::popen(Command.c_str(), "r");
  // This text can never equal a report, so the comparison fails when the shell cannot be started.
  if (Pipe == nullptr) return "popen failed";
  char Buffer[4096];
  size_t Got = 0;
  while ((Got = std::fread(Buffer, 1, sizeof Buffer, Pipe)) > 0) Out.append(Buffer, Got);
  ::pclose(Pipe);
  return Out;
}

struct TVerdictCase {
  const char* Label;
  const char* ListName;
  std::string Text;
};

TEST(ListCheck, VerdictsMatchVorbinsum) {
  TTempFolder Folder;
  Folder.MakeFile("one", "1");
  Folder.MakeFile("two", "22");
  Folder.MakeFile("back\\slash", "b");
  Folder.MakeFolder("dir");
  // (No FIFO here: vorbinsum, as coreutils, waits for its writer.)
  const std::vector<TVerdictCase> Cases = {
      {"untagged", "SHA256SUMS",
       Sha256("1") + "  one\n" + Sha256("x") + "  two\n" + Sha256("b") + "  back\\slash\n" + Sha256("1") +
           "  none\n"},
      {"tagged mixed", "CHECKSUMS",
       "SHA1 (one) = " + OracleDigest("SHA1", "1") + "\nMD5(two)= " + OracleDigest("MD5", "22") +
           "\nSHA512 (dir) = " + std::string(128, 'a') + "\nCRC32 (one) = " + OracleDigest("CRC32", "1") +
           "\n"},
      {"improper and odd", "list.md5",
       "garbage\n" + OracleDigest("MD5", "1") + " one\n\n" + OracleDigest("MD5", "1") + "\tone\n" +
           OracleDigest("ELF", "22") + "  two\n" + OracleDigest("MD5", "x") +
           "  dir\nSHA256 () = " + Sha256("") + "\n"},
      {"sfv", "files.sfv", "one " + OracleDigest("CRC32", "1") + "\ntwo 00000000\n; note\n"},
      {"crlf", "CRLF.sha256", Sha256("22") + "  two\r\n" + Sha256("1") + " *one\r\n"},
  };
  for (const TVerdictCase& Case : Cases) {
    SCOPED_TRACE(Case.Label);
    const std::string List = Folder.MakeFile(Case.ListName, Case.Text);
    TCheckRun Run({List});
    ASSERT_TRUE(Run.RunToEnd());
    // Both the verdicts and the order of lines must match vorbinsum's output for the same list in
    // the same folder.
    EXPECT_EQ(Run.Report(), RunVorbinsum(Folder.Path(), Case.ListName));
  }
}

TEST(ListCheck, ReportLinesEscapeLineBreaksAsCoreutils) {
  TCheckRow Row;
  Row.Name = "a\nb\\c";
  Row.Status = TCheckStatus::Failed;
  // A name holding a line break gets a leading backslash, and inside it a newline becomes \n and a
  // backslash becomes \\.
  EXPECT_EQ(CheckReportLine(Row), "\\a\\nb\\\\c: FAILED");
  Row.Name = "plain\\name";
  Row.Status = TCheckStatus::Changed;
  // With no line break in the name, the backslash is left as it is; Changed reads as a failed open
  // or read.
  EXPECT_EQ(CheckReportLine(Row), "plain\\name: FAILED open or read");
  Row.Status = TCheckStatus::Checking;
  // A row still being checked has no report line.
  EXPECT_EQ(CheckReportLine(Row), "");
}

}  // namespace
