// Checksum lines written in the coreutils formats.
#include "ChecksumOutput.h"

#include "NameQuoting.h"

namespace {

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
