// The "DIGEST  NAME" lines of vorbinsum, written and read the way GNU
// coreutils' md5sum and sha1sum do: a name holding a backslash, a newline or
// a carriage return is written with \\, \n and \r, and its line then begins
// with a backslash. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The output line for Digest and Name, without the final newline.
std::string FormatChecksumLine(std::string_view Digest, std::string_view Name);

// Name as a check result line or a message shows it ("NAME: OK"): when it
// holds a newline or carriage return, escaped with the leading backslash (as
// coreutils' check mode); otherwise as it is, backslashes included.
std::string EscapedNameForResult(std::string_view Name);

struct TChecksumEntry {
  std::string Digest;  // hexadecimal, lower-cased
  std::string Name;    // unescaped
};

// Reads one line of a checksum list (without its newline; a trailing carriage
// return is ignored): optional blanks, an optional backslash that marks an
// escaped name, exactly DigestLength hexadecimal digits (either case), a
// blank, a blank or '*', then a name of at least one character. Nothing for
// any other line (an empty line, a comment, a digest of another length, an
// unknown escape, a name holding a NUL byte).
std::optional<TChecksumEntry> ParseChecksumLine(std::string_view Line, size_t DigestLength);
