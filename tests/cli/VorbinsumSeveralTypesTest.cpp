// vorbinsum with several -a: each file read once, one BSD-style line per
// type in the order the types were given. coreutils' sha256sum, md5sum,
// sha1sum and b2sum with --tag are the oracles of each line; for BLAKE3,
// which coreutils lacks, vorbinsum's own line with one -a blake3 (tested
// against published vectors elsewhere) stands in.
#include "ChildProcess.h"
#include "OracleDigest.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <random>

#include <unistd.h>

namespace {

const std::string Program = VORBINSUM_PATH;

class VorbinsumSeveralTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* Tool : {"md5sum", "sha1sum", "sha256sum", "b2sum"})
      if (::access((std::string("/usr/bin/") + Tool).c_str(), X_OK) != 0)
        GTEST_SKIP() << Tool << " is not installed";
  }

  static std::string RandomData(size_t Size, unsigned Seed) {
    std::mt19937 Generator(Seed);
    std::string Data(Size, '\0');
    for (char& C : Data) C = static_cast<char>(Generator() & 0xFF);
    return Data;
  }
  TChildResult Run(const std::vector<std::string>& Args, const std::string& Input = {}) {
    TChildResult Result = RunChild(Program, Args, Input, std::chrono::seconds(30));
    EXPECT_FALSE(Result.TimedOut) << "vorbinsum did not end";
    return Result;
  }

  // The tagged lines of Type ("sha256", "blake2b", ...) for Files, one a
  // file, each with its end: the oracle's, run with --tag and Extra; for
  // BLAKE2b, -l Bits when Bits is not empty.
  std::vector<std::string> OracleLines(const std::string& Type, const std::string& Bits,
                                       const std::vector<std::string>& Extra,
                                       const std::vector<std::string>& Files, char End = '\n') {
    std::string Tool = "/usr/bin/" + Type + "sum";
    std::vector<std::string> Args = {"--tag"};
    if (Type == "blake3") {
      Tool = Program;
      Args = {"-a", "blake3", "--tag"};
    } else if (Type == "blake2b") {
      Tool = "/usr/bin/b2sum";
      if (!Bits.empty()) Args.insert(Args.end(), {"-l", Bits});
    }
    Args.insert(Args.end(), Extra.begin(), Extra.end());
    Args.insert(Args.end(), Files.begin(), Files.end());
    const TChildResult Result = RunChild(Tool, Args);
    EXPECT_EQ(Result.ExitStatus, 0) << Tool << ": " << Result.Err;
    std::vector<std::string> Lines;
    for (size_t Start = 0; Start < Result.Out.size();) {
      const size_t Stop = Result.Out.find(End, Start);
      if (Stop == std::string::npos) break;
      Lines.push_back(Result.Out.substr(Start, Stop + 1 - Start));
      Start = Stop + 1;
    }
    EXPECT_EQ(Lines.size(), Files.size()) << Tool;
    return Lines;
  }

  // What vorbinsum with -a for each of Types should print for Files: each
  // file's oracle lines, in the order of Types.
  std::string Expected(const std::vector<std::string>& Types, const std::string& Bits,
                       const std::vector<std::string>& Extra, const std::vector<std::string>& Files,
                       char End = '\n') {
    std::vector<std::vector<std::string>> ByType;
    for (const std::string& Type : Types) ByType.push_back(OracleLines(Type, Bits, Extra, Files, End));
    std::string Out;
    for (size_t File = 0; File < Files.size(); ++File)
      for (const std::vector<std::string>& Lines : ByType)
        if (File < Lines.size()) Out += Lines[File];
    return Out;
  }

  static std::vector<std::string> TypeArgs(const std::vector<std::string>& Types) {
    std::vector<std::string> Args;
    for (const std::string& Type : Types) Args.insert(Args.end(), {"-a", Type});
    return Args;
  }

  TTempFolder Temp;
};

