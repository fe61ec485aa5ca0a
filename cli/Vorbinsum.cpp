// Print and check modes of vorbinsum.
#include "Vorbinsum.h"

#include "ChecksumList.h"
#include "ChecksumOutput.h"
#include "CliHost.h"
#include "CommandLine.h"
#include "ListTypeGuess.h"
#include "NameQuoting.h"
#include "OrderedDigests.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <string_view>
#include <system_error>

#ifndef VORBIN_VERSION
#define VORBIN_VERSION "unknown"
#endif

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;

std::string HelpText() {
  std::vector<std::string> ProgramNames;
  std::string Lengths;
  for (const TDigestType& Type : KnownDigestTypes()) {
    if (!Type.Program.empty()) ProgramNames.push_back(Type.Program);
    // The lengths that name one type alone.
    const std::vector<TDigestType> ByLength = DigestTypesFromLength(Type.HexLength);
    if (ByLength.size() == 1 && ByLength.front().Type == Type.Type)
      Lengths += (Lengths.empty() ? "" : ", ") + std::to_string(Type.HexLength) + " " + Type.Name;
  }
  std::string Programs;
  for (size_t I = 0; I < ProgramNames.size(); ++I)
    Programs += (I == 0 ? "" : I + 1 == ProgramNames.size() ? " or " : ", ") + ProgramNames[I];
  return "Usage: vorbinsum [OPTION]... [FILE]...\n"
         "Print or check digests of files, computed by Vorbin's hash engine.\n"
         "With -a TYPE it behaves like that type's program of GNU coreutils:\n" +
         Programs +
         ".\n"
         "\n"
         "With no FILE, or when FILE is -, read standard input.\n"
         "  -a, --algorithm=TYPE  " +
         DigestTypeNamesForHumans() +
         " (default: sha1);\n"
         "                          given more than once (-a sha256 -a md5), each\n"
         "                          file is read once and gets a BSD-style line of\n"
         "                          each type, in that order (a type named twice\n"
         "                          counts once; not with -c or -t)\n"
         "  -b, --binary          mark lines with '*' (reading is the same as -t)\n"
         "  -c, --check           read checksums from the FILEs and check them\n"
         "  -j, --jobs=N          hash up to N files at once, lines still in the\n"
         "                          order of the FILEs (default: 1)\n"
         "  -l, --length=BITS     with -a blake2b, the digest length in bits: 8 to\n"
         "                          512 in steps of 8 (default: 512), as b2sum -l;\n"
         "                          among several -a, for the BLAKE2b lines alone\n"
         "      --tag             create a BSD-style checksum\n"
         "  -t, --text            read in text mode (default)\n"
         "  -z, --zero            end each output line with NUL, not newline,\n"
         "                          and disable file name escaping\n"
         "\n"
         "The following five options are useful only when verifying checksums:\n"
         "      --ignore-missing  don't fail or report status for missing files\n"
         "      --quiet           don't print OK for each successfully verified file\n"
         "      --status          don't output anything, status code shows success\n"
         "      --strict          exit non-zero for improperly formatted checksum lines\n"
         "  -w, --warn            warn about improperly formatted checksum lines\n"
         "\n"
         "      --help     display this help and exit\n"
         "      --version  output version information and exit\n"
         "\n"
         "Where vorbinsum differs from coreutils, on purpose:\n"
         "  - Without -a, -c takes each line's type from the line: a BSD-style\n"
         "    (\"SHA256 (NAME) = DIGEST\") or OpenSSL (\"SHA256(NAME)= DIGEST\") line\n"
         "    names it, an untagged line's digest length gives it\n"
         "    (" +
         Lengths +
         ");\n"
         "    8 hex digits (CRC32 or ELF) and 16 (XXH64 or XXH3) need a tag or -a\n"
         "    (8 are CRC32 in an SFV list). SHA3-256, SHA3-512, BLAKE2b, BLAKE3\n"
         "    and XXH128 share their lengths with older types; their tags name them\n"
         "    (\"SHA3-256\", \"BLAKE2b\", \"BLAKE2b-256\" as b2sum -l writes,\n"
         "    \"BLAKE3\", \"XXH64\", \"XXH3\", \"XXH128\" as xxhsum --tag writes).\n"
         "    Untagged, they are read as the type the LIST's name gives (B3SUMS,\n"
         "    B2SUMS, b2sums.txt, SHA3-256SUMS, XXH128SUMS, f.iso.b3, f.iso.sha3-256,\n"
         "    any case); else a file that fails under the usual type of its length\n"
         "    is tried under the others, until one file matches: its type is then\n"
         "    the LIST's for the untagged lines of that length.\n"
         "  - A LIST whose name ends in .sfv is read as an SFV list too: \"NAME\n"
         "    CRC32\" lines, ';' comments, and 8 hex digits are CRC32.\n"
         "  - -c also reads lines with a single space or a tab between digest and\n"
         "    name.\n"
         "  - With -c, an entry naming the stream its list is read from (the list's\n"
         "    FIFO, or /dev/stdin when the list comes through a pipe) fails instead\n"
         "    of reading the lines after it, which would then go unchecked.\n"
         "  - On a terminal, a name holding control characters (ESC, CR, ...) is\n"
         "    shown escaped (\\x1b) with the line marked by a leading backslash, so\n"
         "    no name can send the terminal a control sequence; -c reads that form\n"
         "    back. Written to a file or pipe, lines are as coreutils writes them.\n"
         "  - A check result line escapes a carriage return in a name, as it does\n"
         "    a newline; a LIST that is a folder is reported as \"Is a directory\",\n"
         "    one that is a device (/dev/null too) as \"Invalid argument\".\n"
         "\n"
         "Exit status: 0 all well; 1 a checksum did not match, a file could not\n"
         "be read, a list held no checksum line, or the command line was wrong.\n";
}

