// How vorbinsum shows a file or list name: in messages, quoted as GNU
// coreutils 9 quotes names (its "shell-escape" style: bare when nothing needs
// quoting, else 'single quotes', "double quotes" around a lone apostrophe, and
// $'\033' for what cannot be printed); and the characters of a name that a
// terminal would take as controls. Printable means printable in the current
// locale's character set (LC_CTYPE), so "é" stays as it is in a UTF-8 locale,
// less the bidirectional controls (U+202E and its kind), which would show a
// name in another order than its own.
// Any thread, once the locale is set.
#pragma once

#include <cwchar>
#include <string>
#include <string_view>

// One character of a name: a printable character whole, or one byte of
// anything else (a control character, a byte that is no character).
struct TNamePiece {
  std::string_view Bytes;
  bool Printable = false;
};

// The pieces of a name, one after another; together they are the name. Holds
// nothing per piece, so a name as long as a list line costs no more than
// itself.
class TNamePieces {
 public:
  explicit TNamePieces(std::string_view Name) : Name_(Name) {}
  // The next piece into Piece; false after the last.
  bool Next(TNamePiece& Piece);

 private:
  std::string_view Name_;
  size_t At_ = 0;
  size_t BytesLeft_ = 0;  // of a character that is given byte by byte
  std::mbstate_t State_{};
};

// True when Name holds anything but printable characters.
bool HasUnprintable(std::string_view Name);

// Name as a message shows it, e.g. "plain", "'a b'", "\"it's\"",
// "'a'$'\\033''b'". The empty name is "''".
std::string QuotedForMessage(std::string_view Name);
