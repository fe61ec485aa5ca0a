// The checksum list reader shared by vorbinsum and the windows.
#include "ChecksumList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "AsciiCase.h"

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

// Text with its escapes undone, in its own bytes (each escape is longer
// than the byte it stands for); false for an unknown escape.
bool Unescape(std::string& Text) {
  size_t Out = 0;
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '\\') {
      Text[Out++] = Text[I];
      continue;
    }
    if (++I == Text.size()) return false;
    switch (Text[I]) {
      case '\\':
        Text[Out++] = '\\';
        break;
      case 'n':
        Text[Out++] = '\n';
        break;
      case 'r':
        Text[Out++] = '\r';
        break;
      case 'x':
        // The form a terminal is shown, read back when pasted into a list
        // (never \x00: no name holds a NUL byte).
        if (I + 2 >= Text.size() || !IsHexDigit(Text[I + 1]) || !IsHexDigit(Text[I + 2]) ||
            (Text[I + 1] == '0' && Text[I + 2] == '0'))
          return false;
        Text[Out++] = static_cast<char>(HexDigitValue(Text[I + 1]) * 16 + HexDigitValue(Text[I + 2]));
        I += 2;
        break;
      default:
        return false;
    }
  }
  Text.resize(Out);
  return true;
}

// The name part of a line, unescaped when the line was marked; nothing when
// it holds an unknown escape. As coreutils, a name ends at a NUL byte (the
// system sees only the part before it), but a NUL in a marked line is an
// unknown escape; and a name may be empty (no file has that name: it is
// reported as missing). Owner, when given, is the line's own text Name lies
// in: the name is then made of its bytes instead of a copy (a name may be as
// long as a list line, and lines have no limit in vorbinsum -c), and Owner
// is used up. A marked name, which may yet prove improper, is copied, so
// that Owner is used up only by a name that is taken.
std::optional<std::string> TakeName(std::string_view Name, bool Escaped, std::string* Owner) {
  const size_t Nul = Name.find('\0');
  if (Escaped && Nul != std::string_view::npos) return std::nullopt;
  const std::string_view Kept = Escaped ? Name : Name.substr(0, Nul);
  std::string Text;
  if (Owner != nullptr && !Escaped) {
    const size_t Offset = static_cast<size_t>(Kept.data() - Owner->data());
    Owner->resize(Offset + Kept.size());
    Owner->erase(0, Offset);
    Text = std::move(*Owner);
  } else {
    Text.assign(Kept);
  }
  if (Escaped && !Unescape(Text)) return std::nullopt;
  return Text;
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
std::optional<TChecksumEntry> ParseTagged(std::string_view Line, bool Escaped, std::string* Owner) {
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
    Entry.Digest += AsciiLower(C);
  }
  Entry.Tag = std::string(Line.substr(0, TagEnd));  // before the name uses up Owner
  std::optional<std::string> Name = TakeName(Rest.substr(0, Close), Escaped, Owner);
  if (!Name) return std::nullopt;
  Entry.Name = std::move(*Name);
  return Entry;
}

// "HEX  NAME", "HEX *NAME", "HEX NAME", "HEX<tab>NAME". As coreutils reads
// it, the character after the separator is a mode marker only when a name
// follows it ("HEX *" names the file "*").
std::optional<TChecksumEntry> ParseUntagged(std::string_view Line, bool Escaped, std::string* Owner) {
  size_t Length = 0;
  while (Length < Line.size() && IsHexDigit(Line[Length])) ++Length;
  if (Length == 0 || Length + 1 >= Line.size() || !IsBlank(Line[Length])) return std::nullopt;
  std::string_view Name = Line.substr(Length + 1);
  if (Name.size() > 1 && (Name.front() == ' ' || Name.front() == '*')) Name.remove_prefix(1);
  TChecksumEntry Entry;
  Entry.Digest.reserve(Length);
  for (size_t I = 0; I < Length; ++I) Entry.Digest += AsciiLower(Line[I]);
  std::optional<std::string> Plain = TakeName(Name, Escaped, Owner);
  if (!Plain) return std::nullopt;
  Entry.Name = std::move(*Plain);
  return Entry;
}