class TRun {
 public:
  TRun(std::FILE* OutStream, std::FILE* ErrStream) : Out(OutStream), Err(ErrStream) {}

  static constexpr size_t kOnePieceBytes = 65536;

  // Writes "vorbinsum: Text More" to the error stream, in one piece when it
  // is of a usual length (a message naming a file of a gigabyte-long list
  // line is written in parts instead of copied whole once more).
  void Message(std::string_view Text, std::string_view More = {}) {
    constexpr std::string_view Program = "vorbinsum: ";
    if (Text.size() + More.size() <= kOnePieceBytes) {
      std::string Whole;
      Whole.reserve(Program.size() + Text.size() + More.size() + 1);
      Whole.append(Program).append(Text).append(More) += '\n';
      std::fwrite(Whole.data(), 1, Whole.size(), Err);
    } else {
      for (const std::string_view Part : {Program, Text, More}) Write(Part, Err);
      std::fputc('\n', Err);
    }
    std::fflush(Err);
  }
  // Writes Text, More and End to the output at once: nothing of a line waits
  // in a buffer while the next file is read, and a line of a usual length is
  // one write (the output is buffered).
  void Line(std::string_view Text, std::string_view More = {}, char End = '\n') {
    const bool Written = Write(Text, Out) && Write(More, Out) && std::fputc(End, Out) != EOF;
    if (!Written || std::fflush(Out) != 0) NoteWriteError();
  }
  // Writes Part to Stream; true when all of it went. An empty part is not
  // handed to fwrite, whose buffer may then be null.
  static bool Write(std::string_view Part, std::FILE* Stream) {
    return Part.empty() || std::fwrite(Part.data(), 1, Part.size(), Stream) == Part.size();
  }
  // Text: one message, or two separated by a newline; Usage adds the hint.
  void UsageError(const std::string& Text, bool Usage) {
    for (size_t Start = 0; Start <= Text.size();) {
      const size_t End = std::min(Text.find('\n', Start), Text.size());
      Message(Text.substr(Start, End - Start));
      Start = End + 1;
    }
    if (Usage) std::fputs("Try 'vorbinsum --help' for more information.\n", Err);
    Fail();
  }
  void Fail() { Status = ExitFailure; }
  int Finish() {
    if (std::fflush(Out) != 0) NoteWriteError();
    if (WriteError != 0 || std::ferror(Out) != 0) {
      Message(WriteError != 0 ? "write error: " + std::generic_category().message(WriteError)
                              : "write error");
      Fail();
    }
    return Status;
  }

 private:
  // Keeps the reason of the first failed write for the final message.
  void NoteWriteError() {
    if (WriteError == 0) WriteError = errno != 0 ? errno : EIO;
  }

  std::FILE* const Out;
  std::FILE* const Err;
  int Status = ExitOk;
  int WriteError = 0;
};

// The types to print, SHA1 when -a was not given; -l BITS gives BLAKE2b's
// length.
std::vector<TDigestType> TypesToPrint(const TOptions& Options) {
  std::vector<TDigestType> Types = Options.Types;
  if (Types.empty()) Types.push_back(*DigestTypeFromName("SHA1"));
  if (Options.LengthBits)
    for (TDigestType& Type : Types)
      if (IsBlake2b(Type)) Type = *Blake2bOfBits(*Options.LengthBits);
  return Types;
}

