// vorbinsum as a drop-in for md5sum/sha1sum/sha256sum/sha512sum, one row per
// case: the command, the files it finds in an empty folder (its working
// folder), standard input, and the expected standard output, error output
// and exit status. A row named "coreutils: ..." expects what GNU coreutils
// documents; where it also names an oracle (md5sum, sha1sum), the real tool
// on this machine runs the same command in its own copy of the folder and
// must print the same bytes (its name in messages read as "vorbinsum"). A
// row named "beyond coreutils: ..." is vorbinsum's own documented behaviour.
// SHA-256 and SHA-512 rows run once the hash catalogue knows the type; their
// digests come from OpenSSL.
#include "OracleDigest.h"
#include "TempFolder.h"
#include "catalogue.h"
#include "child_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <map>
#include <optional>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The path of the program under test, taken from VORBINSUM_PATH, which must be defined when this
// file is compiled; rows run it by this path, while the oracle is run by its bare name.
const std::string Program = VORBINSUM_PATH;

// Expected digests, each computed once before the rows are built. The rows compare them byte for
// byte with what the programs print, so they must be in the same hex case as the printed digests.
const std::string Md5Abc = OracleDigest("MD5", "abc");
const std::string Sha1Abc = OracleDigest("SHA1", "abc");
const std::string Sha1Xyz = OracleDigest("SHA1", "xyz");
// The SHA-1 of no bytes: what a second "-" prints once the first has read all of standard input,
// and what /dev/null gives.
const std::string Sha1Empty = OracleDigest("SHA1", "");
const std::string Sha256Abc = OracleDigest("SHA256", "abc");
const std::string Sha512Abc = OracleDigest("SHA512", "abc");
// Forty zeros is the length of a SHA-1 hex digest, so a line carrying it reads as a well-formed
// SHA-1 line that never matches. Three of them plus eight more zeros make 128 digits, the length
// of a SHA-512 digest.
const std::string Zeros40(40, '0');
// A single ESC control byte, used in names to check that it reaches a pipe raw but is quoted in
// error messages.
const std::string Esc = "\033";

// One case of the table. Out, Err and Status are each checked only when set; "" expects empty
// output, while std::nullopt leaves that stream to the oracle comparison alone or to no check at
// all.
struct TRow {
  std::string Name;
  std::vector<std::string> Args;             // after the program name
  std::map<std::string, std::string> Files;  // name -> content, in the working folder
  std::string Input;                         // standard input
  std::optional<std::string> Out;            // unset: only the oracle's
  std::optional<std::string> Err;
  std::optional<int> Status;
  // The tool is looked up in /usr/bin to decide whether to skip, and run by its bare name so that
  // it is found through PATH.
  std::string Oracle;     // "md5sum", "sha1sum" or empty
  // A name passed to CodeTypeFromName; when it gives CodeTypeNone the whole row is skipped, oracle
  // included.
  std::string NeedsType;  // a catalogue type the row needs, or empty

  // Lets each row be written as a brace list in a fixed order: name, arguments, files, input,
  // output, errors, status, then the optional oracle and needed type.
  TRow(std::string RowName, std::vector<std::string> RowArgs, std::map<std::string, std::string> RowFiles,
       std::string RowInput, std::optional<std::string> RowOut, std::optional<std::string> RowErr,
       std::optional<int> RowStatus, std::string RowOracle = {}, std::string RowNeedsType = {})
      : Name(std::move(RowName)),
        Args(std::move(RowArgs)),
        Files(std::move(RowFiles)),
        Input(std::move(RowInput)),
        Out(std::move(RowOut)),
        Err(std::move(RowErr)),
        Status(RowStatus),
        Oracle(std::move(RowOracle)),
        NeedsType(std::move(RowNeedsType)) {}
};

// A row shows as its name in test output.
void PrintTo(const TRow& Row, std::ostream* Stream) { *Stream << Row.Name; }