// The list's Named type when an untagged digest of HexLength characters may
// be of it: its own length, or for BLAKE2b any whole number of bytes.
std::optional<TDigestType> NamedTypeOfLength(const std::optional<TDigestType>& Named, size_t HexLength) {
  if (!Named) return std::nullopt;
  if (IsBlake2b(*Named))
    return HexLength % 2 == 0 ? Blake2bOfBits(static_cast<unsigned>(HexLength * 4)) : std::nullopt;
  if (Named->HexLength == HexLength) return Named;
  return std::nullopt;
}

// The types an entry may have: the one its tag names, else those of its
// digest length (in an SFV list, 8 digits are its CRC32; in a list whose name
// names a type, that type where the length fits it); with Forced, that
// type only. BLAKE2b comes in any length b2sum -l makes: tagged "BLAKE2b-N",
// and, as b2sum -c reads it, untagged of any whole number of bytes when
// Forced is BLAKE2b.
std::vector<TDigestType> TypesOfEntry(const TChecksumEntry& Entry, const TListOptions& Options) {
  const std::optional<TDigestType>& Forced = Options.Forced;
  std::vector<TDigestType> Types;
  if (!Entry.Tag.empty()) {
    std::optional<TDigestType> Sized = Blake2bFromTag(Entry.Tag);
    if (Forced && !(Entry.Tag == Forced->Name || (Sized && IsBlake2b(*Forced)))) return Types;
    if (Sized)
      Types.push_back(std::move(*Sized));
    else if (std::optional<TDigestType> Named = DigestTypeFromName(Entry.Tag))
      Types.push_back(std::move(*Named));
  } else if (Forced && IsBlake2b(*Forced)) {
    if (Entry.Digest.size() % 2 != 0 || Entry.Digest.size() > 128) return Types;
    if (std::optional<TDigestType> Sized = Blake2bOfBits(static_cast<unsigned>(Entry.Digest.size() * 4)))
      Types.push_back(std::move(*Sized));
  } else if (Forced)
    Types.push_back(*Forced);
  else if (Options.Sfv && Entry.Digest.size() == 8)
    Types.push_back(*DigestTypeFromName("CRC32"));
  else if (std::optional<TDigestType> Named = NamedTypeOfLength(Options.Named, Entry.Digest.size()))
    Types.push_back(std::move(*Named));
  else
    return DigestTypesFromLength(Entry.Digest.size());
  if (!Types.empty() && Types.front().HexLength != Entry.Digest.size()) Types.clear();
  return Types;
}

// ParseChecksumLine, the name taken from Owner's bytes when Owner (the text
// Line lies in) is given.
std::optional<TChecksumEntry> ParseChecksumText(std::string_view Line, std::string* Owner) {
  if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
  while (!Line.empty() && IsBlank(Line.front())) Line.remove_prefix(1);
  const bool Escaped = !Line.empty() && Line.front() == '\\';
  if (Escaped) Line.remove_prefix(1);
  if (Line.empty()) return std::nullopt;
  if (std::optional<TChecksumEntry> Tagged = ParseTagged(Line, Escaped, Owner)) return Tagged;
  return ParseUntagged(Line, Escaped, Owner);
}

// The list form of Text: in an SFV list, a tagged line first, then the SFV
// form, then the untagged one; elsewhere the coreutils forms.
std::optional<TChecksumEntry> ParseListText(std::string_view Text, bool Sfv, std::string* Owner) {
  // An SFV line may be read in two forms: the first must leave it whole.
  std::optional<TChecksumEntry> Entry = ParseChecksumText(Text, Sfv ? nullptr : Owner);
  if (!Sfv || (Entry && !Entry->Tag.empty())) return Entry;
  if (std::optional<TChecksumEntry> SfvEntry = ParseSfvLine(Text)) return SfvEntry;
  return Entry;
}

bool Exists(const std::string& Path) {
  std::error_code Error;
  return std::filesystem::exists(std::filesystem::symlink_status(Path, Error));
}

}  // namespace

std::optional<TChecksumEntry> ParseChecksumLine(std::string_view Line) {
  return ParseChecksumText(Line, nullptr);
}

std::optional<TChecksumEntry> ParseChecksumLine(std::string_view Line, size_t DigestLength) {
  std::optional<TChecksumEntry> Entry = ParseChecksumLine(Line);
  if (!Entry || DigestLength == 0 || Entry->Digest.size() != DigestLength) return std::nullopt;
  return Entry;
}

