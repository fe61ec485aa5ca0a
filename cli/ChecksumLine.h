// The checksum lines of vorbinsum, written and read the way GNU coreutils'
// md5sum, sha1sum, sha256sum and sha512sum do.
//
// Written: "DIGEST  NAME", "DIGEST *NAME" (binary mode marker), or with
// --tag "TYPE (NAME) = DIGEST". A name holding a backslash, a newline or a
// carriage return is written with \\, \n and \r, and its line then begins
// with a backslash. On a terminal, anything else a terminal would take as a
// control (ESC, DEL, a byte that is no character) is escaped too, as \xHH,
// so no line sends a control character raw to the screen. With -z the name
// is written as it is, and the line ends with a NUL byte instead.
//
// Read: the lines above (any case of hex digits, leading blanks, a CR before
// the newline), a single space or a tab between digest and name, "*" or a
// blank before the name, BSD tags "TYPE (NAME) = DIGEST" (any spaces and tabs
// around the "=") and OpenSSL's "TYPE(NAME)= DIGEST". Pure functions; any
// thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a name is written in an output line.
enum class TNameForm {
  AsIs,       // -z: the bytes of the name
  Coreutils,  // \\ \n \r escaped, the line marked with a leading backslash
  Terminal,   // the same, and every other unprintable byte as \xHH
};

// The output line for Digest and Name in the coreutils form, without the
// final newline.
std::string FormatChecksumLine(std::string_view Digest, std::string_view Name);

struct TLineStyle {
  TNameForm Form = TNameForm::Coreutils;
  bool Tag = false;     // "TYPE (NAME) = DIGEST"
  bool Binary = false;  // "*" before the name instead of a blank
};

// The output line for a digest of type TypeName ("SHA256") in Style, without
// its end (newline, or NUL with -z).
std::string FormatDigestLine(std::string_view TypeName, std::string_view Digest, std::string_view Name,
                             const TLineStyle& Style);

// Name as a check result line shows it ("NAME: OK"): when it holds a newline
// or carriage return, escaped with the leading backslash (as coreutils'
// check mode does for line breaks); otherwise as it is, backslashes
// included. With Terminal, also escaped when it holds anything unprintable.
std::string EscapedNameForResult(std::string_view Name, bool Terminal = false);

struct TChecksumEntry {
  std::string Tag;     // the type the line names (BSD or OpenSSL form), else empty
  std::string Digest;  // hexadecimal, lower-cased
  std::string Name;    // unescaped
};

// Reads one line of a checksum list (without its newline; a trailing carriage
// return is ignored). A tagged line gives its tag as written; an untagged
// line gives a digest of any length. As coreutils reads them, a name ends at
// a NUL byte (a NUL in a line marked as escaped makes it improper) and a
// tagged line's name may be empty ("TYPE () = DIGEST": no file has that
// name). Nothing for any other line (an empty line, a comment, nothing after
// the digest, an unknown escape).
std::optional<TChecksumEntry> ParseChecksumLine(std::string_view Line);

// The same, for a line whose digest has exactly DigestLength characters.
std::optional<TChecksumEntry> ParseChecksumLine(std::string_view Line, size_t DigestLength);
