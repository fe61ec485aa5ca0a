// The built vorbinsum program, run as a child process on files made in a
// temporary folder: its lines against OpenSSL and zlib, the check mode, the
// exit statuses, escaped names, things that are not files, -j, runs sharing
// a pipe, and a terminal as standard output. (The row table of coreutils
// behaviour is VorbinsumRowsTest.cpp.)
#include "../hash/Blake3Reference.h"
#include "ChildProcess.h"
#include "OracleDigest.h"
#include "TempFolder.h"
#include "Unprivileged.h"
#include "catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string Program = VORBINSUM_PATH;

// The type names a message lists, as this build's catalogue has them.
std::string TypeNames() {
  return "md5, sha1, sha224, sha256, sha384, sha512, sha3-256, sha3-512, blake2b, blake3, xxh64, xxh3, "
         "xxh128, "
         "crc32 or elf";
}

class VorbinsumTest : public ::testing::Test {
 protected:
  std::string Make(const std::string& Name, const std::string& Data) { return Temp.MakeFile(Name, Data); }
  static std::string RandomData(size_t Size, unsigned Seed) {
    std::mt19937 Generator(Seed);
    std::string Data(Size, '\0');
    for (char& C : Data) C = static_cast<char>(Generator() & 0xFF);
    return Data;
  }
  TChildResult Run(const std::vector<std::string>& Args, const std::string& Input = {}) {
    TChildResult Result = RunChild(Program, Args, Input);
    EXPECT_FALSE(Result.TimedOut) << "vorbinsum did not end";
    return Result;
  }

  TTempFolder Temp;
  const fs::path Folder{Temp.Path()};
};

TEST_F(VorbinsumTest, EveryTypeMatchesTheReferenceLibraries) {
  // Sizes around the worker's 16384-byte chunk, the empty file included.
  for (const size_t Size :
       {size_t{0}, size_t{1}, size_t{16383}, size_t{16384}, size_t{16385}, size_t{100000}}) {
    const std::string Data = RandomData(Size, static_cast<unsigned>(Size));
    const std::string Path = Make(std::string("f").append(std::to_string(Size)), Data);
    struct {
      const char* Type;
      std::string Expected;
    } Cases[] = {
        {"md5", OracleDigest("MD5", Data)},
        {"sha1", OracleDigest("SHA1", Data)},
        {"crc32", OracleDigest("CRC32", Data)},
        {"elf", OracleDigest("ELF", Data)},
    };
    for (const auto& Case : Cases) {
      const TChildResult Result = Run({"-a", Case.Type, Path});
      EXPECT_EQ(Result.ExitStatus, 0) << Case.Type << " " << Size << ": " << Result.Err;
      EXPECT_EQ(Result.Out, Case.Expected + "  " + Path + "\n") << Case.Type << " " << Size;
      EXPECT_EQ(Result.Err, "");
    }
  }
}

TEST_F(VorbinsumTest, DefaultsToSha1AndKeepsTheOrderOfFiles) {
  const std::string A = Make("a", "abc");
  const std::string B = Make("b", "");
  const TChildResult Result = Run({A, B, "--", A});
  EXPECT_EQ(Result.ExitStatus, 0);
  EXPECT_EQ(Result.Out, "a9993e364706816aba3e25717850c26c9cd0d89d  " + A + "\n" +
                            "da39a3ee5e6b4b0d3255bfef95601890afd80709  " + B + "\n" +
                            "a9993e364706816aba3e25717850c26c9cd0d89d  " + A + "\n");
}

TEST_F(VorbinsumTest, UnreadableFilesAreNamedWithTheReasonAndGiveStatus1) {
  const std::string Good = Make("good", "abc");
  const std::string Missing = (Folder / "missing").string();
  const TChildResult Result = Run({"-a", "md5", Missing, Folder.string(), Good});
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_EQ(Result.Out, "900150983cd24fb0d6963f7d28e17f72  " + Good + "\n");
  EXPECT_EQ(Result.Err, "vorbinsum: " + Missing + ": No such file or directory\n" +
                            "vorbinsum: " + Folder.string() + ": Is a directory\n");
  // A device is never read as a list (/dev/zero would never end), /dev/null
  // included: said, not taken for an empty list.
  const TChildResult Device = Run({"-c", "/dev/null"});
  EXPECT_EQ(Device.ExitStatus, 1);
  EXPECT_EQ(Device.Err, "vorbinsum: /dev/null: Invalid argument\n");
}

TEST_F(VorbinsumTest, FifosPipesAndDevicesAreReadToTheirEnd) {
  // A FIFO waits for its writer (started after vorbinsum), then is read to
  // its end, as coreutils reads it; so are a device and a pipe.
  const std::string Fifo = (Folder / "fifo").string();
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  const std::string Script = "\"$0\" -a md5 \"$1\" /dev/null & printf abc > \"$1\"; wait $!";
  TChildResult Result = RunChild("/bin/sh", {"-c", Script, Program, Fifo}, {}, std::chrono::seconds(20));
  EXPECT_FALSE(Result.TimedOut);
  EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
  EXPECT_EQ(Result.Out,
            OracleDigest("MD5", "abc") + "  " + Fifo + "\n" + OracleDigest("MD5", "") + "  /dev/null\n");

  // Larger than a pipe holds and than one read: the pieces come as the
  // writer makes them.
  const std::string Data = RandomData(3 * 1024 * 1024 + 5, 3);
  Result = Run({"-a", "md5", "/dev/stdin"}, Data);
  EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
  EXPECT_EQ(Result.Out, OracleDigest("MD5", Data) + "  /dev/stdin\n");
}

