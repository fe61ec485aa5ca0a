// The checksum lines vorbinsum and the list maker write, as GNU coreutils'
// md5sum, sha1sum, sha256sum and sha512sum write them (ChecksumList.h reads
// them).
//
// Written: "DIGEST  NAME", "DIGEST *NAME" (binary mode marker), or with
// --tag "TYPE (NAME) = DIGEST". A name holding a backslash, a newline or a
// carriage return is written with \\, \n and \r, and its line then begins
// with a backslash. On a terminal, anything else a terminal would take as a
// control (ESC, DEL, a byte that is no character) is escaped too, as \xHH,
// so no line sends a control character raw to the screen. With -z the name
// is written as it is, and the line ends with a NUL byte instead. Pure
// functions; any thread.
#pragma once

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

// Name as a window shows it, whatever the locale: as it is when it is valid
// UTF-8 without control characters (C0, DEL, C1) or bidirectional controls
// (U+202E and its kind, which would show "r\u202Etxt.exe" as "rexe.txt");
// otherwise escaped as a terminal is shown it, the leading backslash
// included ("\\odd/new\\nline", "\\r\\xe2\\x80\\xaetxt.exe"), so a name is
// never cut at a line break nor shown in another order than its own.
std::string NameForDisplay(std::string_view Name);
