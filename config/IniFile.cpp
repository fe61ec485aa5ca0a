// Reading and writing the INI text; the rules are in IniFile.h.
#include "IniFile.h"

#include "AsciiCase.h"
#include "myConfig.h"

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

// Returns a view into Text, not a copy, with leading and trailing spaces and tabs removed; CR and
// other whitespace stay, and an all-blank text gives an empty view, e.g. " a b\t" gives "a b".
std::string_view Trim(std::string_view Text) {
  std::size_t First = 0;
  std::size_t Last = Text.size();
  while (First < Last && IsBlank(Text[First])) ++First;
  while (Last > First && IsBlank(Text[Last - 1])) --Last;
  return Text.substr(First, Last - First);
}

}  // namespace

TIniFile TIniFile::Parse(std::string_view Text) {
  TIniFile Ini;
  constexpr std::string_view Bom = "\xEF\xBB\xBF";
  if (Text.substr(0, Bom.size()) == Bom) Text.remove_prefix(Bom.size());

  TSection* Current = nullptr;
  std::size_t Pos = 0;
  while (Pos < Text.size()) {
    std::size_t End = Pos;
    const char* Bytes = Text.data();
    while (End < Text.size() && Bytes[End] != '\r' && Bytes[End] != '\n') ++End;
    const std::string_view Line = Trim(Text.substr(Pos, End - Pos));
    Pos = End;
    if (Pos < Text.size()) {
      // CR LF is one line end; CR or LF alone is one too.
      if (Text[Pos] == '\r' && Pos + 1 < Text.size() && Text[Pos + 1] == '\n') ++Pos;
      // Steps past the single CR or LF. For "a\r\nb", End is 1, the CR LF check moves Pos to 2 and
      // this moves it to 3, but "a\n\rb" counts as two line ends with an empty line between them.
      ++Pos;
    }

    if (Line.empty() || Line.front() == ';') continue;
    // Both brackets must be on the trimmed line, so "[" alone is an ordinary line and "[]" opens a
    // section with an empty name.
    if (Line.size() >= 2 && Line.front() == '[' && Line.back() == ']') {
      TSection Section;
      Section.Name = std::string(Trim(Line.substr(1, Line.size() - 2)));
      // emplace keeps the index of the first section of a name.
      Ini.SectionIndex.emplace(AsciiLowerText(Section.Name), Ini.Sections.size());
      Ini.Sections.push_back(std::move(Section));
      // Current is re-pointed after each push_back, since growing Sections may move the earlier
      // sections.
      Current = &Ini.Sections.back();
      continue;
    }
    // Lines ahead of the first section are dropped here, so Serialize never writes them back.
    if (Current == nullptr) continue;

    TLine Entry;
    // Only the first "=" splits, so "a = b=c" gives key "a" and value "b=c".
    const std::size_t Equals = Line.find('=');
    if (Equals == std::string_view::npos) {
      // A line without "=" is kept whole in Key with IsKeyLine false, so FindKey never matches it
      // and Serialize writes it back alone.
      Entry.Key = std::string(Line);
    } else {
      Entry.Key = std::string(Trim(Line.substr(0, Equals)));
      Entry.Value = std::string(Trim(Line.substr(Equals + 1)));
      Entry.IsKeyLine = true;
    }
    Current->Lines.push_back(std::move(Entry));
  }
  return Ini;
}

std::string TIniFile::Serialize() const {
  std::size_t Size = 0;
  for (const TSection& Section : Sections) {
    // The estimate counts "[", "]", the header's CR LF and the blank line's CR LF, 6 bytes; each
    // line adds "=" and CR LF, 3 bytes, even when it has no "=".
    Size += Section.Name.size() + 6;
    for (const TLine& Line : Section.Lines) Size += Line.Key.size() + Line.Value.size() + 3;
  }
  std::string Text;
  Text.reserve(Size);
  for (const TSection& Section : Sections) {
    Text += '[';
    Text += Section.Name;
    Text += "]\r\n";
    for (const TLine& Line : Section.Lines) {
      Text += Line.Key;
      if (Line.IsKeyLine) {
        Text += '=';
        Text += Line.Value;
      }
      Text += "\r\n";
    }
    Text += "\r\n";
  }
  return Text;
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view Name) const {
  const auto Found = SectionIndex.find(AsciiLowerText(std::string(Name)));
  return Found == SectionIndex.end() ? nullptr : &Sections[Found->second];
}

TIniFile::TSection* TIniFile::FindSection(std::string_view Name) {
  const auto Found = SectionIndex.find(AsciiLowerText(std::string(Name)));
  return Found == SectionIndex.end() ? nullptr : &Sections[Found->second];
}

std::size_t TIniFile::FindKey(const TSection& Section, std::string_view Key) {
  std::size_t Index = 0;
  for (const TLine& Line : Section.Lines) {
    // Only key lines count, compared case-blind, so the first matching key line wins and a plain
    // line spelled like the key is passed over.
    if (Line.IsKeyLine && SameTextNoCase(Line.Key, Key)) break;
    ++Index;
  }
  return Index;
}

const std::string* TIniFile::FindValue(std::string_view Section, std::string_view Key) const {
  const TSection* Found = FindSection(Section);
  if (Found == nullptr) return nullptr;
  const std::size_t Index = FindKey(*Found, Key);
  return Index == Found->Lines.size() ? nullptr : &Found->Lines[Index].Value;
}

void TIniFile::SetValue(std::string_view Section, std::string_view Key, std::string_view Value) {
  TSection* Found = FindSection(Section);
  if (Found == nullptr) {
    SectionIndex.emplace(AsciiLowerText(std::string(Section)), Sections.size());
    Sections.push_back(TSection{std::string(Section), {}});
    Found = &Sections.back();
  }
  const std::size_t Index = FindKey(*Found, Key);
  // A missing key appends an empty line; Index already equals the old size, so it then names that
  // new line.
  if (Index == Found->Lines.size()) Found->Lines.push_back(TLine{});
  TLine& Line = Found->Lines[Index];
  Line.Key = std::string(Key);
  Line.Value = std::string(Value);
  Line.IsKeyLine = true;
}