TEST_F(VorbinsumTest, AListThatIsAFifoWaitsForItsWriter) {
  // As with coreutils, "vorbinsum -c fifo" waits for the command that feeds
  // the FIFO; here the writer opens it only after vorbinsum has started.
  const std::string File = Make("file", "abc");
  const std::string Fifo = (Folder / "fifo").string();
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  const std::string Script =
      "\"$0\" -c \"$1\" & printf '%s  %s\\n' a9993e364706816aba3e25717850c26c9cd0d89d \"$2\" > \"$1\"; wait "
      "$!";
  const TChildResult Result =
      RunChild("/bin/sh", {"-c", Script, Program, Fifo, File}, {}, std::chrono::seconds(20));
  EXPECT_FALSE(Result.TimedOut);
  EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
  EXPECT_EQ(Result.Out, File + ": OK\n");
}

TEST_F(VorbinsumTest, NamesWithLineBreaksAndBackslashesRoundTrip) {
  const std::string Odd = Make("new\nline", "x");
  const std::string Slash = Make("back\\slash", "y");
  const TChildResult Made = Run({"-a", "crc32", Odd, Slash});
  ASSERT_EQ(Made.ExitStatus, 0);
  const std::string OddEscaped = (Folder / "new\\nline").string();
  const std::string SlashEscaped = (Folder / "back\\\\slash").string();
  std::string Expected(1, '\\');
  Expected += OracleDigest("CRC32", "x") + "  " + OddEscaped + "\n\\" + OracleDigest("CRC32", "y") + "  " +
              SlashEscaped + "\n";
  EXPECT_EQ(Made.Out, Expected);

  const TChildResult Checked = Run({"-a", "crc32", "-c", "-"}, Made.Out);
  EXPECT_EQ(Checked.ExitStatus, 0) << Checked.Err;
  std::string ExpectedCheck(1, '\\');
  ExpectedCheck += OddEscaped + ": OK\n" + Slash + ": OK\n";
  EXPECT_EQ(Checked.Out, ExpectedCheck);
}

TEST_F(VorbinsumTest, CheckReportsOkFailedAndUnreadable) {
  const std::string Same = Make("same", "same");
  const std::string Changed = Make("changed", "before");
  const std::string Gone = Make("gone", "here");
  const TChildResult Made = Run({Same, Changed, Gone});
  ASSERT_EQ(Made.ExitStatus, 0);
  const std::string List = Make("list", Made.Out);

  TChildResult Result = Run({"-c", List});
  EXPECT_EQ(Result.ExitStatus, 0);
  EXPECT_EQ(Result.Out, Same + ": OK\n" + Changed + ": OK\n" + Gone + ": OK\n");
  EXPECT_EQ(Result.Err, "");

  Make("changed", "after");
  Result = Run({"-c", List});
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_EQ(Result.Out, Same + ": OK\n" + Changed + ": FAILED\n" + Gone + ": OK\n");
  EXPECT_EQ(Result.Err, "vorbinsum: WARNING: 1 computed checksum did NOT match\n");

  fs::remove(Gone);
  Make("same", "different");
  Result = Run({"--check", List});
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_EQ(Result.Out, Same + ": FAILED\n" + Changed + ": FAILED\n" + Gone + ": FAILED open or read\n");
  EXPECT_EQ(Result.Err, "vorbinsum: " + Gone + ": No such file or directory\n" +
                            "vorbinsum: WARNING: 1 listed file could not be read\n" +
                            "vorbinsum: WARNING: 2 computed checksums did NOT match\n");
}

TEST_F(VorbinsumTest, CheckCountsImproperLinesAndNeedsOneProperLine) {
  const std::string File = Make("file", "abc");
  const std::string List = Make("list", "garbage\n900150983cd24fb0d6963f7d28e17f72  " + File + "\n \n");
  TChildResult Result = Run({"-a", "MD5", "-c", List});
  EXPECT_EQ(Result.ExitStatus, 0);
  EXPECT_EQ(Result.Out, File + ": OK\n");
  EXPECT_EQ(Result.Err, "vorbinsum: WARNING: 2 lines are improperly formatted\n");

  // The same list read as SHA-1 has no line of the right length.
  Result = Run({"-a", "sha1", "-c", List});
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, "vorbinsum: " + List + ": no properly formatted checksum lines found\n");

  Result = Run({"-c", (Folder / "nolist").string()});
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_EQ(Result.Err, "vorbinsum: " + (Folder / "nolist").string() + ": No such file or directory\n");
}

