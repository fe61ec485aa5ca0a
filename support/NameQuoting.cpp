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

std::vector<TNamePiece> SplitPrintable(std::string_view Name) {
  std::vector<TNamePiece> Pieces;
  std::mbstate_t State{};
  size_t I = 0;
  while (I < Name.size()) {
    wchar_t Wide = 0;
    const size_t Length = std::mbrtowc(&Wide, Name.data() + I, Name.size() - I, &State);
    if (Length == 0 || Length > Name.size() - I) {
      // A NUL, an invalid or an incomplete sequence: one byte on its own,
      // and the decoder starts afresh after it.
      Pieces.push_back({Name.substr(I, 1), false});
      State = std::mbstate_t{};
      ++I;
      continue;
    }
    if (std::iswprint(static_cast<wint_t>(Wide)) && !IsBidiControl(Wide))
      Pieces.push_back({Name.substr(I, Length), true});
    else
      for (size_t B = 0; B < Length; ++B) Pieces.push_back({Name.substr(I + B, 1), false});
    I += Length;
  }
  return Pieces;
}

bool HasUnprintable(std::string_view Name) {
  for (const TNamePiece& Piece : SplitPrintable(Name))
    if (!Piece.Printable) return true;
  return false;
}

std::string QuotedForMessage(std::string_view Name) {
  if (Name.empty()) return "''";
  const std::vector<TNamePiece> Pieces = SplitPrintable(Name);
  bool Unprintable = false;
  bool Special = Name.front() == '~' || Name.front() == '#';
  for (const TNamePiece& Piece : Pieces) {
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
  for (const TNamePiece& Piece : Pieces) {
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
