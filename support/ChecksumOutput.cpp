// Checksum lines written in the coreutils formats.
#include "ChecksumOutput.h"

#include "NameQuoting.h"

namespace {

// Coreutils form needs escaping only for a backslash, newline or carriage return; Terminal form
// also needs it whenever HasUnprintable finds anything in the name.
bool NeedsEscape(std::string_view Name, TNameForm Form) {
  switch (Form) {
    case TNameForm::AsIs:
      return false;
    case TNameForm::Coreutils:
      return Name.find_first_of("\\\n\r") != std::string_view::npos;
    case TNameForm::Terminal:
      return Name.find_first_of("\\\n\r") != std::string_view::npos || HasUnprintable(Name);
  }
  return false;
}

// Walks the name piece by piece and decides by each piece's first byte; backslash, newline and
// carriage return get two-character escapes in both escaping forms.
std::string Escape(std::string_view Name, TNameForm Form) {
  static const char Digits[] = "0123456789abcdef";
  std::string Out;
  Out.reserve(Name.size() + 4);
  TNamePieces Pieces(Name);
  TNamePiece Piece;
  while (Pieces.Next(Piece)) {
    const char C = Piece.Bytes.front();
    if (C == '\\')
      Out += "\\\\";
    else if (C == '\n')
      Out += "\\n";
    else if (C == '\r')
      Out += "\\r";
    else if (!Piece.Printable && Form == TNameForm::Terminal) {
      const auto Byte = static_cast<unsigned char>(C);
      Out += "\\x";
      // The byte's high and low nibble pick lowercase hex digits: 0xE2 gives Digits[14] and
      // Digits[2], so "\xe2".
      Out += Digits[Byte >> 4];
      Out += Digits[Byte & 15];
    } else
      Out += Piece.Bytes;
  }
  return Out;
}

}  // namespace

std::string FormatChecksumLine(std::string_view Digest, std::string_view Name) {
  // Default style: Coreutils escaping, untagged, text mode, so "DIGEST  NAME".
  return FormatDigestLine("", Digest, Name, TLineStyle{});
}

std::string FormatDigestLine(std::string_view TypeName, std::string_view Digest, std::string_view Name,
                             const TLineStyle& Style) {
  // Escaping happens only when needed, so the leading backslash marks exactly those lines whose
  // name was rewritten.
  const bool Escaped = NeedsEscape(Name, Style.Form);
  const std::string Shown = Escaped ? Escape(Name, Style.Form) : std::string(Name);
  std::string Line;
  Line.reserve(Digest.size() + Shown.size() + TypeName.size() + 8);
  // The marker precedes the whole line, before the tag or the digest.
  if (Escaped) Line += '\\';
  if (Style.Tag) {
    Line += TypeName;
    Line += " (";
    Line += Shown;
    Line += ") = ";
    Line += Digest;
  } else {
    Line += Digest;
    // Two blanks in text mode, " *" in binary mode.
    Line += Style.Binary ? " *" : "  ";
    Line += Shown;
  }
  return Line;
}

std::string EscapedNameForResult(std::string_view Name, bool Terminal) {
  // As coreutils' check mode: a line break in the name needs the escaped
  // form (a plain backslash cannot be misread in a result line).
  const bool LineBreak = Name.find_first_of("\n\r") != std::string_view::npos;
  // Without a line break, or an unprintable byte on a terminal, the name is returned untouched, so
  // its backslashes stay single.
  if (!LineBreak && !(Terminal && HasUnprintable(Name))) return std::string(Name);
  return "\\" + Escape(Name, Terminal ? TNameForm::Terminal : TNameForm::Coreutils);
}

namespace {

// The length of the UTF-8 sequence at Text[At] and its code point, or 0 for
// a byte that starts none (an invalid or cut sequence, an overlong form, a
// surrogate).
size_t Utf8Sequence(std::string_view Text, size_t At, char32_t& Code) {
  const auto Byte = [&Text](size_t I) { return static_cast<unsigned char>(Text[I]); };
  const unsigned char Lead = Byte(At);
  size_t Length = 0;
  char32_t Min = 0;
  if (Lead < 0x80) {
    Code = Lead;
    return 1;
  }
  // Lead bits choose the length and the smallest code point that length may encode: E2 80 AE is 3
  // bytes, building 2, then 0x80, then 0x202E, which is at least 0x800 and is kept.
  if ((Lead & 0xE0) == 0xC0) {
    Length = 2;
    Code = Lead & 0x1Fu;
    Min = 0x80;
  } else if ((Lead & 0xF0) == 0xE0) {
    Length = 3;
    Code = Lead & 0x0Fu;
    Min = 0x800;
  } else if ((Lead & 0xF8) == 0xF0) {
    Length = 4;
    Code = Lead & 0x07u;
    Min = 0x10000;
  } else {
    return 0;
  }
  // Checked before any continuation byte is read, so a sequence cut off at the end returns 0.
  if (At + Length > Text.size()) return 0;
  for (size_t I = 1; I < Length; ++I) {
    if ((Byte(At + I) & 0xC0) != 0x80) return 0;
    Code = (Code << 6) | (Byte(At + I) & 0x3Fu);
  }
  if (Code < Min || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return 0;
  return Length;
}

bool HiddenInAWindow(char32_t Code) {
  // C0 controls, DEL, C1 controls, and the bidirectional marks, embeddings, overrides and
  // isolates.
  return Code < 0x20 || (Code >= 0x7F && Code <= 0x9F) || Code == 0x061C || Code == 0x200E ||
         Code == 0x200F || (Code >= 0x202A && Code <= 0x202E) || (Code >= 0x2066 && Code <= 0x2069);
}

}  // namespace

std::string NameForDisplay(std::string_view Name) {
  static const char Digits[] = "0123456789abcdef";
  std::string Out;
  bool Escaped = false;
  // Out is built escaped from the start but is used only if some character had to be escaped.
  for (size_t At = 0; At < Name.size();) {
    char32_t Code = 0;
    const size_t Length = Utf8Sequence(Name, At, Code);
    if (Length != 0 && !HiddenInAWindow(Code)) {
      if (Code == '\\')
        Out += "\\\\";
      else
        Out.append(Name.substr(At, Length));
      At += Length;
      continue;
    }
    Escaped = true;
    // An invalid byte is escaped alone and decoding resumes at the next byte; a valid hidden
    // character has all its bytes escaped.
    const size_t Bytes = Length == 0 ? 1 : Length;
    for (size_t I = 0; I < Bytes; ++I) {
      const auto Byte = static_cast<unsigned char>(Name[At + I]);
      if (Byte == '\n')
        Out += "\\n";
      else if (Byte == '\r')
        Out += "\\r";
      else {
        Out += "\\x";
        Out += Digits[Byte >> 4];
        Out += Digits[Byte & 15];
      }
    }
    At += Bytes;
  }
  // Backslashes stay single unless the name is shown escaped.
  if (!Escaped) return std::string(Name);
  return "\\" + Out;
}