TEST_F(VorbinsumTest, CheckReadsLinesLongerThanOneReadFromFileAndPipe) {
  // A line far longer than one read of the list, then a proper line: the
  // long line is one improper line and the next is still found, from a file
  // and from a pipe that delivers it in pieces.
  const std::string File = Make("file", "abc");
  const std::string ListText =
      std::string(200000, 'x') + "\n" + "a9993e364706816aba3e25717850c26c9cd0d89d  " + File + "\n";
  const std::string List = Make("list", ListText);
  for (const TChildResult& Result : {Run({"-c", List}), Run({"-c"}, ListText)}) {
    EXPECT_EQ(Result.ExitStatus, 0);
    EXPECT_EQ(Result.Out, File + ": OK\n");
    EXPECT_EQ(Result.Err, "vorbinsum: WARNING: 1 line is improperly formatted\n");
  }
}

TEST_F(VorbinsumTest, ChecksListsWrittenByCoreutils) {
  const std::string File = Make("name with\\backslash", RandomData(50000, 9));
  const std::string List = (Folder / "list").string();
  const std::string Command = "cd '" + Folder.string() + "' && sha1sum * > list 2>/dev/null";
  if (std::system(Command.c_str()) != 0) GTEST_SKIP() << "sha1sum is not available";
  const TChildResult Result =
      RunChild("/bin/sh", {"-c", "cd '" + Folder.string() + "' && '" + Program + "' -c list"});
  EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
  EXPECT_EQ(Result.Out, "name with\\backslash: OK\n");
}

TEST_F(VorbinsumTest, ChecksAnSfvListByItsName) {
  // An SFV list (any case of ".sfv"): "NAME CRC" lines, ';' comments that
  // are not improper, 8 digits that are CRC32 without -a; names relative to
  // the current folder, as for every list.
  const std::string Data = RandomData(20000, 5);
  Make("a file.bin", Data);
  Make("other", "x");
  std::string Crc = OracleDigest("CRC32", Data);
  for (char& C : Crc) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  const std::string Text = "; made by hand\r\na file.bin " + Crc + "\r\nother 00000000\r\n";
  Make("check.SFV", Text);
  Make("check.txt", Text);
  const auto RunIn = [&](const std::string& Args) {
    return RunChild("/bin/sh", {"-c", "cd '" + Folder.string() + "' && '" + Program + "' " + Args});
  };
  TChildResult Result = RunIn("-c -w check.SFV");
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_EQ(Result.Out, "a file.bin: OK\nother: FAILED\n");
  EXPECT_EQ(Result.Err, "vorbinsum: WARNING: 1 computed checksum did NOT match\n");
  Result = RunIn("-a crc32 -c check.SFV");
  EXPECT_EQ(Result.Out, "a file.bin: OK\nother: FAILED\n");
  // By another name the same text is no SFV list.
  Result = RunIn("-c check.txt");
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, "vorbinsum: check.txt: no properly formatted checksum lines found\n");
}

TEST_F(VorbinsumTest, HelpVersionAndCommandLineErrors) {
  TChildResult Result = Run({"--help"});
  EXPECT_EQ(Result.ExitStatus, 0);
  EXPECT_EQ(Result.Out.rfind("Usage: vorbinsum [OPTION]... [FILE]...\n", 0), 0u);
  // --help says where vorbinsum goes its own way.
  EXPECT_NE(Result.Out.find("Where vorbinsum differs from coreutils, on purpose:"), std::string::npos);
  // --help is acted on where it stands, as getopt's callers do.
  EXPECT_EQ(Run({"--help", "--bogus"}).ExitStatus, 0);

  // --version in the shape of coreutils' own: name and version, copyright,
  // the licence, the author; --help lists it.
  Result = Run({"--version"});
  EXPECT_EQ(Result.ExitStatus, 0);
  EXPECT_EQ(Result.Out, "vorbinsum (Vorbin) " VORBIN_VERSION
                        "\n"
                        "Copyright (C) 2026 mirelo.\n"
                        "License MIT: <https://opensource.org/licenses/MIT>.\n"
                        "This is free software: you are free to change and redistribute it.\n"
                        "There is NO WARRANTY, to the extent permitted by law.\n"
                        "\n"
                        "Written by mirelo.\n");
  EXPECT_EQ(Result.Err, "");
  EXPECT_NE(Run({"--help"}).Out.find("      --version  output version information and exit\n"),
            std::string::npos);

  struct {
    std::vector<std::string> Args;
    std::string Message;
  } Cases[] = {
      {{"-x", "f"}, "vorbinsum: invalid option -- 'x'\n"},
      {{"-a", "sha3", "f"}, "vorbinsum: unknown algorithm 'sha3' (" + TypeNames() + ")\n"},
      {{"f", "-a"}, "vorbinsum: option requires an argument -- 'a'\n"},
      {{"f", "--algorithm"}, "vorbinsum: option '--algorithm' requires an argument\n"},
      {{"--jobs=x", "f"}, "vorbinsum: invalid number of jobs: 'x' (1 to 256)\n"},
  };
  for (const auto& Case : Cases) {
    Result = Run(Case.Args);
    EXPECT_EQ(Result.ExitStatus, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, Case.Message + "Try 'vorbinsum --help' for more information.\n");
  }
}