std::optional<TChecksumEntry> ParseSfvLine(std::string_view Line) {
  if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
  while (!Line.empty() && IsBlank(Line.front())) Line.remove_prefix(1);
  while (!Line.empty() && IsBlank(Line.back())) Line.remove_suffix(1);
  constexpr size_t CrcLength = 8;
  if (Line.size() < CrcLength + 2) return std::nullopt;  // a name, a blank and the CRC
  const std::string_view Crc = Line.substr(Line.size() - CrcLength);
  std::string_view Name = Line.substr(0, Line.size() - CrcLength);
  if (!std::all_of(Crc.begin(), Crc.end(), IsHexDigit) || !IsBlank(Name.back())) return std::nullopt;
  while (!Name.empty() && IsBlank(Name.back())) Name.remove_suffix(1);
  if (Name.empty()) return std::nullopt;
  TChecksumEntry Entry;
  Entry.Tag = "CRC32";
  for (const char C : Crc) Entry.Digest += AsciiLower(C);
  Entry.Name = std::string(Name.substr(0, Name.find('\0')));
  return Entry;
}

bool IsSfvListName(std::string_view ListPath) {
  constexpr std::string_view Ending = ".sfv";
  return ListPath.size() >= Ending.size() &&
         AsciiLowerText(std::string(ListPath.substr(ListPath.size() - Ending.size()))) == Ending;
}

TListOptions ListOptionsFor(const std::string& ListPath) {
  TListOptions Options;
  Options.Sfv = IsSfvListName(ListPath);
  if (!Options.Sfv) Options.Named = DigestTypeOfListName(ListPath);
  return Options;
}

namespace {
// ReadListLine, the name taken from Owner's bytes when Owner (the text Text
// lies in) is given.
std::optional<TListLine> ReadListText(std::string_view Text, const TListOptions& Options,
                                      std::string* Owner) {
  // As coreutils: an empty line (CR LF lists included) and a line whose
  // first character is '#' are passed over; a line of blanks is improper.
  // SFV lists also have ';' comments.
  if (Text.empty() || Text == "\r" || Text.front() == '#' || (Options.Sfv && Text.front() == ';'))
    return std::nullopt;
  TListLine Line;
  std::optional<TChecksumEntry> Entry = ParseListText(Text, Options.Sfv, Owner);
  if (!Entry) return Line;
  Line.Types = TypesOfEntry(*Entry, Options);
  if (Line.Types.empty()) return Line;
  Line.Proper = true;
  const size_t Length = Entry->Digest.size();
  Line.Guessable = Entry->Tag.empty() && !Options.Forced && Line.Types.size() == 1 &&
                   !NamedTypeOfLength(Options.Named, Length) && !(Options.Sfv && Length == 8) &&
                   DigestTypesOfHexLength(Length).size() > 1;
  Line.Entry = std::move(*Entry);
  return Line;
}
}  // namespace

std::optional<TListLine> ReadListLine(std::string_view Text, const TListOptions& Options) {
  return ReadListText(Text, Options, nullptr);
}

TChecksumListReader::TChecksumListReader(TListSource Source, TListOptions Options)
    : Source_(std::move(Source)), Options_(std::move(Options)) {}

namespace {
// A line longer than this is handed over whole by the reader's buffer.
constexpr size_t kHandOverAbove = 65536;
}  // namespace

bool TChecksumListReader::Fill() {
  char Buffer[16384];
  const size_t Got = Source_(Buffer, sizeof Buffer);
  Pending_.append(Buffer, Got);
  return Got != 0;
}

