// Quoting names for messages the way coreutils 9 does, and finding the
// characters a terminal must not receive raw.
#include "NameQuoting.h"

#include <cwchar>
#include <cwctype>

namespace {

// Characters a shell would read as something else: their presence makes the
// name quoted (the same set coreutils quotes for).
bool IsShellSpecial(char C) {
  switch (C) {
    case ' ':
    case '!':
    case '"':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case '^':
    case '`':
    case '|':
      return true;
    default:
      return false;
  }
}

void AppendEscapedByte(std::string& Out, unsigned char Byte) {
  switch (Byte) {
    case '\a':
      Out += "\\a";
      return;
    case '\b':
      Out += "\\b";
      return;
    case '\t':
      Out += "\\t";
      return;
    case '\n':
      Out += "\\n";
      return;
    case '\v':
      Out += "\\v";
      return;
    case '\f':
      Out += "\\f";
      return;
    case '\r':
      Out += "\\r";
      return;
    default:
      Out += '\\';
      Out += static_cast<char>('0' + ((Byte >> 6) & 7));
      Out += static_cast<char>('0' + ((Byte >> 3) & 7));
      Out += static_cast<char>('0' + (Byte & 7));
  }
}

}  // namespace

namespace {

// The characters that reorder the text around them: the locale calls them
// printable, but "r\u202Etxt.exe" shows as "rexe.txt", so a name holding one
// is shown escaped, as a control character is.
bool IsBidiControl(wchar_t C) {
  return C == 0x061C || C == 0x200E || C == 0x200F || (C >= 0x202A && C <= 0x202E) ||
         (C >= 0x2066 && C <= 0x2069);
}

}  // namespace

bool TNamePieces::Next(TNamePiece& Piece) {
  if (BytesLeft_ > 0) {
    --BytesLeft_;
    Piece = {Name_.substr(At_++, 1), false};
    return true;
  }
  if (At_ >= Name_.size()) return false;
  const auto First = static_cast<unsigned char>(Name_[At_]);
  if (First >= 0x20 && First < 0x7f && std::mbsinit(&State_)) {  // printable ASCII, the usual case
    Piece = {Name_.substr(At_++, 1), true};
    return true;
  }
  wchar_t Wide = 0;
  const size_t Length = std::mbrtowc(&Wide, Name_.data() + At_, Name_.size() - At_, &State_);
  if (Length == 0 || Length > Name_.size() - At_) {
    // A NUL, an invalid or an incomplete sequence: one byte on its own, and
    // the decoder starts afresh after it.
    State_ = std::mbstate_t{};
    Piece = {Name_.substr(At_++, 1), false};
    return true;
  }
  if (std::iswprint(static_cast<wint_t>(Wide)) && !IsBidiControl(Wide)) {
    Piece = {Name_.substr(At_, Length), true};
    At_ += Length;
    return true;
  }
  BytesLeft_ = Length - 1;
  Piece = {Name_.substr(At_++, 1), false};
  return true;
}

bool HasUnprintable(std::string_view Name) {
  TNamePieces Pieces(Name);
  TNamePiece Piece;
  while (Pieces.Next(Piece))
    if (!Piece.Printable) return true;
  return false;
}

std::string QuotedForMessage(std::string_view Name) {
  if (Name.empty()) return "''";
  bool Unprintable = false;
  bool Special = Name.front() == '~' || Name.front() == '#';
  TNamePieces Scan(Name);
  TNamePiece Piece;
  while (Scan.Next(Piece)) {
    if (!Piece.Printable)
      Unprintable = true;
    else if (Piece.Bytes.size() == 1 && IsShellSpecial(Piece.Bytes.front()))
      Special = true;
  }
  if (!Unprintable && !Special) return std::string(Name);

  const bool HasApostrophe = Name.find('\'') != std::string_view::npos;
  if (!Unprintable && !HasApostrophe) return "'" + std::string(Name) + "'";
  // An apostrophe reads most easily inside double quotes, when nothing in
  // the name is special there.
  if (!Unprintable && Name.find_first_of("\"$`\\!") == std::string_view::npos)
    return "\"" + std::string(Name) + "\"";

  // Single quotes, an apostrophe as '\'', and runs of what cannot be printed
  // as $'...' between the quoted parts.
  std::string Out = "'";
  bool InEscapes = false;
  TNamePieces Pieces(Name);
  while (Pieces.Next(Piece)) {
    if (Piece.Printable) {
      if (InEscapes) {
        Out += "''";  // ends $'...', opens a quoted part
        InEscapes = false;
      }
      if (Piece.Bytes == "'")
        Out += "'\\''";
      else
        Out += Piece.Bytes;
    } else {
      if (!InEscapes) {
        Out += "'$'";
        InEscapes = true;
      }
      AppendEscapedByte(Out, static_cast<unsigned char>(Piece.Bytes.front()));
    }
  }
  Out += '\'';
  return Out;
}