TEST_F(VorbinsumTest, JobsHashManyFilesAtOnceAndPrintInOperandOrder) {
  // 200 files of different sizes, so later files often finish first.
  std::vector<std::string> Args = {"-a", "md5", "-j", "2"};
  std::string Expected;
  for (unsigned I = 0; I < 200; ++I) {
    const std::string Data = RandomData((I * 7919) % 70000, I);
    const std::string Path = Make("f" + std::to_string(I), Data);
    Args.push_back(Path);
    Expected += OracleDigest("MD5", Data) + "  " + Path + "\n";
  }
  // A missing file in the middle is reported in its place.
  Args.insert(Args.begin() + 104, (Folder / "missing").string());
  const TChildResult Result = Run(Args);
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_EQ(Result.Out, Expected);
  EXPECT_EQ(Result.Err, "vorbinsum: " + (Folder / "missing").string() + ": No such file or directory\n");

  // Checking the list with -j 2 reports in list order too.
  const std::string List = Make("list", Expected);
  const TChildResult Checked = Run({"-j", "2", "-c", List});
  EXPECT_EQ(Checked.ExitStatus, 0) << Checked.Err;
  std::string ExpectedCheck;
  for (size_t I = 4; I < Args.size(); ++I)
    if (Args[I] != (Folder / "missing").string()) ExpectedCheck += Args[I] + ": OK\n";
  EXPECT_EQ(Checked.Out, ExpectedCheck);
}

TEST_F(VorbinsumTest, ManyJobsShareOneReadAheadBudget) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' runtimes hold memory of their own";
#else
  // 256 files of 2 MiB hashed at once (sparse: they cost no disk). Each job
  // reading ahead 4 MiB of its own took over 300 MB; the jobs share 32 MiB.
  const std::string Zeros = OracleDigest("MD5", std::string(2 * 1024 * 1024, '\0'));
  std::vector<std::string> Args = {"-a", "md5", "-j", "256"};
  std::string Expected;
  for (unsigned I = 0; I < 256; ++I) {
    const std::string Path = Make("s" + std::to_string(I), "");
    ASSERT_EQ(::truncate(Path.c_str(), 2 * 1024 * 1024), 0);
    Args.push_back(Path);
    Expected += Zeros + "  " + Path + "\n";
  }
  const TChildResult Result = Run(Args);
  EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
  EXPECT_EQ(Result.Out, Expected);
  // The largest of the children this test program has waited for.
  struct rusage Children {};
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &Children), 0);
  EXPECT_LT(Children.ru_maxrss, 64 * 1024) << "KiB at the peak";
#endif
}

TEST_F(VorbinsumTest, CheckMessagesComeInListOrderWithJobs) {
  // A missing file is hashed (and fails) on a worker; the improper line after
  // it is told only after it, as with one job.
  const std::string Big = Make("big", RandomData(3 * 1024 * 1024, 5));
  const std::string Missing = (Folder / "missing").string();
  const std::string List =
      Make("list", OracleDigest("SHA1", ReadFileBytes(Big)) + "  " + Big + "\n" + std::string(40, '0') +
                       "  " + Missing + "\nbogus\n" + std::string(40, '0') + "  " + Missing + "2\nbogus\n");
  for (const char* Jobs : {"1", "2"}) {
    const TChildResult Result = Run({"-c", "-j", Jobs, "-w", List});
    EXPECT_EQ(Result.ExitStatus, 1) << Jobs;
    EXPECT_EQ(Result.Err, "vorbinsum: " + Missing + ": No such file or directory\nvorbinsum: " + List +
                              ": 3: improperly formatted checksum line\nvorbinsum: " + Missing +
                              "2: No such file or directory\nvorbinsum: " + List +
                              ": 5: improperly formatted checksum line\n"
                              "vorbinsum: WARNING: 2 lines are improperly formatted\n"
                              "vorbinsum: WARNING: 2 listed files could not be read\n")
        << Jobs;
  }
}