TEST_F(VorbinsumSeveralTypesTest, EachLineIsTheOracleTagLineInTheOrderOfTheTypes) {
  // Escaped names, an empty file, and files of several read blocks, one
  // ending at a block's end (hashed on two cores with -j 1).
  const std::vector<std::string> Files = {Temp.MakeFile("a", RandomData(70000, 1)),
                                          Temp.MakeFile("n\nl", "x"),
                                          Temp.MakeFile("b\\s", "y"),
                                          Temp.MakeFile("empty", ""),
                                          Temp.MakeFile("big", RandomData(5 * 1024 * 1024 + 3, 2)),
                                          Temp.MakeFile("blocks", RandomData(4 * 1024 * 1024, 3))};
  const struct {
    std::vector<std::string> Types;
    std::string Bits;                // -l, for BLAKE2b's lines alone
    std::vector<std::string> Extra;  // given to both
    const char* Jobs;
  } Cases[] = {
      {{"sha256", "md5", "blake3"}, "", {}, "1"},           // split between two cores
      {{"md5", "sha1", "sha256", "blake2b"}, "", {}, "3"},  // three files at once
      {{"blake2b", "sha1"}, "256", {}, "1"},                // -l for BLAKE2b alone
      {{"sha1", "md5"}, "", {"-z"}, "2"},                   // NUL ends, names as they are
      {{"sha256", "sha1"}, "", {"-b", "--tag"}, "1"},       // as coreutils takes them with --tag
  };
  for (const auto& Case : Cases) {
    const char End = Case.Extra.empty() || Case.Extra.front() != "-z" ? '\n' : '\0';
    std::vector<std::string> Args = TypeArgs(Case.Types);
    if (!Case.Bits.empty()) Args.insert(Args.end(), {"-l", Case.Bits});
    Args.insert(Args.end(), {"-j", Case.Jobs});
    Args.insert(Args.end(), Case.Extra.begin(), Case.Extra.end());
    Args.insert(Args.end(), Files.begin(), Files.end());
    const TChildResult Result = Run(Args);
    std::string Label;  // the options
    for (size_t I = 0; I + Files.size() < Args.size(); ++I) Label += ' ' + Args[I];
    EXPECT_EQ(Result.ExitStatus, 0) << Label << ": " << Result.Err;
    EXPECT_EQ(Result.Err, "") << Label;
    EXPECT_EQ(Result.Out, Expected(Case.Types, Case.Bits, Case.Extra, Files, End)) << Label;
  }
}

TEST_F(VorbinsumSeveralTypesTest, StandardInputAndAFifoAreReadOnceForEveryType) {
  const std::string Data = RandomData(3 * 1024 * 1024 + 5, 3);
  const std::string File = Temp.MakeFile("data", Data);
  const std::vector<std::string> Types = {"sha256", "md5", "blake3"};
  const std::string ForFile = Expected(Types, "", {}, {File});
  auto Named = [&ForFile, &File](const std::string& Name) {
    std::string Lines = ForFile;
    for (size_t At = Lines.find("(" + File + ")"); At != std::string::npos; At = Lines.find("(" + File + ")"))
      Lines.replace(At, File.size() + 2, "(" + Name + ")");
    return Lines;
  };

  // No operand, and "-".
  for (const std::vector<std::string>& Operands :
       {std::vector<std::string>{}, std::vector<std::string>{"-"}}) {
    std::vector<std::string> Args = TypeArgs(Types);
    Args.insert(Args.end(), Operands.begin(), Operands.end());
    const TChildResult Result = Run(Args, Data);
    EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
    EXPECT_EQ(Result.Out, Named("-")) << Operands.size() << " operands";
  }

  // A FIFO written once: a second open would wait for a writer for ever.
  const std::string Fifo = Temp.MakeFifo("fifo");
  for (const char* Jobs : {"1", "2"}) {
    const std::string Script =
        "\"$0\" -j \"$3\" -a sha256 -a md5 -a blake3 \"$1\" & cat \"$2\" > \"$1\"; wait $!";
    const TChildResult Result =
        RunChild("/bin/sh", {"-c", Script, Program, Fifo, File, Jobs}, {}, std::chrono::seconds(20));
    ASSERT_FALSE(Result.TimedOut) << "-j " << Jobs;
    EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
    EXPECT_EQ(Result.Out, Named(Fifo)) << "-j " << Jobs;
  }
}

TEST_F(VorbinsumSeveralTypesTest, AFileThatCannotBeReadIsToldOnce) {
  const std::string Good = Temp.MakeFile("good", "abc");
  const std::string Missing = Temp / "missing";
  const std::string Lines = "SHA256 (" + Good + ") = " + OracleDigest("SHA256", "abc") + "\nMD5 (" + Good +
                            ") = " + OracleDigest("MD5", "abc") + "\nSHA1 (" + Good +
                            ") = " + OracleDigest("SHA1", "abc") + "\n";
  for (const char* Jobs : {"1", "2"}) {
    const TChildResult Result = Run({"-j", Jobs, "-a", "sha256", "-a", "md5", "-a", "sha1", Missing,
                                     Temp.Path(), "/proc/self/mem", Good});
    EXPECT_EQ(Result.ExitStatus, 1) << Jobs;
    EXPECT_EQ(Result.Out, Lines) << Jobs;
    EXPECT_EQ(Result.Err, "vorbinsum: " + Missing + ": No such file or directory\nvorbinsum: " + Temp.Path() +
                              ": Is a directory\nvorbinsum: /proc/self/mem: Input/output error\n")
        << Jobs;
  }
}