// The rows. The oracle runs Args without "-a TYPE".
std::vector<TRow> Rows() {
  // One file "a" holding "abc", the folder most rows need.
  const std::map<std::string, std::string> Abc = {{"a", "abc"}};
  // Every entry of this list claims the digest of "abc": "a" matches, "x" holds "xyz" and fails,
  // and "missing" cannot be opened. Checking it yields one OK, one FAILED and one FAILED open or
  // read, with status 1.
  const std::map<std::string, std::string> Mix = {
      {"a", "abc"}, {"x", "xyz"}, {"list", Sha1Abc + "  a\n" + Sha1Abc + "  x\n" + Sha1Abc + "  missing\n"}};
  // The hint printed after every usage error. The oracle prints it with its own name, which
  // Replace rewrites before comparing.
  const std::string Try = "Try 'vorbinsum --help' for more information.\n";
  // Each brace entry builds a TRow through the constructor above; a row's position in this list
  // becomes its index in the test name.
  return {
      // Printing digests.
      {"coreutils: DIGEST, two spaces, NAME",
       {"-a", "sha1", "a"},
       Abc,
       "",
       Sha1Abc + "  a\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: md5sum line", {"-a", "md5", "a"}, Abc, "", Md5Abc + "  a\n", "", 0, "md5sum"},
      {"coreutils: -b marks the name with *",
       {"-a", "sha1", "-b", "a"},
       Abc,
       "",
       Sha1Abc + " *a\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: -t is the default text mode",
       {"-a", "sha1", "-t", "a"},
       Abc,
       "",
       Sha1Abc + "  a\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: the last of -b and -t wins",
       {"-a", "sha1", "-t", "-b", "a"},
       Abc,
       "",
       Sha1Abc + " *a\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: --tag writes BSD lines",
       {"-a", "sha1", "--tag", "a"},
       Abc,
       "",
       "SHA1 (a) = " + Sha1Abc + "\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: --tag of an md5sum",
       {"-a", "md5", "--tag", "a"},
       Abc,
       "",
       "MD5 (a) = " + Md5Abc + "\n",
       "",
       0,
       "md5sum"},
      {"coreutils: --tag refuses -t",
       {"-a", "sha1", "--tag", "-t", "a"},
       Abc,
       "",
       "",
       "vorbinsum: --tag does not support --text mode\n" + Try,
       1,
       "sha1sum"},
      {"coreutils: -z ends lines with NUL and does not escape",
       {"-a", "sha1", "-z", "a", "n\nl", "b\\s"},
       {{"a", "abc"}, {"n\nl", "xyz"}, {"b\\s", "abc"}},
       "",
       Sha1Abc + "  a" + std::string(1, '\0') + Sha1Xyz + "  n\nl" + std::string(1, '\0') + Sha1Abc +
           "  b\\s" + std::string(1, '\0'),
       "",
       0,
       "sha1sum"},
      {"coreutils: --tag -z",
       {"-a", "sha1", "--tag", "-z", "n\nl"},
       {{"n\nl", "abc"}},
       "",
       std::nullopt,
       "",
       0,
       "sha1sum"},
      {"coreutils: no FILE reads standard input",
       {"-a", "sha1"},
       {},
       "abc",
       Sha1Abc + "  -\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: - reads standard input, ./- is a file named -",
       {"-a", "sha1", "-", "./-"},
       {{"-", "xyz"}},
       "abc",
       Sha1Abc + "  -\n" + Sha1Xyz + "  ./-\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: a second - reads what is left, nothing",
       {"-a", "sha1", "-", "-"},
       {},
       "abc",
       Sha1Abc + "  -\n" + Sha1Empty + "  -\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: -- ends the options",
       {"-a", "sha1", "--", "-c"},
       {{"-c", "abc"}},
       "",
       Sha1Abc + "  -c\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: options after operands",
       {"a", "-a", "sha1", "--tag"},
       Abc,
       "",
       "SHA1 (a) = " + Sha1Abc + "\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: missing file and folder give status 1, the rest still printed",
       {"-a", "sha1", "missing", ".", "a"},
       Abc,
       "",
       Sha1Abc + "  a\n",
       "vorbinsum: missing: No such file or directory\nvorbinsum: .: Is a directory\n",
       1,
       "sha1sum"},
      {"coreutils: a file whose size lies is read to its end",
       {"-a", "sha1", "/proc/version"},
       {},
       "",
       std::nullopt,
       "",
       0,
       "sha1sum"},
      {"coreutils: a device named as a file is read to its end",
       {"-a", "sha1", "/dev/null", "a"},
       Abc,
       "",
       Sha1Empty + "  /dev/null\n" + Sha1Abc + "  a\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: a file that opens and then fails to read gets no digest",
       {"-a", "sha1", "/proc/self/mem", "a"},
       Abc,
       "",
       Sha1Abc + "  a\n",
       "vorbinsum: /proc/self/mem: Input/output error\n",
       1,
       "sha1sum"},
      {"coreutils: names with backslash, newline and CR are escaped",
       {"-a", "sha1", "b\\s", "n\nl", "c\rr"},
       {{"b\\s", "abc"}, {"n\nl", "abc"}, {"c\rr", "abc"}},
       "",
       "\\" + Sha1Abc + "  b\\\\s\n\\" + Sha1Abc + "  n\\nl\n\\" + Sha1Abc + "  c\\rr\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: --tag escapes too",
       {"-a", "sha1", "--tag", "b\\s"},
       {{"b\\s", "abc"}},
       "",
       "\\SHA1 (b\\\\s) = " + Sha1Abc + "\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: ESC in a name goes to a pipe as it is",
       {"-a", "sha1", "e" + Esc + "x"},
       {{"e" + Esc + "x", "abc"}},
       "",
       Sha1Abc + "  e" + Esc + "x\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: messages quote names",
       {"-a", "sha1", "sp ace", "e" + Esc + "x", "it's", "n\nl", "plain", "a$b", "~home"},
       {},
       "",
       "",
       "vorbinsum: 'sp ace': No such file or directory\n"
       "vorbinsum: 'e'$'\\033''x': No such file or directory\n"
       "vorbinsum: \"it's\": No such file or directory\n"
       "vorbinsum: 'n'$'\\n''l': No such file or directory\n"
       "vorbinsum: plain: No such file or directory\n"
       "vorbinsum: 'a$b': No such file or directory\n"
       "vorbinsum: '~home': No such file or directory\n",
       1,
       "sha1sum"},

      // Command line errors: status 1, getopt's messages.
      {"coreutils: unrecognized long option",
       {"-a", "sha1", "--bogus", "a"},
       Abc,
       "",
       "",
       "vorbinsum: unrecognized option '--bogus'\n" + Try,
       1,
       "sha1sum"},
      {"coreutils: invalid short option",
       {"-a", "sha1", "-q", "a"},
       Abc,
       "",
       "",
       "vorbinsum: invalid option -- 'q'\n" + Try,
       1,
       "sha1sum"},
      {"coreutils: a unique prefix names the option",
       {"-a", "sha1", "--stat", "a"},
       Abc,
       "",
       "",
       "vorbinsum: the --status option is meaningful only when verifying checksums\n" + Try,
       1,
       "sha1sum"},
      {"coreutils: an ambiguous prefix",
       {"-a", "sha1", "--st", "a"},
       Abc,
       "",
       "",
       "vorbinsum: option '--st' is ambiguous; possibilities: '--status' '--strict'\n" + Try,
       1,
       "sha1sum"},
      {"coreutils: an option that takes no argument",
       {"-a", "sha1", "--check=x"},
       Abc,
       "",
       "",
       "vorbinsum: option '--check' doesn't allow an argument\n" + Try,
       1,
       "sha1sum"},
      {"coreutils: --ignore-missing only when checking",
       {"-a", "sha1", "--ignore-missing", "a"},
       Abc,
       "",
       "",
       "vorbinsum: the --ignore-missing option is meaningful only when verifying checksums\n" + Try,
       1,
       "sha1sum"},
      {"coreutils: --quiet only when checking",
       {"-a", "sha1", "--quiet", "a"},
       Abc,
       "",
       "",
       "vorbinsum: the --quiet option is meaningful only when verifying checksums\n" + Try,
       1,
       "sha1sum"},
      {"coreutils: --strict only when checking",
       {"-a", "sha1", "--strict", "a"},
       Abc,
       "",
       "",
       "vorbinsum: the --strict option is meaningful only when verifying checksums\n" + Try,
       1,
       "sha1sum"},
      {"coreutils: -w only when checking",
       {"-a", "sha1", "-w", "a"},
       Abc,
       "",
       "",
       "vorbinsum: the --warn option is meaningful only when verifying checksums\n" + Try,
       1,
       "sha1sum"},
      {"coreutils: --tag is meaningless with -c",
       {"-a", "sha1", "--tag", "-c", "list"},
       Mix,
       "",
       "",
       "vorbinsum: the --tag option is meaningless when verifying checksums\n" + Try,
       1,
       "sha1sum"},
      {"coreutils: -b is meaningless with -c",
       {"-a", "sha1", "-b", "-c", "list"},
       Mix,
       "",
       "",
       "vorbinsum: the --binary and --text options are meaningless when verifying checksums\n" + Try,
       1,
       "sha1sum"},
      {"coreutils: -z is not supported with -c",
       {"-a", "sha1", "-z", "-c", "list"},
       Mix,
       "",
       "",
       "vorbinsum: the --zero option is not supported when verifying checksums\n" + Try,
       1,
       "sha1sum"},
      {"unknown type", {"-a", "sha3", "a"}, Abc, "", "", std::nullopt, 1},
      {"-j needs a number from 1",
       {"-j", "0", "a"},
       Abc,
       "",
       "",
       "vorbinsum: invalid number of jobs: '0' (1 to 256)\n" + Try,
       1},
      {"-j takes its number joined",
       {"-j2", "-a", "sha1", "a", "a"},
       Abc,
       "",
       Sha1Abc + "  a\n" + Sha1Abc + "  a\n",
       "",
       0},

      // Checking lists.
      {"coreutils: OK, FAILED and FAILED open or read",
       {"-a", "sha1", "-c", "list"},
       Mix,
       "",
       "a: OK\nx: FAILED\nmissing: FAILED open or read\n",
       "vorbinsum: missing: No such file or directory\n"
       "vorbinsum: WARNING: 1 listed file could not be read\n"
       "vorbinsum: WARNING: 1 computed checksum did NOT match\n",
       1,
       "sha1sum"},
      {"coreutils: blank lines and # comments are skipped",
       {"-a", "sha1", "-c", "list"},
       {{"a", "abc"}, {"list", "# made by hand\n\n" + Sha1Abc + "  a\n#" + Sha1Abc + "  a\n"}},
       "",
       "a: OK\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: a line of blanks, and # after a blank, are improper",
       {"-a", "sha1", "-c", "-w", "list"},
       {{"a", "abc"}, {"list", Sha1Abc + "  a\r\n\r\n#c\r\n  \n #c\n"}},
       "",
       "a: OK\n",
       "vorbinsum: list: 4: improperly formatted SHA1 checksum line\n"
       "vorbinsum: list: 5: improperly formatted SHA1 checksum line\n"
       "vorbinsum: WARNING: 2 lines are improperly formatted\n",
       0,
       "sha1sum"},
      {"coreutils: improper lines are counted",
       {"-a", "sha1", "-c", "list"},
       {{"a", "abc"}, {"list", "bogus\n" + Sha1Abc + "  a\n" + Md5Abc + "  a\n"}},
       "",
       "a: OK\n",
       "vorbinsum: WARNING: 2 lines are improperly formatted\n",
       0,
       "sha1sum"},
      {"coreutils: -w names each improper line",
       {"-a", "sha1", "-c", "-w", "list"},
       {{"a", "abc"}, {"list", "bogus\n" + Sha1Abc + "  a\n\nbad\n"}},
       "",
       "a: OK\n",
       "vorbinsum: list: 1: improperly formatted SHA1 checksum line\n"
       "vorbinsum: list: 4: improperly formatted SHA1 checksum line\n"
       "vorbinsum: WARNING: 2 lines are improperly formatted\n",
       0,
       "sha1sum"},
      {"coreutils: --strict fails on improper lines",
       {"-a", "sha1", "-c", "--strict", "list"},
       {{"a", "abc"}, {"list", "bogus\n" + Sha1Abc + "  a\n"}},
       "",
       "a: OK\n",
       "vorbinsum: WARNING: 1 line is improperly formatted\n",
       1,
       "sha1sum"},
      {"coreutils: --quiet leaves out OK",
       {"-a", "sha1", "-c", "--quiet", "list"},
       Mix,
       "",
       "x: FAILED\nmissing: FAILED open or read\n",
       "vorbinsum: missing: No such file or directory\n"
       "vorbinsum: WARNING: 1 listed file could not be read\n"
       "vorbinsum: WARNING: 1 computed checksum did NOT match\n",
       1,
       "sha1sum"},
      {"coreutils: --status prints only why a file could not be read",
       {"-a", "sha1", "-c", "--status", "list"},
       Mix,
       "",
       "",
       "vorbinsum: missing: No such file or directory\n",
       1,
       "sha1sum"},
      {"coreutils: --status with all well",
       {"-a", "sha1", "-c", "--status", "list"},
       {{"a", "abc"}, {"list", Sha1Abc + "  a\n"}},
       "",
       "",
       "",
       0,
       "sha1sum"},
      {"coreutils: the last of --status and -w wins",
       {"-a", "sha1", "-c", "--status", "-w", "list"},
       {{"a", "abc"}, {"list", "bogus\n" + Sha1Abc + "  a\n"}},
       "",
       "a: OK\n",
       "vorbinsum: list: 1: improperly formatted SHA1 checksum line\nvorbinsum: WARNING: 1 line is "
       "improperly formatted\n",
       0,
       "sha1sum"},
      {"coreutils: --ignore-missing",
       {"-a", "sha1", "-c", "--ignore-missing", "list"},
       Mix,
       "",
       "a: OK\nx: FAILED\n",
       "vorbinsum: WARNING: 1 computed checksum did NOT match\n",
       1,
       "sha1sum"},
      {"coreutils: --ignore-missing with nothing verified",
       {"-a", "sha1", "-c", "--ignore-missing", "list"},
       {{"list", Sha1Abc + "  missing\n"}},
       "",
       "",
       "vorbinsum: list: no file was verified\n",
       1,
       "sha1sum"},
      {"coreutils: --ignore-missing still reports an unreadable folder",
       {"-a", "sha1", "-c", "--ignore-missing", "list"},
       {{"list", Sha1Abc + "  .\n"}},
       "",
       std::nullopt,
       std::nullopt,
       1,
       "sha1sum"},
      {"coreutils: --ignore-missing, a mismatch alone verifies nothing",
       {"-a", "sha1", "-c", "--ignore-missing", "list"},
       {{"a", "abc"}, {"list", Sha1Abc + "  missing\n" + Zeros40 + "  a\n"}},
       "",
       "a: FAILED\n",
       "vorbinsum: WARNING: 1 computed checksum did NOT match\nvorbinsum: list: no file was verified\n",
       1,
       "sha1sum"},
      {"coreutils: --status keeps quiet about nothing verified",
       {"-a", "sha1", "-c", "--status", "--ignore-missing", "list"},
       {{"list", Sha1Abc + "  missing\n"}},
       "",
       "",
       "",
       1,
       "sha1sum"},
      {"coreutils: --status still says a list had no checksum line",
       {"-a", "sha1", "-c", "--status", "list"},
       {{"list", "bogus\n"}},
       "",
       "",
       "vorbinsum: list: no properly formatted checksum lines found\n",
       1,
       "sha1sum"},
      {"coreutils: a list with no checksum line",
       {"-a", "sha1", "-c", "list"},
       {{"list", "# nothing\nbogus\n"}},
       "",
       "",
       "vorbinsum: list: no properly formatted checksum lines found\n",
       1,
       "sha1sum"},
      {"coreutils: a list on standard input, no operand",
       {"-a", "sha1", "-c"},
       Abc,
       Sha1Abc + "  a\n",
       "a: OK\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: a list on standard input, -",
       {"-a", "sha1", "-c", "-"},
       Abc,
       "bogus\n",
       "",
       "vorbinsum: 'standard input': no properly formatted checksum lines found\n",
       1,
       "sha1sum"},
      {"coreutils: a list whose last line has no newline",
       {"-a", "sha1", "-c", "list"},
       {{"a", "abc"}, {"x", "xyz"}, {"list", Sha1Abc + "  a\n" + Sha1Abc + "  x"}},
       "",
       "a: OK\nx: FAILED\n",
       "vorbinsum: WARNING: 1 computed checksum did NOT match\n",
       1,
       "sha1sum"},
      {"coreutils: a list on standard input whose last line has no newline",
       {"-a", "sha1", "-c"},
       {{"a", "abc"}, {"x", "xyz"}},
       Sha1Abc + "  a\r\n" + Sha1Abc + "  x\r",
       "a: OK\nx: FAILED\n",
       "vorbinsum: WARNING: 1 computed checksum did NOT match\n",
       1,
       "sha1sum"},
      {"coreutils: a missing list",
       {"-a", "sha1", "-c", "nolist", "list"},
       {{"a", "abc"}, {"list", Sha1Abc + "  a\n"}},
       "",
       "a: OK\n",
       "vorbinsum: nolist: No such file or directory\n",
       1,
       "sha1sum"},
      {"coreutils: * or a blank before the name, CR LF lines, upper-case digits",
       {"-a", "sha1", "-c", "list"},
       {{"a", "abc"}, {"list", Sha1Abc + " *a\r\n" + Sha1Abc + "  a\r\n"}},
       "",
       "a: OK\na: OK\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: BSD-tag and OpenSSL lines",
       {"-a", "sha1", "-c", "list"},
       {{"a", "abc"},
        {"list", "SHA1 (a) = " + Sha1Abc + "\nSHA1(a)= " + Sha1Abc + "\nSHA1(a)=" + Sha1Abc + "\n"}},
       "",
       "a: OK\na: OK\na: OK\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: a tag of another type is improper with -a",
       {"-a", "md5", "-c", "list"},
       {{"a", "abc"}, {"list", "SHA1 (a) = " + Sha1Abc + "\nMD5 (a) = " + Md5Abc + "\n"}},
       "",
       "a: OK\n",
       "vorbinsum: WARNING: 1 line is improperly formatted\n",
       0,
       "md5sum"},
      {"coreutils: with -a a tag is read only as that type's program writes it",
       {"-a", "sha1", "-c", "-w", "list"},
       {{"a", "abc"},
        {"list", "sha1 (a) = " + Sha1Abc + "\nSHA1 (a) = " + Sha1Abc + "\nSha1(a)= " + Sha1Abc + "\n"}},
       "",
       "a: OK\n",
       "vorbinsum: list: 1: improperly formatted SHA1 checksum line\n"
       "vorbinsum: list: 3: improperly formatted SHA1 checksum line\n"
       "vorbinsum: WARNING: 2 lines are improperly formatted\n",
       0,
       "sha1sum"},
      {"coreutils: escaped names in a list",
       {"-a", "sha1", "-c", "list"},
       {{"b\\s", "abc"}, {"n\nl", "abc"}, {"list", "\\" + Sha1Abc + "  b\\\\s\n\\" + Sha1Abc + "  n\\nl\n"}},
       "",
       "b\\s: OK\n\\n\\nl: OK\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: ESC in a result line to a pipe",
       {"-a", "sha1", "-c", "list"},
       {{"e" + Esc + "x", "abc"}, {"list", Sha1Abc + "  e" + Esc + "x\n"}},
       "",
       "e" + Esc + "x: OK\n",
       "",
       0,
       "sha1sum"},
      {"coreutils: a line break in a missing name",
       {"-a", "sha1", "-c", "list"},
       {{"list", "\\" + Sha1Abc + "  n\\nl\n"}},
       "",
       "\\n\\nl: FAILED open or read\n",
       "vorbinsum: 'n'$'\\n''l': No such file or directory\nvorbinsum: WARNING: 1 listed file could not be "
       "read\n",
       1,
       "sha1sum"},
      {"coreutils: each list is summed up on its own",
       {"-a", "sha1", "-c", "list", "list2"},
       {{"a", "abc"}, {"list", Zeros40 + "  a\n"}, {"list2", Zeros40 + "  a\n" + Zeros40 + "  a\n"}},
       "",
       "a: FAILED\na: FAILED\na: FAILED\n",
       "vorbinsum: WARNING: 1 computed checksum did NOT match\nvorbinsum: WARNING: 2 computed checksums did "
       "NOT match\n",
       1,
       "sha1sum"},
      {"coreutils: an entry named - in a list read from standard input is improper",
       {"-a", "sha1", "-c", "-w"},
       {{"a", "abc"}, {"b", "abc"}},
       // (A comment longer than one read of the list: the lines after it
       // are still unread when the entry comes.)
       Sha1Abc + "  a\n" + Sha1Empty + "  -\n#" + std::string(20000, 'x') + "\n" + Sha1Xyz +
           "  b\nSHA1 (-) = " + Sha1Empty + "\n",
       "a: OK\nb: FAILED\n",
       "vorbinsum: 'standard input': 2: improperly formatted SHA1 checksum line\n"
       "vorbinsum: 'standard input': 5: improperly formatted SHA1 checksum line\n"
       "vorbinsum: WARNING: 2 lines are improperly formatted\n"
       "vorbinsum: WARNING: 1 computed checksum did NOT match\n",
       1,
       "sha1sum"},
      {"coreutils: any spaces and tabs around = of a BSD line, none after the digest",
       {"-a", "sha1", "-c", "-w", "list"},
       {{"a", "abc"},
        {"list",
         "SHA1 (a)  =  " + Sha1Abc + "\nSHA1 (a)\t=\t" + Sha1Abc + "\nSHA1 (a) = " + Sha1Abc + " \n"}},
       "",
       "a: OK\na: OK\n",
       "vorbinsum: list: 3: improperly formatted SHA1 checksum line\n"
       "vorbinsum: WARNING: 1 line is improperly formatted\n",
       0,
       "sha1sum"},
      {"coreutils: an empty name is a missing file, a NUL byte ends a name unless the line is escaped",
       {"-a", "sha1", "-c", "list"},
       {{"a", "abc"},
        {"list", "SHA1 () = " + Sha1Abc + "\n" + Sha1Abc + "  a" + std::string(1, '\0') + "b\n\\" + Sha1Abc +
                     "  a" + std::string(1, '\0') + "b\n"}},
       "",
       ": FAILED open or read\na: OK\n",
       "vorbinsum: '': No such file or directory\n"
       "vorbinsum: WARNING: 1 line is improperly formatted\n"
       "vorbinsum: WARNING: 1 listed file could not be read\n",
       1,
       "sha1sum"},
      {"coreutils: a marker with no name after it is the name",
       {"-a", "sha1", "-c", "list"},
       {{"*", "abc"}, {" ", "abc"}, {"list", Sha1Abc + " *\n" + Sha1Abc + "  \n"}},
       "",
       "*: OK\n : OK\n",
       "",
       0,
       "sha1sum"},
      {"vorbinsum: a carriage return in a result name is escaped",
       {"-a", "sha1", "-c", "list"},
       {{"c\rr", "abc"}, {"list", "\\" + Sha1Abc + "  c\\rr\n"}},
       "",
       "\\c\\rr: OK\n",
       "",
       0},

      // Beyond coreutils.
      {"beyond coreutils: a single space or a tab between digest and name",
       {"-c", "list"},
       {{"a", "abc"}, {"list", Sha1Abc + " a\n" + Sha1Abc + "\ta\n" + Sha1Abc + "\t*a\n"}},
       "",
       "a: OK\na: OK\na: OK\n",
       "",
       0},
      {"beyond coreutils: without -a the digest length gives the type",
       {"-c", "list"},
       {{"a", "abc"}, {"list", Md5Abc + "  a\n" + Sha1Abc + "  a\n"}},
       "",
       "a: OK\na: OK\n",
       "",
       0},
      {"beyond coreutils: without -a a tagged line names its type",
       {"-c", "list"},
       {{"a", "abc"},
        {"list", "MD5 (a) = " + Md5Abc + "\nSHA1(a)= " + Sha1Abc + "\nSHA1 (a) = " + Md5Abc + "\n"}},
       "",
       "a: OK\na: OK\n",
       "vorbinsum: WARNING: 1 line is improperly formatted\n",
       0},
      {"beyond coreutils: 8 hex digits need -a",
       {"-c", "-w", "list"},
       {{"a", "abc"}, {"list", "352441c2  a\n"}},
       "",
       "",
       "vorbinsum: list: 1: improperly formatted checksum line\n"
       "vorbinsum: list: no properly formatted checksum lines found\n",
       1},
      {"beyond coreutils: 8 hex digits with -a crc32",
       {"-a", "crc32", "-c", "list"},
       {{"a", "abc"}, {"list", "352441c2  a\n"}},
       "",
       "a: OK\n",
       "",
       0},

      // SHA-256 and SHA-512, once the catalogue has them.
      {"coreutils: sha256sum line", {"-a", "sha256", "a"}, Abc, "", Sha256Abc + "  a\n", "", 0, "", "SHA256"},
      {"coreutils: sha512sum --tag line",
       {"-a", "sha512", "--tag", "a"},
       Abc,
       "",
       "SHA512 (a) = " + Sha512Abc + "\n",
       "",
       0,
       "",
       "SHA512"},
      {"beyond coreutils: a SHA256SUMS list without -a",
       {"-c", "SHA256SUMS"},
       {{"a", "abc"},
        {"SHA256SUMS", Sha256Abc + "  a\nSHA256 (a) = " + Sha256Abc + "\nSHA2-256(a)= " + Sha256Abc + "\n"}},
       "",
       "a: OK\na: OK\na: OK\n",
       "",
       0,
       "",
       "SHA256"},
      {"beyond coreutils: a SHA512SUMS list without -a",
       {"-c", "SHA512SUMS"},
       {{"a", "abc"},
        {"SHA512SUMS", Sha512Abc + "  a\nSHA512 (a) = " + Sha512Abc + "\n" + Zeros40 + Zeros40 + Zeros40 +
                           "00000000  a\n"}},
       "",
       "a: OK\na: OK\na: FAILED\n",
       "vorbinsum: WARNING: 1 computed checksum did NOT match\n",
       1,
       "",
       "SHA512"},
  };
}