TEST_F(VorbinsumTest, FilesEndingAtAndJustPastTheReadBuffersAreHashedAndEnd) {
  // Sizes at and around the ends of one read (1 MiB; 512 KiB with -j 16)
  // and of the ring of four, with and without the reader thread (CRC32
  // reads on its own thread), from files and through a pipe. Each run has a
  // time limit: a loop that missed the end would hang.
  constexpr size_t MiB = 1024 * 1024, Chunk = 16384;
  const std::string Data = RandomData(5 * MiB + Chunk, 11);
  const size_t Sizes[] = {0,       Chunk,       MiB / 2, MiB - 1,         MiB,
                          MiB + 1, MiB + Chunk, 4 * MiB, 4 * MiB + Chunk, 5 * MiB + Chunk};
  for (const char* Type : {"sha1", "crc32"}) {
    for (const char* Jobs : {"1", "16"}) {
      std::vector<std::string> Args = {"-a", Type, "-j", Jobs};
      std::string Expected;
      for (const size_t Size : Sizes) {
        const std::string Part = Data.substr(0, Size);
        Args.push_back(Make("f" + std::to_string(Size), Part));
        Expected +=
            OracleDigest(Type == std::string("sha1") ? "SHA1" : "CRC32", Part) + "  " + Args.back() + "\n";
      }
      const TChildResult Result = RunChild(Program, Args, {}, std::chrono::seconds(20));
      ASSERT_FALSE(Result.TimedOut) << Type << " -j " << Jobs;
      EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
      EXPECT_EQ(Result.Out, Expected) << Type << " -j " << Jobs;
    }
    for (const size_t Size : {MiB, MiB + Chunk}) {
      const std::string Part = Data.substr(0, Size);
      const TChildResult Result = RunChild(Program, {"-a", Type}, Part, std::chrono::seconds(20));
      ASSERT_FALSE(Result.TimedOut) << Type << " " << Size;
      EXPECT_EQ(Result.Out, OracleDigest(Type == std::string("sha1") ? "SHA1" : "CRC32", Part) + "  -\n");
    }
  }
}

TEST_F(VorbinsumTest, LargeFilesReadOnTwoThreadsMatchTheirOracles) {
  // Files of 4 MiB and more are read on two threads in turns, 1 MiB a slot,
  // for the types that hash faster than a read and for BLAKE3's subtrees:
  // a file ending at a slot's end (its last slot is empty), just past one,
  // and inside one after a long run of them.
  constexpr size_t MiB = 1024 * 1024;
  const std::string Data = RandomData(9 * MiB + 777, 24);
  std::vector<std::string> Files;
  for (const size_t Size : {4 * MiB, 4 * MiB + 1, 9 * MiB + 777})
    Files.push_back(Make("big" + std::to_string(Size), Data.substr(0, Size)));
  auto Lines = [&](const std::function<std::string(const std::string&)>& Digest) {
    std::string Out;
    for (const std::string& File : Files) Out += Digest(ReadFileBytes(File)) + "  " + File + "\n";
    return Out;
  };
  auto Own = [&](const char* Type) {
    std::vector<std::string> Args = {"-a", Type};
    Args.insert(Args.end(), Files.begin(), Files.end());
    const TChildResult Result = RunChild(Program, Args, {}, std::chrono::seconds(30));
    EXPECT_FALSE(Result.TimedOut) << Type;
    EXPECT_EQ(Result.ExitStatus, 0) << Type << ": " << Result.Err;
    return Result.Out;
  };
  EXPECT_EQ(Own("crc32"), Lines([](const std::string& B) { return OracleDigest("CRC32", B); }));
  EXPECT_EQ(Own("blake3"), Lines([](const std::string& B) { return blake3_reference::Digest(B); }));
  const std::string Xxhsum = "/usr/bin/xxhsum";
  if (::access(Xxhsum.c_str(), X_OK) != 0) GTEST_SKIP() << "xxhsum is not installed";
  for (const auto& [Variant, Type] : {std::pair{"-H1", "xxh64"}, {"-H2", "xxh128"}}) {
    std::vector<std::string> Args = {Variant};
    Args.insert(Args.end(), Files.begin(), Files.end());
    EXPECT_EQ(Own(Type), RunChild(Xxhsum, Args).Out) << Type;
  }
  std::vector<std::string> Args = {"-a", "xxh3", "--tag"};
  Args.insert(Args.end(), Files.begin(), Files.end());
  std::vector<std::string> Written = {"-H3"};
  Written.insert(Written.end(), Files.begin(), Files.end());
  EXPECT_EQ(Run(Args).Out, RunChild(Xxhsum, Written).Out);
}

TEST_F(VorbinsumTest, TwoRunsWritingIntoOnePipeNeverMixTheirLines) {
  // As "xargs -P 2" runs them: both write into the same pipe at once. Each
  // line must arrive whole.
  std::string Files;
  std::set<std::string> Lines;
  for (unsigned I = 0; I < 400; ++I) {
    const std::string Name = "file-with-a-rather-long-name-to-make-lines-longer-" + std::to_string(I);
    const std::string Data = RandomData(100 + I, I);
    Files += " '" + Make(Name, Data) + "'";
    Lines.insert(OracleDigest("SHA1", Data) + "  " + (Folder / Name).string());
  }
  const std::string Script = "\"$0\"" + Files + " & \"$0\"" + Files + " & wait";
  const TChildResult Result = RunChild("/bin/sh", {"-c", Script, Program});
  ASSERT_FALSE(Result.TimedOut);
  std::istringstream Stream(Result.Out);
  std::string Line;
  size_t Count = 0;
  while (std::getline(Stream, Line)) {
    EXPECT_EQ(Lines.count(Line), 1u) << "a mixed line: " << Line;
    ++Count;
  }
  EXPECT_EQ(Count, 800u);
}

