// Command line, output lines and the check mode of vorbinsum.
#include "Vorbinsum.h"

#include "AsciiCase.h"
#include "ChecksumLine.h"
#include "CliHost.h"
#include "WorkerDigest.h"
#include "catalogue.h"

#include <algorithm>
#include <optional>
#include <system_error>

#ifndef VORBIN_VERSION
#define VORBIN_VERSION "unknown"
#endif

namespace {

constexpr int ExitOk = 0;
constexpr int ExitMismatch = 1;
constexpr int ExitTrouble = 2;

constexpr const char* HelpText =
    "Usage: vorbinsum [-a md5|sha1|crc32|elf] FILE...\n"
    "  or:  vorbinsum [-a md5|sha1|crc32|elf] -c [LIST]...\n"
    "Print or check the MD5, SHA1, CRC32 or ELF digests of files, computed as\n"
    "the Vorbin window computes them.\n"
    "\n"
    "  -a, --algorithm=TYPE  md5, sha1, crc32 or elf (default: sha1)\n"
    "  -c, --check           read \"DIGEST  NAME\" lines from each LIST (standard\n"
    "                        input when none is given or for -) and check them\n"
    "      --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "Each FILE must be a regular file; anything else (folder, FIFO, device) is\n"
    "refused at once. Output lines are \"DIGEST  NAME\"; a NAME that holds a\n"
    "backslash, newline or carriage return is written escaped (\\\\, \\n, \\r) and\n"
    "its line begins with a backslash, as in GNU coreutils.\n"
    "\n"
    "Exit status: 0 all well; 1 a checksum did not match; 2 a file or list could\n"
    "not be read, or the command line was wrong.\n";

struct TOptions {
  TCodeType Type = CodeTypeSHA1;
  bool Check = false;
  bool Help = false;
  bool Version = false;
  std::vector<std::string> Operands;
};

class TRun {
 public:
  TRun(std::FILE* OutStream, std::FILE* ErrStream) : Out(OutStream), Err(ErrStream) {}

  // Writes "vorbinsum: Text" to the error stream, after what is pending on Out.
  void Message(const std::string& Text)
  {
    std::fflush(Out);
    std::fprintf(Err, "vorbinsum: %s\n", Text.c_str());
  }
  void Line(const std::string& Text)
  {
    std::fwrite(Text.data(), 1, Text.size(), Out);
    std::fputc('\n', Out);
  }
  void UsageError(const std::string& Text)
  {
    Message(Text);
    std::fputs("Try 'vorbinsum --help' for more information.\n", Err);
    Raise(ExitTrouble);
  }
  void Raise(int Level) { Status = std::max(Status, Level); }
  int Finish()
  {
    if (std::fflush(Out) != 0 || std::ferror(Out) != 0)
    {
      std::fprintf(Err, "vorbinsum: write error\n");
      Raise(ExitTrouble);
    }
    return Status;
  }

  std::FILE* const Out;
  std::FILE* const Err;

