// Checksum lines in the coreutils formats.
#include "ChecksumLine.h"

#include "NameQuoting.h"

namespace {

bool IsHexDigit(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return C - 'A' + 10;
}

char Lower(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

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

std::string Escape(std::string_view Name, TNameForm Form) {
  static const char Digits[] = "0123456789abcdef";
  std::string Out;
  Out.reserve(Name.size() + 4);
  for (const TNamePiece& Piece : SplitPrintable(Name)) {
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
      Out += Digits[Byte >> 4];
      Out += Digits[Byte & 15];
    } else
      Out += Piece.Bytes;
  }
  return Out;
}

std::optional<std::string> Unescape(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '\\') {
      Out += Text[I];
      continue;
    }
    if (++I == Text.size()) return std::nullopt;
    switch (Text[I]) {
      case '\\':
        Out += '\\';
        break;
      case 'n':
        Out += '\n';
        break;
      case 'r':
        Out += '\r';
        break;
      case 'x':
        // The form a terminal is shown, read back when pasted into a list
        // (never \x00: no name holds a NUL byte).
        if (I + 2 >= Text.size() || !IsHexDigit(Text[I + 1]) || !IsHexDigit(Text[I + 2]) ||
            (Text[I + 1] == '0' && Text[I + 2] == '0'))
          return std::nullopt;
        Out += static_cast<char>(HexValue(Text[I + 1]) * 16 + HexValue(Text[I + 2]));
        I += 2;
        break;
      default:
        return std::nullopt;
    }
  }
  return Out;
}

// The name part of a line, unescaped when the line was marked; nothing when
// it holds an unknown escape. As coreutils, a name ends at a NUL byte (the
// system sees only the part before it), but a NUL in a marked line is an
// unknown escape; and a name may be empty (no file has that name: it is
// reported as missing).
std::optional<std::string> TakeName(std::string_view Name, bool Escaped) {
  const size_t Nul = Name.find('\0');
  if (Escaped) {
    if (Nul != std::string_view::npos) return std::nullopt;
    return Unescape(Name);
  }
  return std::string(Name.substr(0, Nul));
}

// Leading spaces and tabs of Text.
size_t BlanksAt(std::string_view Text) {
  size_t Count = 0;
  while (Count < Text.size() && IsBlank(Text[Count])) ++Count;
  return Count;
}

// "TAG (NAME) = HEX", "TAG(NAME)= HEX" or "TAG(NAME)=HEX". The tag holds
// letters, digits and '-', and at least one character that is no hex digit,
// so an untagged line is never read as a tagged one. As coreutils reads it,
// the name ends at the line's last ')', and any spaces and tabs may stand on
// either side of the '='; the digest ends the line.
std::optional<TChecksumEntry> ParseTagged(std::string_view Line, bool Escaped) {
  size_t TagEnd = 0;
  bool NotHex = false;
  while (TagEnd < Line.size()) {
    const char C = Line[TagEnd];
    const bool Letter = (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
    if (!Letter && !(C >= '0' && C <= '9') && C != '-') break;
    NotHex = NotHex || !IsHexDigit(C);
    ++TagEnd;
  }
  if (TagEnd == 0 || !NotHex) return std::nullopt;
  std::string_view Rest = Line.substr(TagEnd);
  if (Rest.starts_with(" ("))
    Rest.remove_prefix(2);
  else if (Rest.starts_with("("))
    Rest.remove_prefix(1);
  else
    return std::nullopt;

  const size_t Close = Rest.rfind(')');
  if (Close == std::string_view::npos) return std::nullopt;
  std::string_view Hex = Rest.substr(Close + 1);
  Hex.remove_prefix(BlanksAt(Hex));
  if (!Hex.starts_with('=')) return std::nullopt;
  Hex.remove_prefix(1);
  Hex.remove_prefix(BlanksAt(Hex));
  if (Hex.empty()) return std::nullopt;

  TChecksumEntry Entry;
  for (const char C : Hex) {
    if (!IsHexDigit(C)) return std::nullopt;
    Entry.Digest += Lower(C);
  }
  std::optional<std::string> Name = TakeName(Rest.substr(0, Close), Escaped);
  if (!Name) return std::nullopt;
  Entry.Tag = std::string(Line.substr(0, TagEnd));
  Entry.Name = std::move(*Name);
  return Entry;
}

// "HEX  NAME", "HEX *NAME", "HEX NAME", "HEX<tab>NAME". As coreutils reads
// it, the character after the separator is a mode marker only when a name
// follows it ("HEX *" names the file "*").
std::optional<TChecksumEntry> ParseUntagged(std::string_view Line, bool Escaped) {
  size_t Length = 0;
  while (Length < Line.size() && IsHexDigit(Line[Length])) ++Length;
  if (Length == 0 || Length + 1 >= Line.size() || !IsBlank(Line[Length])) return std::nullopt;
  std::string_view Name = Line.substr(Length + 1);
  if (Name.size() > 1 && (Name.front() == ' ' || Name.front() == '*')) Name.remove_prefix(1);
  std::optional<std::string> Plain = TakeName(Name, Escaped);
  if (!Plain) return std::nullopt;
  TChecksumEntry Entry;
  Entry.Digest.reserve(Length);
  for (size_t I = 0; I < Length; ++I) Entry.Digest += Lower(Line[I]);
  Entry.Name = std::move(*Plain);
  return Entry;
}

}  // namespace

std::string FormatChecksumLine(std::string_view Digest, std::string_view Name) {
  return FormatDigestLine("", Digest, Name, TLineStyle{});
}

std::string FormatDigestLine(std::string_view TypeName, std::string_view Digest, std::string_view Name,
                             const TLineStyle& Style) {
  const bool Escaped = NeedsEscape(Name, Style.Form);
  const std::string Shown = Escaped ? Escape(Name, Style.Form) : std::string(Name);
  std::string Line;
  Line.reserve(Digest.size() + Shown.size() + TypeName.size() + 8);
  if (Escaped) Line += '\\';
  if (Style.Tag) {
    Line += TypeName;
    Line += " (";
    Line += Shown;
    Line += ") = ";
    Line += Digest;
  } else {
    Line += Digest;
    Line += Style.Binary ? " *" : "  ";
    Line += Shown;
  }
  return Line;
}

std::string EscapedNameForResult(std::string_view Name, bool Terminal) {
  // As coreutils' check mode: a line break in the name needs the escaped
  // form (a plain backslash cannot be misread in a result line).
  const bool LineBreak = Name.find_first_of("\n\r") != std::string_view::npos;
  if (!LineBreak && !(Terminal && HasUnprintable(Name))) return std::string(Name);
  return "\\" + Escape(Name, Terminal ? TNameForm::Terminal : TNameForm::Coreutils);
}

std::optional<TChecksumEntry> ParseChecksumLine(std::string_view Line) {
  if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
  while (!Line.empty() && IsBlank(Line.front())) Line.remove_prefix(1);
  const bool Escaped = !Line.empty() && Line.front() == '\\';
  if (Escaped) Line.remove_prefix(1);
  if (Line.empty()) return std::nullopt;
  if (std::optional<TChecksumEntry> Tagged = ParseTagged(Line, Escaped)) return Tagged;
  return ParseUntagged(Line, Escaped);
}

std::optional<TChecksumEntry> ParseChecksumLine(std::string_view Line, size_t DigestLength) {
  std::optional<TChecksumEntry> Entry = ParseChecksumLine(Line);
  if (!Entry || DigestLength == 0 || Entry->Digest.size() != DigestLength) return std::nullopt;
  return Entry;
}