TEST_F(VorbinsumTest, ATerminalGetsNoControlCharacterFromAName) {
  // The same names go to a pipe as coreutils writes them (see the rows); to
  // a terminal, ESC and CR arrive escaped and the line is marked.
  const std::string Esc = Make("e\033[2Jx", "abc");
  const std::string Cr = Make("c\rr", "abc");
  const std::string Sha1Abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
  const std::string Dir = Folder.string();
  TChildResult Result = RunChildOnTerminal(Program, {Esc, Cr});
  ASSERT_FALSE(Result.TimedOut);
  EXPECT_EQ(Result.ExitStatus, 0);
  EXPECT_EQ(Result.Out, "\\" + Sha1Abc + "  " + Dir + "/e\\x1b[2Jx\n\\" + Sha1Abc + "  " + Dir + "/c\\rr\n");

  const std::string List = Make("list", Sha1Abc + "  " + Esc + "\n" + Sha1Abc + "  " + Cr + "\n");
  Result = RunChildOnTerminal(Program, {"-c", List});
  EXPECT_EQ(Result.ExitStatus, 0);
  EXPECT_EQ(Result.Out, "\\" + Dir + "/e\\x1b[2Jx: OK\n\\" + Dir + "/c\\rr: OK\n");

  // What the terminal showed, pasted into a list, checks.
  const std::string Pasted = Make("pasted", "\\" + Sha1Abc + "  " + Dir + "/e\\x1b[2Jx\n");
  Result = Run({"-c", Pasted});
  EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
  EXPECT_EQ(Result.Out, Esc + ": OK\n");
}

TEST_F(VorbinsumTest, JobsWithoutThreadsHashOnTheMainThread) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' runtimes need threads of their own";
#else
  // The system refuses every new thread (the per-user process limit, which
  // binds only an unprivileged user): -j 2 still hashes every file, in order.
  // That user runs a copy of the program beside its files, in a folder open
  // to all: the build may sit in a folder closed to other users.
  ::chmod(Folder.c_str(), 0755);
  const std::string Copy = (Folder / "vorbinsum").string();
  ASSERT_TRUE(fs::copy_file(Program, Copy));
  const std::string A = Make("a", "abc");
  const std::string B = Make("b", "");
  ::chmod(Copy.c_str(), 0755);
  ::chmod(A.c_str(), 0644);
  ::chmod(B.c_str(), 0644);
  if (const std::optional<std::string> Why = UnreachableWhenUnprivileged(Copy, X_OK)) GTEST_SKIP() << *Why;
  int Pipe[2];
  ASSERT_EQ(::pipe(Pipe), 0);
  std::vector<std::string> Storage{Copy, "-j", "2", A, B};
  std::vector<char*> Argv;
  for (std::string& Arg : Storage) Argv.push_back(Arg.data());
  Argv.push_back(nullptr);
  const pid_t Child = ::fork();
  if (Child == 0) {
    ::dup2(Pipe[1], STDOUT_FILENO);
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    if (!DropRootPrivileges()) ::_exit(120);
    const struct rlimit NoMoreProcesses = {0, 0};
    if (::setrlimit(RLIMIT_NPROC, &NoMoreProcesses) != 0) ::_exit(121);
    ::execv(Argv[0], Argv.data());
    ::_exit(122);
  }
  ::close(Pipe[1]);
  std::string Out;
  char Buffer[4096];
  for (ssize_t Got; (Got = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
    Out.append(Buffer, static_cast<size_t>(Got));
  ::close(Pipe[0]);
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0);
  EXPECT_EQ(Out, "a9993e364706816aba3e25717850c26c9cd0d89d  " + A + "\n" +
                     "da39a3ee5e6b4b0d3255bfef95601890afd80709  " + B + "\n");
#endif
}

TEST_F(VorbinsumTest, AnEntryNeverReadsTheRestOfTheListItIsIn) {
  // The list comes through a pipe (as /dev/stdin) or a FIFO; an entry that
  // opens that same pipe would hash the lines after it, and they would never
  // be checked. Such an entry fails; every later line is still checked.
  const std::string A = Make("a", "abc");
  const std::string B = Make("b", "abc");
  const std::string Fifo = (Folder / "fifo").string();
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  const std::string Sha1Abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
  const std::string Sha1Empty = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
  const std::string Same = "Is the checksum list being checked";
  for (const char* Jobs : {"1", "2"}) {
    std::string List = Sha1Abc + "  " + A + "\n" + Sha1Empty + "  -\n" + Sha1Empty + "  /dev/stdin\n" +
                       std::string(40, '0') + "  " + B + "\n";
    TChildResult Result = Run({"-j", Jobs, "-c", "/dev/stdin"}, List);
    EXPECT_EQ(Result.ExitStatus, 1) << Jobs;
    EXPECT_EQ(Result.Out,
              A + ": OK\n-: FAILED open or read\n/dev/stdin: FAILED open or read\n" + B + ": FAILED\n")
        << Jobs;
    EXPECT_EQ(Result.Err, "vorbinsum: -: " + Same + "\nvorbinsum: /dev/stdin: " + Same +
                              "\nvorbinsum: WARNING: 2 listed files could not be read\n"
                              "vorbinsum: WARNING: 1 computed checksum did NOT match\n")
        << Jobs;

    // The FIFO named in its own list, its writer still connected.
    List =
        Sha1Abc + "  " + A + "\n" + Sha1Empty + "  " + Fifo + "\n" + std::string(40, '0') + "  " + B + "\n";
    const std::string Script = "\"$0\" -j \"$3\" -c \"$1\" & printf '%s' \"$2\" > \"$1\"; wait $!";
    Result = RunChild("/bin/sh", {"-c", Script, Program, Fifo, List, Jobs}, {}, std::chrono::seconds(20));
    ASSERT_FALSE(Result.TimedOut) << Jobs;
    EXPECT_EQ(Result.ExitStatus, 1) << Jobs;
    EXPECT_EQ(Result.Out, A + ": OK\n" + Fifo + ": FAILED open or read\n" + B + ": FAILED\n") << Jobs;
    EXPECT_EQ(Result.Err.rfind("vorbinsum: " + Fifo + ": " + Same + "\n", 0), 0u) << Jobs << Result.Err;
  }
}

