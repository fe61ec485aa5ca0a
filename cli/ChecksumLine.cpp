// Checksum lines in the coreutils format.
#include "ChecksumLine.h"

#include "AsciiCase.h"

namespace {

bool NeedsEscape(std::string_view Name)
{
  return Name.find_first_of("\\\n\r") != std::string_view::npos;
}

std::string Escape(std::string_view Name)
{
  std::string Out;
  Out.reserve(Name.size() + 4);
  for (const char C : Name)
  {
    switch (C)
    {
      case '\\': Out += "\\\\"; break;
      case '\n': Out += "\\n"; break;
      case '\r': Out += "\\r"; break;
      default: Out += C;
    }
  }
  return Out;
}

std::optional<std::string> Unescape(std::string_view Text)
{
  std::string Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I)
  {
    if (Text[I] != '\\')
    {
      Out += Text[I];
      continue;
    }
    if (++I == Text.size())
      return std::nullopt;
    switch (Text[I])
    {
      case '\\': Out += '\\'; break;
      case 'n': Out += '\n'; break;
      case 'r': Out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return Out;
}

bool IsHexDigit(char C)
{
  return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
}

}  // namespace

std::string FormatChecksumLine(std::string_view Digest, std::string_view Name)
{
  const bool Escaped = NeedsEscape(Name);
  std::string Line;
  if (Escaped)
    Line += '\\';
  Line += Digest;
  Line += "  ";
  Line += Escaped ? Escape(Name) : std::string(Name);
  return Line;
}

std::string EscapedNameForResult(std::string_view Name)
{
  // As coreutils' check mode: only a line break in the name needs the escaped
  // form here (a plain backslash cannot be misread in a result line).
  if (Name.find_first_of("\n\r") == std::string_view::npos)
    return std::string(Name);
  std::string Shown(1, '\\');
  Shown += Escape(Name);
  return Shown;
}

std::optional<TChecksumEntry> ParseChecksumLine(std::string_view Line, size_t DigestLength)
{
  if (!Line.empty() && Line.back() == '\r')
    Line.remove_suffix(1);
  while (!Line.empty() && (Line.front() == ' ' || Line.front() == '\t'))
    Line.remove_prefix(1);
  const bool Escaped = !Line.empty() && Line.front() == '\\';
  if (Escaped)
    Line.remove_prefix(1);

  if (DigestLength == 0 || Line.size() < DigestLength + 3)
    return std::nullopt;
  TChecksumEntry Entry;
  for (size_t I = 0; I < DigestLength; ++I)
  {
    if (!IsHexDigit(Line[I]))
      return std::nullopt;
    Entry.Digest += AsciiLower(Line[I]);
  }
  if (Line[DigestLength] != ' ' || (Line[DigestLength + 1] != ' ' && Line[DigestLength + 1] != '*'))
    return std::nullopt;
  const std::string_view Name = Line.substr(DigestLength + 2);
  if (Escaped)
  {
    std::optional<std::string> Plain = Unescape(Name);
    if (!Plain)
      return std::nullopt;
    Entry.Name = std::move(*Plain);
  }
  else
  {
    Entry.Name = std::string(Name);
  }
  // No file name holds a NUL byte: the system would see only the part before
  // it, and the line would be reported for a file other than the one it names.
  if (Entry.Name.find('\0') != std::string::npos)
    return std::nullopt;
  return Entry;
}
