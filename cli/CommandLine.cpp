// getopt_long's reading of vorbinsum's options.
#include "CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace {

enum class TOptionId {
  Algorithm,
  Binary,
  Check,
  Help,
  IgnoreMissing,
  Jobs,
  Length,
  Quiet,
  Status,
  Strict,
  Tag,
  Text,
  Version,
  Warn,
  Zero
};

struct TOptionRule {
  std::string_view Long;
  char Short;  // 0: long only
  bool TakesValue;
  TOptionId Id;
};

// In the alphabetical order getopt lists ambiguous possibilities in.
constexpr std::array<TOptionRule, 15> Rules{{
    {"algorithm", 'a', true, TOptionId::Algorithm},
    {"binary", 'b', false, TOptionId::Binary},
    {"check", 'c', false, TOptionId::Check},
    {"help", 0, false, TOptionId::Help},
    {"ignore-missing", 0, false, TOptionId::IgnoreMissing},
    {"jobs", 'j', true, TOptionId::Jobs},
    {"length", 'l', true, TOptionId::Length},
    {"quiet", 0, false, TOptionId::Quiet},
    {"status", 0, false, TOptionId::Status},
    {"strict", 0, false, TOptionId::Strict},
    {"tag", 0, false, TOptionId::Tag},
    {"text", 't', false, TOptionId::Text},
    {"version", 0, false, TOptionId::Version},
    {"warn", 'w', false, TOptionId::Warn},
    {"zero", 'z', false, TOptionId::Zero},
}};

// Most files at once: far beyond what helps on any disk, small enough that a
// typing slip does not start thousands of threads.
constexpr unsigned MaxJobs = 256;

// b2sum's reading of -l BITS: a decimal number as strtoumax takes it
// (leading blanks and a '+' allowed, nothing after the digits), 0 for the
// full 512 bits, else a multiple of 8 up to 512. Its messages, the second
// one after a newline.
std::optional<std::string> ReadLength(const std::string& Value, std::optional<unsigned>& Bits) {
  const std::string Invalid = "invalid length: '" + Value + "'";
  size_t At = 0;
  while (At < Value.size() && (Value[At] == ' ' || (Value[At] >= '\t' && Value[At] <= '\r'))) ++At;
  if (At < Value.size() && Value[At] == '+') ++At;
  const char* First = Value.data() + At;
  const char* End = Value.data() + Value.size();
  uint64_t Number = 0;
  if (First == End || *First < '0' || *First > '9') return Invalid;
  const auto [Stop, Error] = std::from_chars(First, End, Number);
  if (Error == std::errc::result_out_of_range) return Invalid + ": Value too large for defined data type";
  if (Stop != End) return Invalid;
  if (Number % 8 != 0) return Invalid + "\nlength is not a multiple of 8";
  if (Number > 512) return Invalid + "\nmaximum digest length for 'BLAKE2b' is 512 bits";
  Bits.reset();
  if (Number != 0) Bits = static_cast<unsigned>(Number);
  return std::nullopt;
}

class TParser {
 public:
  std::optional<std::string> Apply(TOptionId Id, const std::string& Value, TOptions& Options) {
    switch (Id) {
      case TOptionId::Algorithm: {
        const std::optional<TDigestType> Type = DigestTypeFromName(Value);
        if (!Type) return "unknown algorithm '" + Value + "' (" + DigestTypeNamesForHumans() + ")";
        // A type named again (-a md5 -a MD5) adds no second line of it.
        if (std::none_of(Options.Types.begin(), Options.Types.end(),
                         [&Type](const TDigestType& Given) { return Given.Type == Type->Type; }))
          Options.Types.push_back(*Type);
        break;
      }
      case TOptionId::Binary:
        Options.BinaryMode = 1;
        break;
      case TOptionId::Text:
        Options.BinaryMode = 0;
        break;
      case TOptionId::Check:
        Options.Check = true;
        break;
      case TOptionId::Help:
        Options.Help = true;
        break;
      case TOptionId::Version:
        Options.Version = true;
        break;
      case TOptionId::IgnoreMissing:
        Options.IgnoreMissing = true;
        break;
      case TOptionId::Strict:
        Options.Strict = true;
        break;
      case TOptionId::Tag:
        Options.Tag = true;
        break;
      case TOptionId::Zero:
        Options.Zero = true;
        break;
      case TOptionId::Quiet:
        Options.Report = TCheckReport::Quiet;
        Options.ReportOption = "--quiet";
        break;
      case TOptionId::Status:
        Options.Report = TCheckReport::Status;
        Options.ReportOption = "--status";
        break;
      case TOptionId::Warn:
        Options.Report = TCheckReport::Warn;
        Options.ReportOption = "--warn";
        break;
      case TOptionId::Length:
        if (std::optional<std::string> Error = ReadLength(Value, Options.LengthBits)) {
          NoUsage = true;
          return Error;
        }
        break;
      case TOptionId::Jobs: {
        unsigned Jobs = 0;
        const char* End = Value.data() + Value.size();
        const auto [Stop, Error] = std::from_chars(Value.data(), End, Jobs);
        if (Value.empty() || Error != std::errc() || Stop != End || Jobs < 1 || Jobs > MaxJobs)
          return "invalid number of jobs: '" + Value + "' (1 to " + std::to_string(MaxJobs) + ")";
        Options.Jobs = Jobs;
        break;
      }
    }
    return std::nullopt;
  }

  // Set when the last error is one b2sum gives without "Try ... --help".
  bool NoUsage = false;
};