TEST_F(VorbinsumTest, AFailedOutputIsAWriteErrorWithItsReason) {
  const std::string File = Make("file", "abc");
  const std::string List = Make("list", "a9993e364706816aba3e25717850c26c9cd0d89d  " + File + "\n");
  for (const std::vector<std::string>& Args :
       std::vector<std::vector<std::string>>{{File}, {"-c", List}, {"--help"}, {"-j", "2", File, File}}) {
    std::vector<std::string> ShellArgs = {"-c", "exec \"$@\" > /dev/full", "sh", Program};
    ShellArgs.insert(ShellArgs.end(), Args.begin(), Args.end());
    const TChildResult Result = RunChild("/bin/sh", ShellArgs);
    EXPECT_EQ(Result.ExitStatus, 1) << Args[0];
    EXPECT_EQ(Result.Err, "vorbinsum: write error: No space left on device\n") << Args[0];
  }
}

TEST_F(VorbinsumTest, ReadsFilesWhoseSizeLiesToTheirEnd) {
  // /proc/version says it holds 0 bytes.
  const std::string Data = ReadFileBytes("/proc/version");
  ASSERT_FALSE(Data.empty());
  const TChildResult Result = Run({"-a", "md5", "/proc/version"});
  EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
  EXPECT_EQ(Result.Out, OracleDigest("MD5", Data) + "  /proc/version\n");
}

TEST_F(VorbinsumTest, ListsWrittenByXxhsumAreCheckedAndWrittenAlike) {
  const std::string Xxhsum = "/usr/bin/xxhsum";
  if (::access(Xxhsum.c_str(), X_OK) != 0) GTEST_SKIP() << "xxhsum is not installed";
  // Sizes on both sides of XXH3's 240-byte short input path and its stripes.
  std::vector<std::string> Files;
  for (const size_t Size : {size_t{0}, size_t{3}, size_t{240}, size_t{241}, size_t{5000}})
    Files.push_back(Make("f" + std::to_string(Size), RandomData(Size, static_cast<unsigned>(Size) + 7)));
  struct {
    const char* Variant;  // xxhsum -H
    const char* Type;     // vorbinsum -a
    bool Tag;
  } Cases[] = {
      {"-H1", "xxh64", false}, {"-H1", "xxh64", true}, {"-H2", "xxh128", false},
      {"-H2", "xxh128", true}, {"-H3", "xxh3", true},  // xxhsum tags XXH3 lines always
  };
  for (const auto& Case : Cases) {
    std::vector<std::string> Args = {Case.Variant};
    if (Case.Tag) Args.emplace_back("--tag");
    Args.insert(Args.end(), Files.begin(), Files.end());
    const TChildResult Written = RunChild(Xxhsum, Args);
    ASSERT_EQ(Written.ExitStatus, 0) << Written.Err;
    const std::string Label = std::string(Case.Variant) + (Case.Tag ? " --tag" : "");

    // vorbinsum writes the same lines.
    std::vector<std::string> Own = {"-a", Case.Type};
    if (Case.Tag) Own.emplace_back("--tag");
    Own.insert(Own.end(), Files.begin(), Files.end());
    EXPECT_EQ(Run(Own).Out, Written.Out) << Label;

    // Read back: tagged lines by their tag, untagged ones with -a.
    const std::string List = Make("list", Written.Out);
    const std::vector<std::string> Check = Case.Tag ? std::vector<std::string>{"-c", List}
                                                    : std::vector<std::string>{"-a", Case.Type, "-c", List};
    std::string AllOk;
    for (const std::string& File : Files) AllOk += File + ": OK\n";
    TChildResult Checked = Run(Check);
    EXPECT_EQ(Checked.ExitStatus, 0) << Label << ": " << Checked.Err;
    EXPECT_EQ(Checked.Out, AllOk) << Label;

    // One byte changed: that file fails, the others still match.
    std::string Changed = RandomData(5000, 5007);
    Changed[2500] = static_cast<char>(Changed[2500] ^ 1);
    Make("f5000", Changed);
    Checked = Run(Check);
    EXPECT_EQ(Checked.ExitStatus, 1) << Label;
    EXPECT_EQ(Checked.Out, AllOk.substr(0, AllOk.find(Files.back())) + Files.back() + ": FAILED\n") << Label;
    Make("f5000", RandomData(5000, 5007));
  }
}

}  // namespace