TEST_F(VorbinsumSeveralTypesTest, CheckReadsTheLinesBackWhateverTheirMix) {
  const std::string A = Temp.MakeFile("a", RandomData(40000, 4));
  const std::string Odd = Temp.MakeFile("n\nl", "x");
  const std::string Slash = Temp.MakeFile("b\\s", "y");
  const TChildResult Made =
      Run({"-a", "sha256", "-a", "md5", "-a", "blake3", "-a", "blake2b", "-l", "256", A, Odd, Slash});
  ASSERT_EQ(Made.ExitStatus, 0) << Made.Err;
  // The lines coreutils writes for the same file, in another order and
  // forms, untagged and of another BLAKE2b length too.
  const std::string Mixed = RunChild("/usr/bin/sha1sum", {A}).Out + OracleLines("md5", "", {}, {A}).front() +
                            OracleLines("blake2b", "128", {}, {A}).front() +
                            OracleLines("sha256", "", {}, {A}).front();
  const std::string List = Temp.MakeFile("list", Made.Out + Mixed);

  const std::string OddShown = "\\" + Temp.Path() + "/n\\nl";
  std::string AllOk;
  for (const std::string& Name : {A, OddShown, Slash})
    for (int Line = 0; Line < 4; ++Line) AllOk += Name + ": OK\n";
  for (int Line = 0; Line < 4; ++Line) AllOk += A + ": OK\n";
  for (const char* Jobs : {"1", "2"}) {
    const TChildResult Checked = Run({"-j", Jobs, "-c", List});
    EXPECT_EQ(Checked.ExitStatus, 0) << Checked.Err;
    EXPECT_EQ(Checked.Out, AllOk) << Jobs;
    EXPECT_EQ(Checked.Err, "") << Jobs;
  }

  // A changed file fails under every type; the others still match.
  Temp.MakeFile("a", RandomData(40000, 5));
  const TChildResult Checked = Run({"-c", List});
  EXPECT_EQ(Checked.ExitStatus, 1);
  std::string Some;
  for (int Line = 0; Line < 4; ++Line) Some += A + ": FAILED\n";
  for (const std::string& Name : {OddShown, Slash})
    for (int Line = 0; Line < 4; ++Line) Some += Name + ": OK\n";
  for (int Line = 0; Line < 4; ++Line) Some += A + ": FAILED\n";
  EXPECT_EQ(Checked.Out, Some);
  EXPECT_EQ(Checked.Err, "vorbinsum: WARNING: 8 computed checksums did NOT match\n");
}

TEST_F(VorbinsumSeveralTypesTest, ATypeNamedTwiceIsOneAndOptionsThatNeedOneTypeSaySo) {
  const std::string A = Temp.MakeFile("a", "abc");
  const std::string Md5Line = OracleDigest("MD5", "abc") + "  " + A + "\n";
  const std::string List = Temp.MakeFile("list", Md5Line);
  const std::string Try = "Try 'vorbinsum --help' for more information.\n";
  const struct {
    std::vector<std::string> Args;
    std::string Out;
    std::string Err;
    int Status;
  } Cases[] = {
      // One type, however often and in whatever case it is named: today's line.
      {{"-a", "md5", "-a", "MD5", A}, Md5Line, "", 0},
      {{"-a", "md5", "--algorithm=md5", "-c", List}, A + ": OK\n", "", 0},
      {{"-a", "md5", "-a", "sha1", "-c", List},
       "",
       "vorbinsum: only one --algorithm may be given when verifying checksums (without it, each line's tag "
       "names its type)\n" +
           Try,
       1},
      {{"-a", "md5", "-a", "sha1", "-t", A},
       "",
       "vorbinsum: several --algorithm types write BSD-style lines, which do not support --text mode\n" + Try,
       1},
      {{"-a", "md5", "-a", "sha1", "-l", "256", A},
       "",
       "vorbinsum: --length is only supported with --algorithm=blake2b\n",
       1},
  };
  for (const auto& Case : Cases) {
    const TChildResult Result = Run(Case.Args);
    std::string Label;
    for (const std::string& Arg : Case.Args) Label += ' ' + Arg;
    EXPECT_EQ(Result.Out, Case.Out) << Label;
    EXPECT_EQ(Result.Err, Case.Err) << Label;
    EXPECT_EQ(Result.ExitStatus, Case.Status) << Label;
  }
}

}  // namespace