// Fixture for the table. Folders belongs to the fixture, so every folder made for a row lasts
// until that row's test ends.
class VorbinsumRows : public ::testing::TestWithParam<TRow> {
 protected:
  // A new folder holding Files.
  fs::path MakeFolder(const std::map<std::string, std::string>& Files) {
    // emplace_back on a std::list never moves existing elements, so this reference and the folder
    // made for the vorbinsum run stay valid when a second one is added for the oracle.
    const TTempFolder& Folder = Folders.emplace_back();
    // Names are written exactly as given, including those with newlines, backslashes, carriage
    // returns or ESC, since the rows are about how such names are printed.
    for (const auto& [Name, Data] : Files) Folder.MakeFile(Name, Data);
    // Only the path leaves here; the folder object itself stays in Folders.
    return Folder.Path();
  }

  // Runs Tool with Args in Folder.
  static TChildResult RunIn(const fs::path& Folder, const std::string& Tool,
                            const std::vector<std::string>& Args, const std::string& Input) {
    // In the sh -c script, $0 is the folder and "$@" is the tool followed by its arguments. "cd
    // --" keeps a folder path starting with '-' from being read as an option, && keeps the tool
    // from running if cd fails, and exec replaces the shell so that output and exit status are the
    // tool's own. With a bare name such as "sha1sum", exec searches PATH.
    std::vector<std::string> ShellArgs = {"-c", "cd -- \"$0\" && exec \"$@\"", Folder.string(), Tool};
    // The row's arguments follow Tool, becoming the rest of "$@", so no argument is ever reparsed
    // by the shell.
    ShellArgs.insert(ShellArgs.end(), Args.begin(), Args.end());
    // The result carries Out, Err, ExitStatus and TimedOut, the fields the test reads.
    return RunChild("/bin/sh", ShellArgs, Input);
  }

