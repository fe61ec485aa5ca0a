// The program's own INI text: reading it into sections and lines, finding and
// setting keys, and writing it back. No file access here (see ConfigHost.h).
//
// Reader rules:
//  - Lines end at CR LF, LF or CR alone; a UTF-8 byte-order mark at the very
//    start is skipped. The last line needs no line end.
//  - Each line is trimmed of blanks (spaces and tabs). Empty lines and lines
//    beginning with ";" are skipped, and so are lines ahead of the first
//    section.
//  - "[" name "]" opens a section; the name is trimmed.
//  - In a section, a line with "=" is a key line: key before the first "=",
//    value after it, both trimmed ("=x" is a key line with an empty key).
//    Any other line stays in its section as it is and has no value.
//  - Section names and keys compare with ASCII letters case-blind.
//  - When a name repeats, the FIRST one wins: the first section of a name is
//    the one looked up and written to, and within it the first line of a key.
//    Later repeats are never read but are kept, in place, through a save.
//  - Bytes are bytes: NULs, control characters and text that is not UTF-8
//    pass through unchanged.
// Reading and writing take time linear in the text's size: sections are
// found through a hash map, keys by one pass over their section.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TIniFile {
 public:
  // Reads Text by the rules above. Any bytes are accepted.
  static TIniFile Parse(std::string_view Text);

  // The whole file: for each section in order its "[" name "]" line, its
  // lines (key lines as key "=" value), then one empty line; every line
  // ends with CR LF. Comments and other skipped lines are gone.
  std::string Serialize() const;

  // The value of Key in Section, or nullptr when the section or the key is
  // not present. The pointer lives until the next change.
  const std::string* FindValue(std::string_view Section, std::string_view Key) const;

  // Rewrites the present key's line in place (the key now spelled as given),
  // or adds it at the end of its section; a missing section is added at the
  // end of the file.
  void SetValue(std::string_view Section, std::string_view Key, std::string_view Value);

  std::size_t SectionCount() const { return Sections.size(); }

 private:
  struct TLine {
    std::string Key;    // a key line's key, or the whole text of another line
    std::string Value;  // a key line's value
    bool IsKeyLine = false;
  };
  struct TSection {
    std::string Name;
    std::vector<TLine> Lines;
  };

  TSection* FindSection(std::string_view Name);
  const TSection* FindSection(std::string_view Name) const;
  // Index of the first key line of Key in Section, or Section.Lines.size().
  static std::size_t FindKey(const TSection& Section, std::string_view Key);

  std::vector<TSection> Sections;
  // ASCII lower-cased name -> index of the first section of that name.
  std::unordered_map<std::string, std::size_t> SectionIndex;
};