void PrintDigests(const TOptions& Options, bool Terminal, TRun& Run) {
  const std::vector<TDigestType> Types = TypesToPrint(Options);
  std::vector<std::string> Tags;
  for (const TDigestType& Type : Types) Tags.push_back(BsdTag(Type));
  TLineStyle Style;
  // Untagged lines of several types could not be told apart.
  Style.Tag = Options.Tag || Types.size() > 1;
  Style.Binary = Options.BinaryMode == 1;
  Style.Form = Terminal ? TNameForm::Terminal : Options.Zero ? TNameForm::AsIs : TNameForm::Coreutils;
  const char End = Options.Zero ? '\0' : '\n';
  auto Failed = [&Run](const std::string& Path, const TFileDigest& Digest) {
    Run.Message(QuotedForMessage(Path) + ": " + Digest.Error);
    Run.Fail();
  };

  std::vector<std::string> Files = Options.Operands;
  if (Files.empty()) Files.emplace_back("-");
  TOrderedDigests Digests(Options.Jobs);
  for (const std::string& Path : Files) {
    if (Types.size() == 1) {
      Digests.Add(Path, Types.front(), [&Run, &Style, &Tags, &Failed, End, Path](const TFileDigest& Digest) {
        if (Digest.Ok)
          Run.Line(FormatDigestLine(Tags.front(), Digest.Digest, Path, Style), {}, End);
        else
          Failed(Path, Digest);
      });
      continue;
    }
    // A file's lines go out in one write, so runs sharing a pipe keep them
    // together; its error is told once, whatever the number of types.
    Digests.Add(Path, Types,
                [&Run, &Style, &Tags, &Failed, End, Path](const TFileDigest& Digest,
                                                          const std::vector<std::string>& Texts) {
                  if (!Digest.Ok) return Failed(Path, Digest);
                  std::string Lines;
                  for (size_t I = 0; I < Texts.size(); ++I) {
                    if (I != 0) Lines += End;
                    Lines += FormatDigestLine(Tags[I], Texts[I], Path, Style);
                  }
                  Run.Line(Lines, {}, End);
                });
  }
  Digests.Finish();
}