bool TChecksumListReader::NextRaw(std::string& Line, bool& TooLong) {
  const size_t Max = Options_.MaxLineBytes;
  TooLong = false;
  // Bytes of Pending_ from Start_ on already known to hold no newline: a
  // long line is scanned once, not again after every read.
  size_t Scanned = 0;
  for (;;) {
    const size_t End = Pending_.find('\n', Start_ + Scanned);
    if (End != std::string::npos) {
      TooLong = TooLong || (Max != 0 && End - Start_ > Max);
      if (!TooLong && Start_ == 0 && End > kHandOverAbove) {
        // A long line is handed over instead of copied, and the buffer
        // starts afresh instead of keeping its size for the lines after it.
        std::string Rest(Pending_, End + 1);
        Pending_.resize(End);
        Line = std::move(Pending_);
        Pending_ = std::move(Rest);
        return true;
      }
      if (!TooLong) Line.assign(Pending_, Start_, End - Start_);
      Start_ = End + 1;
      return true;
    }
    // No whole line left: drop what was taken (and all of a line already
    // too long), then read more.
    Pending_.erase(0, Start_);
    Start_ = 0;
    if (Max != 0 && Pending_.size() > Max) {
      TooLong = true;
      Pending_.clear();
    }
    Scanned = Pending_.size();
    if (AtEnd_ || !Fill()) {
      AtEnd_ = true;
      if (Pending_.empty() && !TooLong) return false;
      Line = std::move(Pending_);  // a last line without a newline
      Pending_.clear();
      return true;
    }
  }
}

std::optional<TListLine> TChecksumListReader::Next() {
  std::string Text;
  bool TooLong = false;
  while (NextRaw(Text, TooLong)) {
    ++Number_;
    std::optional<TListLine> Line =
        TooLong ? std::optional<TListLine>(TListLine{}) : ReadListText(Text, Options_, &Text);
    if (!Line) continue;
    Line->Number = Number_;
    return Line;
  }
  return std::nullopt;
}

bool TChecksumListReader::NextText(std::string& Text) {
  bool TooLong = false;
  while (NextRaw(Text, TooLong)) {
    ++Number_;
    if (!TooLong) return true;
  }
  return false;
}

std::string ListFolderOf(const std::string& ListPath) {
  const size_t Slash = ListPath.rfind('/');
  if (Slash == std::string::npos) return ".";
  return Slash == 0 ? "/" : ListPath.substr(0, Slash);
}

std::string ResolveListName(const std::string& Folder, const std::string& Name) {
  if (Name.empty() || Name.front() == '/') return Name;
  return Folder.ends_with('/') ? Folder + Name : Folder + "/" + Name;
}

std::string ListEntryName(const std::string& Name) {
  return Name == kStandardInputEntry ? "./" + Name : Name;
}

std::string PathToOpen(const std::string& Folder, const std::string& Name) {
  const std::string AsWritten = ResolveListName(Folder, Name);
  if (Name.find('\\') == std::string::npos || Exists(AsWritten)) return AsWritten;
  std::string Slashed = Name;
  std::replace(Slashed.begin(), Slashed.end(), '\\', '/');
  std::string Converted = ResolveListName(Folder, Slashed);
  return Exists(Converted) ? Converted : AsWritten;
}

std::span<const std::string_view> ChecksumListGlobs() {
  static constexpr std::string_view Globs[] = {
      "*SUMS",     "*SUMS.txt",   "*.md5",       "*.sha1",   "*.sha256",  "*.sha512",   "*.md5sum",
      "*.sha1sum", "*.sha256sum", "*.sha512sum", "CHECKSUM", "CHECKSUMS", "*-CHECKSUM", "*.sfv",
  };
  return Globs;
}

bool IsChecksumListName(std::string_view Path) {
  const size_t Slash = Path.find_last_of('/');
  const std::string Lower =
      AsciiLowerText(std::string(Slash == std::string_view::npos ? Path : Path.substr(Slash + 1)));
  for (const std::string_view Glob : ChecksumListGlobs()) {
    const std::string Pattern = AsciiLowerText(std::string(Glob));
    if (Pattern.starts_with('*') ? Lower.ends_with(Pattern.substr(1)) : Lower == Pattern) return true;
  }
  return false;
}

bool HoldsProperChecksumLine(const std::string& Path, size_t MaxBytes) {
  try {
    TListSource File = OpenListFile(Path);
    size_t Read = 0;
    const TListOptions Options = ListOptionsFor(Path);
    TChecksumListReader Reader(
        [&File, &Read, MaxBytes](char* Buffer, size_t Size) -> size_t {
          if (Read >= MaxBytes) return 0;
          const size_t Got = File(Buffer, std::min(Size, MaxBytes - Read));
          Read += Got;
          return Got;
        },
        Options);
    while (const std::optional<TListLine> Line = Reader.Next())
      if (Line->Proper && Line->Types.size() == 1) return true;
  } catch (const std::system_error&) {
  }
  return false;
}