  // A std::list rather than a vector, so references handed out by MakeFolder are never invalidated
  // by a later emplace_back.
  std::list<TTempFolder> Folders;
};

// Replaces every occurrence of From in Text and returns the new text.
std::string Replace(std::string Text, const std::string& From, const std::string& To) {
  // The search resumes just past the inserted To, so text that the replacement itself brings in is
  // never matched again. For example, "sha1sum: x" with From "sha1sum: " and To "vorbinsum: "
  // becomes "vorbinsum: x", and the next search starts at offset 11.
  for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
    Text.replace(At, From.size(), To);
  return Text;
}

// Runs once for each row: first vorbinsum against the row's own expectations, then, if an oracle
// is named, against the oracle's output.
TEST_P(VorbinsumRows, Row) {
  const TRow& Row = GetParam();
  // Rows for types the catalogue lacks are skipped rather than failed, so the table can hold
  // SHA-256 and SHA-512 rows before those types exist.
  if (!Row.NeedsType.empty() && CodeTypeFromName(Row.NeedsType) == CodeTypeNone)
    GTEST_SKIP() << Row.NeedsType << " is not in the hash catalogue yet";

  // A fresh folder holding only Row.Files, so no row sees files left by another.
  const TChildResult Result = RunIn(MakeFolder(Row.Files), Program, Row.Args, Row.Input);
  // A timed-out run leaves partial output, so the test stops here instead of comparing it.
  ASSERT_FALSE(Result.TimedOut);
  // Out is left unset where the exact bytes are machine-specific, such as the digest of
  // /proc/version, and only the oracle can say what they should be.
  if (Row.Out) {
    EXPECT_EQ(Result.Out, *Row.Out);
  }
  if (Row.Err) {
    EXPECT_EQ(Result.Err, *Row.Err);
  }
  if (Row.Status) {
    EXPECT_EQ(Result.ExitStatus, *Row.Status);
  }

  // Rows without an oracle, vorbinsum's own behaviour, are complete once the checks above have
  // run.
  if (Row.Oracle.empty()) return;
  // When the oracle is absent, the row is skipped at this point, after the vorbinsum checks above
  // have already been made.
  if (::access(("/usr/bin/" + Row.Oracle).c_str(), X_OK) != 0)
    GTEST_SKIP() << Row.Oracle << " is not installed";
  // Found through PATH, so that its messages begin with its bare name.
  std::vector<std::string> OracleArgs;
  // Drops each "-a" together with the word after it, since the oracle is a single-type tool. For
  // example, {"-a", "sha1", "--tag", "a"} becomes {"--tag", "a"}. Only a separate "-a" is dropped;
  // a trailing "-a" simply ends the loop.
  for (size_t I = 0; I < Row.Args.size(); ++I) {
    if (Row.Args[I] == "-a")
      ++I;
    else
      OracleArgs.push_back(Row.Args[I]);
  }
  // The oracle gets its own folder built from the same files, so both programs start from
  // identical contents.
  const TChildResult Oracle = RunIn(MakeFolder(Row.Files), Row.Oracle, OracleArgs, Row.Input);
  // As with vorbinsum, a timed-out oracle gives nothing worth comparing.
  ASSERT_FALSE(Oracle.TimedOut);
  // Standard output must match byte for byte, even when Row.Out has already been checked.
  EXPECT_EQ(Result.Out, Oracle.Out) << "as " << Row.Oracle << " prints";
  // The oracle names itself in its messages, so its prefix and its help hint are rewritten first.
  // For example, "sha1sum: missing: No such file or directory" becomes "vorbinsum: missing: No
  // such file or directory", and "Try 'sha1sum --help'" becomes "Try 'vorbinsum --help'".
  EXPECT_EQ(Result.Err, Replace(Replace(Oracle.Err, Row.Oracle + ": ", "vorbinsum: "),
                                "'" + Row.Oracle + " --help'", "'vorbinsum --help'"))
      << "as " << Row.Oracle << " prints";
  // Exit status must match as well, so a status-only difference such as in a --status run is still
  // caught.
  EXPECT_EQ(Result.ExitStatus, Oracle.ExitStatus) << "as " << Row.Oracle << " exits";
}

// Turns a row into a test name that gtest accepts, built from letters, digits and underscores
// only.
std::string RowName(const ::testing::TestParamInfo<TRow>& Info) {
  // The index prefix keeps names unique even when two row names map to the same string. Row 1,
  // "coreutils: md5sum line", becomes "1_coreutils__md5sum_line".
  std::string Name = std::to_string(Info.index) + "_";
  // The cast to unsigned char is needed because std::isalnum is undefined for negative values
  // other than EOF; bytes of 0x80 and above, like any other punctuation, become '_'.
  for (const char C : Info.param.Name) Name += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
  return Name;
}

// Registers one test per row under the prefix Table, using RowName for the names, so a row appears
// as Table/VorbinsumRows.Row/1_coreutils__md5sum_line.
INSTANTIATE_TEST_SUITE_P(Table, VorbinsumRows, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