std::string Counted(size_t Count, const char* One, const char* Many) {
  return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

struct TListCounts {
  size_t Proper = 0;
  size_t Improper = 0;
  size_t Unreadable = 0;
  size_t Mismatched = 0;
  size_t Matched = 0;
};

void CheckList(const std::string& ListPath, const TOptions& Options, bool Terminal, TRun& Run) {
  const std::string ListName = QuotedForMessage(ListPath == "-" ? "standard input" : ListPath);
  const bool Status = Options.Report == TCheckReport::Status;
  // At most one type when checking.
  const std::optional<TDigestType> Forced =
      Options.Types.empty() ? std::nullopt : std::optional<TDigestType>(Options.Types.front());
  const std::string TypeWord = Forced ? Forced->Name + " " : std::string();
  TListCounts Counts;
  std::optional<TListReader> List;
  try {
    List.emplace(ListPath);
  } catch (const std::system_error& Error) {
    Run.Message(ListName + ": " + Error.code().message());
    Run.Fail();
    return;
  }
  // Untagged lines of a length other types share too (a b3sum or b2sum
  // list) are read as the type their files match. Both outlive the reports,
  // which run until Finish, the one after a read error included.
  TListTypeGuess Guess;
  TFileDigester Again;
  // No entry may read the list's own stream (its lines would go unchecked).
  TOrderedDigests Digests(Options.Jobs, List->SharedStream());
  try {
    // Standard input has no name to give an SFV list or a type; with -a,
    // every line is of that type, as in coreutils.
    TListOptions ListOptions = ListPath == "-" ? TListOptions{} : ListOptionsFor(ListPath);
    ListOptions.Forced = Forced;
    if (Forced) ListOptions.Named.reset();
    ListOptions.MaxLineBytes = 0;  // any length, as coreutils reads lists
    TChecksumListReader Lines([&List](char* Buffer, size_t Size) { return List->Read(Buffer, Size); },
                              ListOptions);
    while (std::optional<TListLine> Line = Lines.Next()) {
      // As coreutils: in a list read from standard input, an entry naming
      // standard input is improper. Without -a, an untagged line whose
      // length fits more than one type (8: CRC32 or ELF) is too.
      const bool NamesTheList = ListPath == "-" && Line->Proper && Line->Entry.Name == "-";
      if (!Line->Proper || NamesTheList || Line->Types.size() != 1) {
        ++Counts.Improper;
        if (Options.Report == TCheckReport::Warn)
          Digests.Add([&Run, ListName, LineNumber = Line->Number, TypeWord] {
            Run.Message(ListName + ": " + std::to_string(LineNumber) + ": improperly formatted " + TypeWord +
                        "checksum line");
          });
        continue;
      }
      TChecksumEntry& Entry = Line->Entry;
      const TListTypeGuess::TLine GuessLine = TListTypeGuess::Of(*Line);
      const TDigestType Type = Guess.FirstType(GuessLine);
      ++Counts.Proper;
      // No system opens a name this long: it is never tried, and held once
      // (a list line may be a gigabyte long).
      const bool TooLong = Entry.Name.size() >= PATH_MAX;
      std::string Path = TooLong ? std::string() : Entry.Name;
      auto Report = [&Run, &Counts, &Options, &Guess, &Again, &List, GuessLine, Type, Status, Terminal,
                     Name = std::move(Entry.Name), Expected = Entry.Digest](const TFileDigest& Digest) {
        if (!Digest.Ok) {
          if (Options.IgnoreMissing && Digest.Missing) return;
          Run.Message(QuotedForMessage(Name), ": " + Digest.Error);
          ++Counts.Unreadable;
          if (!Status) Run.Line(EscapedNameForResult(Name, Terminal), ": FAILED open or read");
          return;
        }
        const std::string Shown = EscapedNameForResult(Name, Terminal);
        bool Matches = Digest.Digest == Expected;
        if (Matches) Guess.Matched(GuessLine, Type);
        const std::vector<TDigestType> Retry =
            Matches ? std::vector<TDigestType>() : Guess.RetryTypes(GuessLine, Type);
        std::vector<std::string> Others;
        // Standard input, read once already, would give its rest.
        if (!Retry.empty() && Name != "-" && Again.DigestAll(Name, Retry, Others, List->SharedStream()).Ok)
          for (size_t I = 0; I < Others.size() && !Matches; ++I)
            if (Others[I] == Expected) {
              Matches = true;
              Guess.Matched(GuessLine, Retry[I]);
            }
        if (Matches) {
          ++Counts.Matched;
          if (Options.Report != TCheckReport::Quiet && !Status) Run.Line(Shown, ": OK");
        } else {
          ++Counts.Mismatched;
          if (!Status) Run.Line(Shown, ": FAILED");
        }
      };
      if (TooLong)
        Digests.Add([Report = std::move(Report)] {
          Report(TFileDigest{false, "", std::generic_category().message(ENAMETOOLONG), false});
        });
      else
        Digests.Add(std::move(Path), Type, std::move(Report));
    }
    Digests.Finish();
  } catch (const std::system_error& Error) {
    Digests.Finish();  // the lines read before the error are reported first
    Run.Message(ListName + ": " + Error.code().message());
    Run.Fail();
    return;
  }

  if (Counts.Proper == 0) {
    Run.Message(ListName + ": no properly formatted checksum lines found");
    Run.Fail();
    return;
  }
  if (!Status) {
    if (Counts.Improper != 0)
      Run.Message("WARNING: " + Counted(Counts.Improper, "line is", "lines are") + " improperly formatted");
    if (Counts.Unreadable != 0)
      Run.Message("WARNING: " + Counted(Counts.Unreadable, "listed file", "listed files") +
                  " could not be read");
    if (Counts.Mismatched != 0)
      Run.Message("WARNING: " + Counted(Counts.Mismatched, "computed checksum", "computed checksums") +
                  " did NOT match");
  }
  // As coreutils: with --ignore-missing, a list none of whose files matched
  // fails (a mismatch alone does not count as verified).
  if (Options.IgnoreMissing && Counts.Matched == 0) {
    if (!Status) Run.Message(ListName + ": no file was verified");
    Run.Fail();
  }
  if (Counts.Unreadable != 0 || Counts.Mismatched != 0 || (Options.Strict && Counts.Improper != 0))
    Run.Fail();
}

}  // namespace

int RunVorbinsum(const std::vector<std::string>& Args, std::FILE* Out, std::FILE* Err) {
  TRun Run(Out, Err);
  const TParsedCommandLine Parsed = ParseCommandLine(Args);
  if (!Parsed.Options) {
    Run.UsageError(Parsed.Error, Parsed.Usage);
    return Run.Finish();
  }
  const TOptions& Options = *Parsed.Options;
  if (Options.Help) {
    std::fputs(HelpText().c_str(), Out);
    return Run.Finish();
  }
  if (Options.Version) {
    // The shape of coreutils' --version, which scripts and packagers read.
    std::fputs("vorbinsum (Vorbin) " VORBIN_VERSION
               "\n"
               "Copyright (C) 2026 " VORBIN_AUTHOR
               ".\n"
               "License MIT: <https://opensource.org/licenses/MIT>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n"
               "\n"
               "Written by " VORBIN_AUTHOR ".\n",
               Out);
    return Run.Finish();
  }

  const bool Terminal = IsTerminal(Out);
  if (Options.Check) {
    if (Options.Operands.empty()) CheckList("-", Options, Terminal, Run);
    for (const std::string& List : Options.Operands) CheckList(List, Options, Terminal, Run);
  } else
    PrintDigests(Options, Terminal, Run);
  return Run.Finish();
}