// The option Word ("--sta", without "=VALUE") names: an exact name, or the
// one name it begins; the error otherwise.
const TOptionRule* FindLong(std::string_view Name, std::string& Error) {
  const TOptionRule* Found = nullptr;
  std::string Possibilities;
  size_t Matches = 0;
  for (const TOptionRule& Rule : Rules) {
    if (Rule.Long == Name) return &Rule;
    if (Rule.Long.starts_with(Name)) {
      Found = &Rule;
      ++Matches;
      Possibilities += " '--" + std::string(Rule.Long) + "'";
    }
  }
  if (Matches == 1) return Found;
  if (Matches == 0)
    Error = "unrecognized option '--" + std::string(Name) + "'";
  else
    Error = "option '--" + std::string(Name) + "' is ambiguous; possibilities:" + Possibilities;
  return nullptr;
}

bool HasBlake2b(const TOptions& Options) {
  return std::any_of(Options.Types.begin(), Options.Types.end(),
                     [](const TDigestType& Type) { return IsBlake2b(Type); });
}

std::optional<std::string> CheckCombinations(const TOptions& Options) {
  if (Options.LengthBits && !HasBlake2b(Options))
    return "--length is only supported with --algorithm=blake2b";
  const bool Several = Options.Types.size() > 1;
  if (Options.Check) {
    // -a forces every line of a list to its type; of two types, no line
    // could say which.
    if (Several)
      return "only one --algorithm may be given when verifying checksums (without it, each line's tag "
             "names its type)";
    if (Options.Tag) return "the --tag option is meaningless when verifying checksums";
    if (Options.BinaryMode >= 0)
      return "the --binary and --text options are meaningless when verifying checksums";
    if (Options.Zero) return "the --zero option is not supported when verifying checksums";
    return std::nullopt;
  }
  if (Options.IgnoreMissing) return "the --ignore-missing option is meaningful only when verifying checksums";
  if (Options.Report != TCheckReport::Normal)
    return "the " + Options.ReportOption + " option is meaningful only when verifying checksums";
  if (Options.Strict) return "the --strict option is meaningful only when verifying checksums";
  if (Options.Tag && Options.BinaryMode == 0) return "--tag does not support --text mode";
  if (Several && Options.BinaryMode == 0)
    return "several --algorithm types write BSD-style lines, which do not support --text mode";
  return std::nullopt;
}

}  // namespace

TParsedCommandLine ParseCommandLine(const std::vector<std::string>& Args) {
  TParsedCommandLine Parsed;
  TOptions Options;
  TParser Parser;
  auto Fail = [&Parsed, &Parser](std::string Error) {
    Parsed.Error = std::move(Error);
    Parsed.Usage = !Parser.NoUsage;
    return Parsed;
  };

  bool OptionsEnded = false;
  for (size_t I = 0; I < Args.size(); ++I) {
    const std::string& Arg = Args[I];
    if (OptionsEnded || Arg.size() < 2 || Arg[0] != '-') {
      Options.Operands.push_back(Arg);
      continue;
    }
    if (Arg == "--") {
      OptionsEnded = true;
      continue;
    }
    if (Arg.starts_with("--")) {
      const size_t Equals = Arg.find('=');
      const std::string_view Name =
          std::string_view(Arg).substr(2, Equals == std::string::npos ? std::string::npos : Equals - 2);
      std::string Error;
      const TOptionRule* Rule = FindLong(Name, Error);
      if (!Rule) return Fail(Error);
      std::string Value;
      if (Equals != std::string::npos) {
        if (!Rule->TakesValue)
          return Fail("option '--" + std::string(Rule->Long) + "' doesn't allow an argument");
        Value = Arg.substr(Equals + 1);
      } else if (Rule->TakesValue) {
        if (I + 1 == Args.size())
          return Fail("option '--" + std::string(Rule->Long) + "' requires an argument");
        Value = Args[++I];
      }
      if (std::optional<std::string> Error2 = Parser.Apply(Rule->Id, Value, Options)) return Fail(*Error2);
      if (Options.Help || Options.Version) break;  // acted on at once, as getopt's caller does
      continue;
    }
    // A group of short options.
    for (size_t J = 1; J < Arg.size(); ++J) {
      const TOptionRule* Rule = nullptr;
      for (const TOptionRule& Candidate : Rules)
        if (Candidate.Short != 0 && Candidate.Short == Arg[J]) Rule = &Candidate;
      if (!Rule) return Fail(std::string("invalid option -- '") + Arg[J] + "'");
      std::string Value;
      if (Rule->TakesValue) {
        if (J + 1 < Arg.size())
          Value = Arg.substr(J + 1);
        else if (I + 1 < Args.size())
          Value = Args[++I];
        else
          return Fail(std::string("option requires an argument -- '") + Arg[J] + "'");
        J = Arg.size();
      }
      if (std::optional<std::string> Error = Parser.Apply(Rule->Id, Value, Options)) return Fail(*Error);
    }
  }
  // --help and --version are acted on where they stand, as getopt's caller
  // does; only the words before them have been read.
  if (Options.Help || Options.Version) {
    Parsed.Options = std::move(Options);
    return Parsed;
  }
  if (std::optional<std::string> Error = CheckCombinations(Options)) {
    // As cksum: the length with another type is reported without the hint.
    Parser.NoUsage = Options.LengthBits && !HasBlake2b(Options);
    return Fail(*Error);
  }
  if (Options.Check) Options.LengthBits.reset();
  Parsed.Options = std::move(Options);
  return Parsed;
}