// Lists written by b2sum, b2sum -l, xxhsum and b3sum carry no tag, and their
// digests have the lengths of SHA-512, SHA-256 and MD5 digests. Read by
// length alone, every intact file would fail; read as the type the list's
// name gives, or the type its files match, they pass, and a changed file
// still fails.
class VorbinsumUntaggedListTest : public VorbinsumTest {
 protected:
  // The lines Tool prints for the files a and b, made in Folder.
  std::string ToolLines(const std::string& Tool, const std::vector<std::string>& ToolArgs) {
    std::vector<std::string> Args = ToolArgs;
    Args.push_back("a");
    Args.push_back("b");
    const std::string Here = fs::current_path();
    fs::current_path(Folder);
    const TChildResult Result = RunChild(Tool, Args, {});
    fs::current_path(Here);
    EXPECT_EQ(Result.ExitStatus, 0) << Tool << ": " << Result.Err;
    return Result.Out;
  }
  TChildResult Check(const std::string& ListName, const std::string& Lines,
                     const std::vector<std::string>& Extra = {}) {
    Make(ListName, Lines);
    std::vector<std::string> Args = Extra;
    Args.push_back("-c");
    Args.push_back(ListName);
    const std::string Here = fs::current_path();
    fs::current_path(Folder);
    TChildResult Result = Run(Args);
    fs::current_path(Here);
    return Result;
  }
  void SetUp() override {
    Make("a", RandomData(70000, 1));
    Make("b", RandomData(3000, 2));
  }
};

TEST_F(VorbinsumUntaggedListTest, ListsOfTheNewerTypesPassUnderTheirNameOrTheTypeTheirFilesMatch) {
  if (!fs::exists("/usr/bin/b2sum") || !fs::exists("/usr/bin/xxhsum"))
    GTEST_SKIP() << "b2sum or xxhsum missing";
  const std::string Blake3 = blake3_reference::Digest(RandomData(70000, 1)) + "  a\n" +
                             blake3_reference::Digest(RandomData(3000, 2)) + "  b\n";
  const struct {
    std::string Lines;
    std::vector<std::string> Names;  // named after the type, and not
  } Cases[] = {
      {ToolLines("/usr/bin/b2sum", {}), {"B2SUMS", "b2sums.txt", "BLAKE2SUMS", "list"}},
      {ToolLines("/usr/bin/b2sum", {"-l", "256"}), {"B2SUMS", "list.b2", "list"}},
      {ToolLines("/usr/bin/b2sum", {"-l", "128"}), {"list"}},
      {ToolLines("/usr/bin/xxhsum", {"-H2"}), {"XXH128SUMS", "list.xxh128", "list"}},
      {Blake3, {"B3SUMS", "BLAKE3SUMS", "f.b3", "f.blake3", "list"}},
  };
  for (const auto& Case : Cases)
    for (const std::string& Name : Case.Names) {
      const TChildResult Result = Check(Name, Case.Lines);
      EXPECT_EQ(Result.ExitStatus, 0) << Name << ":\n" << Case.Lines << Result.Err;
      EXPECT_EQ(Result.Out, "a: OK\nb: OK\n") << Name << ":\n" << Case.Lines;
    }
  // A changed file still fails, whichever file comes first.
  const std::string B2 = ToolLines("/usr/bin/b2sum", {"-l", "256"});
  Make("a", RandomData(70000, 3));
  for (const char* Name : {"list", "B2SUMS"}) {
    const TChildResult Result = Check(Name, B2);
    EXPECT_EQ(Result.ExitStatus, 1) << Name;
    EXPECT_EQ(Result.Out, "a: FAILED\nb: OK\n") << Name;
  }
  // -a keeps coreutils' rule: every line is of that type.
  EXPECT_EQ(Check("list", B2, {"-a", "sha256"}).Out, "a: FAILED\nb: FAILED\n");
  EXPECT_EQ(Check("list", B2, {"-a", "blake2b", "-l", "256"}).Out, "a: FAILED\nb: OK\n");
}

TEST_F(VorbinsumUntaggedListTest, ASha256ListIsReadAsBeforeWhenItsFirstFileChanged) {
  const std::string Lines = OracleDigest("SHA256", RandomData(70000, 1)) + "  a\n" +
                            OracleDigest("SHA256", RandomData(3000, 2)) + "  b\n" +
                            OracleDigest("SHA256", RandomData(3000, 2)) + "  a\n";
  Make("a", "changed");
  for (const char* Jobs : {"1", "2"}) {
    const TChildResult Result = Check("list", Lines, {"-j", Jobs});
    EXPECT_EQ(Result.Out, "a: FAILED\nb: OK\na: FAILED\n") << Jobs;
    EXPECT_EQ(Result.ExitStatus, 1);
  }
}
