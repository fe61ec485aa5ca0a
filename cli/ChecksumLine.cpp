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
        // The form a terminal is shown, read back when pasted into a list.
        if (I + 2 >= Text.size() || !IsHexDigit(Text[I + 1]) || !IsHexDigit(Text[I + 2])) return std::nullopt;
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
// it is empty, holds an unknown escape or a NUL byte (no file name holds
// one: the system would see only the part before it, and the line would be
// reported for a file other than the one it names).
std::optional<std::string> TakeName(std::string_view Name, bool Escaped) {
  if (Name.empty()) return std::nullopt;
  std::optional<std::string> Plain = Escaped ? Unescape(Name) : std::string(Name);
  if (!Plain || Plain->empty() || Plain->find('\0') != std::string::npos) return std::nullopt;
  return Plain;
}

// "TAG (NAME) = HEX", "TAG(NAME)= HEX" or "TAG(NAME)=HEX". The tag holds
// letters, digits and '-', and at least one character that is no hex digit,
// so an untagged line is never read as a tagged one.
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

  // The digest is everything after the last '=', past one optional space.
  const size_t Equals = Rest.rfind('=');
  if (Equals == std::string_view::npos) return std::nullopt;
  std::string_view Hex = Rest.substr(Equals + 1);
  if (Hex.starts_with(' ')) Hex.remove_prefix(1);
  if (Hex.empty()) return std::nullopt;
  std::string_view Before = Rest.substr(0, Equals);
  if (Before.ends_with(") "))
    Before.remove_suffix(2);
  else if (Before.ends_with(")"))
    Before.remove_suffix(1);
  else
    return std::nullopt;

  TChecksumEntry Entry;
  for (const char C : Hex) {
    if (!IsHexDigit(C)) return std::nullopt;
    Entry.Digest += Lower(C);
  }
  std::optional<std::string> Name = TakeName(Before, Escaped);
  if (!Name) return std::nullopt;
  Entry.Tag = std::string(Line.substr(0, TagEnd));
  Entry.Name = std::move(*Name);
  return Entry;
}

// "HEX  NAME", "HEX *NAME", "HEX NAME", "HEX<tab>NAME".
std::optional<TChecksumEntry> ParseUntagged(std::string_view Line, bool Escaped) {
  size_t Length = 0;
  while (Length < Line.size() && IsHexDigit(Line[Length])) ++Length;
  if (Length == 0 || Length == Line.size() || !IsBlank(Line[Length])) return std::nullopt;
  std::string_view Name = Line.substr(Length + 1);
  if (!Name.empty() && (Name.front() == ' ' || Name.front() == '*'))
    Name.remove_prefix(1);  // the mode marker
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
