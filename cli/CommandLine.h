// The command line of vorbinsum, read the way GNU getopt_long reads
// coreutils' command lines: options and operands in any order, "--" ends the
// options, short options may be grouped (-cw) and take their argument joined
// or as the next word (-amd5, -a md5), long options may be shortened to any
// unique prefix and take "=VALUE" or the next word. The messages are
// getopt's. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DigestTypes.h"

// The last of --quiet, --status and --warn given wins, as in coreutils.
enum class TCheckReport { Normal, Quiet, Status, Warn };

struct TOptions {
  // -a, each type once, in the order first given (-a md5 -a md5 is one
  // type). None: SHA1 to print, from each line to check. Two or more: each
  // file is read once and gets a BSD-style line of each type, as --tag writes
  // it; not when checking.
  std::vector<TDigestType> Types;
  bool Check = false;   // -c
  bool Tag = false;     // --tag
  bool Zero = false;    // -z
  int BinaryMode = -1;  // -1 not given, 0 -t, 1 -b (the last wins)
  bool IgnoreMissing = false;
  bool Strict = false;
  TCheckReport Report = TCheckReport::Normal;
  std::string ReportOption;  // "--quiet", "--status" or "--warn" as given last
  unsigned Jobs = 1;         // -j
  // -l BITS with -a blake2b (among other types too: then for BLAKE2b's lines
  // alone): 8..512 in steps of 8; none when not given or 0 (b2sum's default,
  // 512), and when checking (b2sum -c takes the length from each line).
  std::optional<unsigned> LengthBits;
  bool Help = false;
  bool Version = false;
  std::vector<std::string> Operands;
};

struct TParsedCommandLine {
  std::optional<TOptions> Options;  // nothing when the command line is wrong
  std::string Error;                // then the message (without the program name); two
                                    // messages are separated by a newline
  bool Usage = true;                // whether "Try 'vorbinsum --help'" follows it
};

// Reads Args (the program name left out) and checks the options against one
// another ("the --tag option is meaningless when verifying checksums", ...).
TParsedCommandLine ParseCommandLine(const std::vector<std::string>& Args);