 private:
  int Status = ExitOk;
};

std::optional<TCodeType> TypeFromArgument(const std::string& Name)
{
  const TCodeType Type = CodeTypeFromName(AsciiUpperText(Name));
  if (Type == CodeTypeNone)
    return std::nullopt;
  return Type;
}

std::optional<TOptions> ParseOptions(const std::vector<std::string>& Args, TRun& Run)
{
  TOptions Options;
  bool OptionsEnded = false;
  for (size_t I = 0; I < Args.size(); ++I)
  {
    const std::string& Arg = Args[I];
    if (OptionsEnded || Arg.size() < 2 || Arg[0] != '-')
    {
      Options.Operands.push_back(Arg);
      continue;
    }
    std::optional<std::string> Algorithm;
    if (Arg == "--")
      OptionsEnded = true;
    else if (Arg == "--help")
      Options.Help = true;
    else if (Arg == "--version")
      Options.Version = true;
    else if (Arg == "-c" || Arg == "--check")
      Options.Check = true;
    else if (Arg == "-a" || Arg == "--algorithm")
    {
      if (I + 1 == Args.size())
      {
        Run.UsageError("option '" + Arg + "' requires an argument");
        return std::nullopt;
      }
      Algorithm = Args[++I];
    }
    else if (Arg.starts_with("--algorithm="))
      Algorithm = Arg.substr(12);
    else if (Arg.starts_with("-a"))
      Algorithm = Arg.substr(2);
    else
    {
      Run.UsageError("unrecognized option '" + Arg + "'");
      return std::nullopt;
    }
    if (Algorithm)
    {
      const std::optional<TCodeType> Type = TypeFromArgument(*Algorithm);
      if (!Type)
      {
        Run.UsageError("unknown algorithm '" + *Algorithm + "' (md5, sha1, crc32 or elf)");
        return std::nullopt;
      }
      Options.Type = *Type;
    }
  }
  return Options;
}

void PrintDigests(const TOptions& Options, TRun& Run)
{
  for (const std::string& Path : Options.Operands)
  {
    const TFileDigest Digest = DigestFileWithWorker(Path, Options.Type);
    if (Digest.Ok)
      Run.Line(FormatChecksumLine(Digest.Digest, Path));
    else
    {
      Run.Message(EscapedNameForResult(Path) + ": " + Digest.Error);
      Run.Raise(ExitTrouble);
    }
  }
}

std::string Counted(size_t Count, const char* One, const char* Many)
{
  return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

void CheckList(const std::string& ListPath, size_t DigestLength, TCodeType Type, TRun& Run)
{
  const std::string ListName = ListPath == "-" ? "standard input" : EscapedNameForResult(ListPath);
  size_t Proper = 0, Improper = 0, Unreadable = 0, Mismatched = 0;
  try
  {
    TListReader List(ListPath);
    std::string Text;
    while (List.ReadLine(Text))
    {
      const std::optional<TChecksumEntry> Entry = ParseChecksumLine(Text, DigestLength);
      if (!Entry)
      {
        ++Improper;
        continue;
      }
      ++Proper;
      const std::string Shown = EscapedNameForResult(Entry->Name);
      const TFileDigest Digest = DigestFileWithWorker(Entry->Name, Type);
      if (!Digest.Ok)
      {
        Run.Message(Shown + ": " + Digest.Error);
        Run.Line(Shown + ": FAILED open or read");
        ++Unreadable;
      }
      else if (Digest.Digest == Entry->Digest)
        Run.Line(Shown + ": OK");
      else
      {
        Run.Line(Shown + ": FAILED");
        ++Mismatched;
      }
    }
  }
  catch (const std::system_error& Error)
  {
    Run.Message(ListName + ": " + Error.code().message());
    Run.Raise(ExitTrouble);
    return;
  }

  if (Proper == 0)
  {
    Run.Message(ListName + ": no properly formatted checksum lines found");
    Run.Raise(ExitMismatch);
    return;
  }
  if (Improper != 0)
    Run.Message("WARNING: " + Counted(Improper, "line is", "lines are") + " improperly formatted");
  if (Unreadable != 0)
  {
    Run.Message("WARNING: " + Counted(Unreadable, "listed file", "listed files") + " could not be read");
    Run.Raise(ExitTrouble);
  }
  if (Mismatched != 0)
  {
    Run.Message("WARNING: " + Counted(Mismatched, "computed checksum", "computed checksums") +
                " did NOT match");
    Run.Raise(ExitMismatch);
  }
}

}  // namespace

int RunVorbinsum(const std::vector<std::string>& Args, std::FILE* Out, std::FILE* Err)
{
  TRun Run(Out, Err);
  const std::optional<TOptions> Options = ParseOptions(Args, Run);
  if (!Options)
    return Run.Finish();
  if (Options->Help)
  {
    std::fputs(HelpText, Out);
    return Run.Finish();
  }
  if (Options->Version)
  {
    std::fputs("vorbinsum (Vorbin) " VORBIN_VERSION "\n", Out);
    return Run.Finish();
  }

  if (Options->Check)
  {
    const size_t DigestLength = static_cast<size_t>(CreateHashByType(Options->Type)->GetDigestSize()) * 2;
    if (Options->Operands.empty())
      CheckList("-", DigestLength, Options->Type, Run);
    for (const std::string& List : Options->Operands)
      CheckList(List, DigestLength, Options->Type, Run);
  }
  else if (Options->Operands.empty())
    Run.UsageError("missing FILE operand");
  else
    PrintDigests(*Options, Run);
  return Run.Finish();
}
