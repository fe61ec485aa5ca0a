// Verdicts on a digest from the checksums published beside the file and on
// the clipboard.
#include "DigestVerdict.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

#include "AsciiCase.h"
#include "FileHelpers.h"

namespace {

constexpr std::array<std::string_view, 8> kBesideExtensions{"md5",    "sha1",    "sha256",    "sha512",
                                                            "md5sum", "sha1sum", "sha256sum", "sha512sum"};
constexpr std::array<std::string_view, 5> kListNames{"sha256sums", "sha512sums", "sha1sums", "md5sums",
                                                     "checksums"};

// A clipboard larger than this holds no digest to compare with; it is not
// searched.
constexpr size_t kClipboardLimit = 1024 * 1024;

bool IsHexDigit(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }
bool IsAllHex(std::string_view Text) {
  return !Text.empty() && std::all_of(Text.begin(), Text.end(), IsHexDigit);
}
bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

std::string_view Trimmed(std::string_view Text) {
  while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
  return Text;
}

std::string Lower(std::string_view Text) { return AsciiLowerText(std::string(Text)); }

bool IsListName(std::string_view Name) {
  std::string Lowered = Lower(Name);
  if (Lowered.ends_with(".txt")) Lowered.resize(Lowered.size() - 4);
  return std::find(kListNames.begin(), kListNames.end(), Lowered) != kListNames.end();
}

// The name part of a path in a list or on the clipboard ('\' separates too:
// the list may come from Windows).
std::string_view NamePart(std::string_view Path) {
  const size_t Slash = Path.find_last_of("/\\");
  return Slash == std::string_view::npos ? Path : Path.substr(Slash + 1);
}

bool SamePath(const std::string& A, const std::string& B) {
  return std::filesystem::path(A).lexically_normal() == std::filesystem::path(B).lexically_normal();
}

// True when the list's Name leads to the file at FilePath: as written, or
// with '\' read as '/'.
bool NamesFile(const std::string& ListFolder, const std::string& Name, const std::string& FilePath) {
  if (Name.empty()) return false;
  if (SamePath(ResolveListName(ListFolder, Name), FilePath)) return true;
  if (Name.find('\\') == std::string::npos) return false;
  std::string Slashed = Name;
  std::replace(Slashed.begin(), Slashed.end(), '\\', '/');
  return SamePath(ResolveListName(ListFolder, Slashed), FilePath);
}

bool HasType(const TPublishedDigest& Published, TCodeType Type) {
  return std::any_of(Published.Types.begin(), Published.Types.end(),
                     [Type](const TDigestType& Candidate) { return Candidate.Type == Type; });
}

// The type a tag names, with or without a '-' in it ("SHA-256").
std::optional<TDigestType> TypeOfTag(std::string_view Tag) {
  if (std::optional<TDigestType> Named = DigestTypeFromName(Tag)) return Named;
  std::string Joined(Tag);
  Joined.erase(std::remove(Joined.begin(), Joined.end(), '-'), Joined.end());
  return Joined.size() == Tag.size() ? std::nullopt : DigestTypeFromName(Joined);
}

}  // namespace

TSidecarKind SidecarKindOf(std::string_view FileName, std::string_view EntryName) {
  if (FileName.empty() || EntryName == FileName) return TSidecarKind::None;
  if (EntryName.size() > FileName.size() + 1 && EntryName.starts_with(FileName) &&
      EntryName[FileName.size()] == '.') {
    const std::string Extension = Lower(EntryName.substr(FileName.size() + 1));
    if (std::find(kBesideExtensions.begin(), kBesideExtensions.end(), Extension) != kBesideExtensions.end())
      return TSidecarKind::Beside;
  }
  return IsListName(EntryName) ? TSidecarKind::List : TSidecarKind::None;
}

std::vector<std::string> SidecarNames(std::string_view FileName, const std::vector<std::string>& EntryNames) {
  std::vector<std::string> Beside;
  std::vector<std::string> Lists;
  for (const std::string& Entry : EntryNames) {
    const TSidecarKind Kind = SidecarKindOf(FileName, Entry);
    if (Kind == TSidecarKind::Beside) Beside.push_back(Entry);
    if (Kind == TSidecarKind::List) Lists.push_back(Entry);
  }
  std::sort(Beside.begin(), Beside.end());
  std::sort(Lists.begin(), Lists.end());
  Beside.insert(Beside.end(), Lists.begin(), Lists.end());
  return Beside;
}

std::vector<TPublishedDigest> ReadPublishedDigests(const TListSource& Source, TSidecarKind Kind,
                                                   const std::string& ListFolder, const std::string& FilePath,
                                                   size_t MaxBytes) {
  // The source stops at MaxBytes, so a huge file is read no further.
  size_t Left = MaxBytes;
  auto Bounded = [&Source, &Left](char* Buffer, size_t Size) -> size_t {
    const size_t Got = Left == 0 ? 0 : Source(Buffer, std::min(Size, Left));
    Left -= Got;
    return Got;
  };
  std::vector<TPublishedDigest> Found;
  if (Kind == TSidecarKind::List) {
    TChecksumListReader Reader(Bounded, TListOptions{});
    while (std::optional<TListLine> Line = Reader.Next()) {
      if (Line->Proper && NamesFile(ListFolder, Line->Entry.Name, FilePath))
        Found.push_back({Line->Entry.Digest, Line->Types});
    }
    return Found;
  }
  // A file beside its file is small; it is read whole (up to the limit), as
  // it may also hold the digest alone, which no list line is.
  std::string Text;
  char Buffer[16384];
  while (const size_t Got = Bounded(Buffer, sizeof Buffer)) Text.append(Buffer, Got);
  std::string_view Rest = Text;
  while (!Rest.empty()) {
    const size_t End = Rest.find('\n');
    const std::string_view Raw = Rest.substr(0, End);
    Rest.remove_prefix(End == std::string_view::npos ? Rest.size() : End + 1);
    const std::string_view Alone = Trimmed(Raw);
    if (IsAllHex(Alone)) {
      std::vector<TDigestType> Types = DigestTypesFromLength(Alone.size());
      if (!Types.empty()) Found.push_back({Lower(Alone), std::move(Types)});
      continue;
    }
    std::optional<TListLine> Line = ReadListLine(Raw, TListOptions{});
    if (Line && Line->Proper && NamesFile(ListFolder, Line->Entry.Name, FilePath))
      Found.push_back({Line->Entry.Digest, Line->Types});
  }
  return Found;
}

std::string ReadableTypeName(const std::string& TypeName) {
  // "SHA256" reads "SHA-256"; "SHA3-256" already reads as it should.
  if (TypeName.starts_with("SHA") && TypeName.size() > 3 && TypeName.find('-') == std::string::npos)
    return "SHA-" + TypeName.substr(3);
  return TypeName;
}

std::string VerdictText(const TVerdict& Verdict) {
  const std::string Source = Verdict.Source.empty() ? "the digest on the clipboard" : Verdict.Source;
  switch (Verdict.Kind) {
    case TVerdictKind::Match:
      return "\u2714 matches " + Source;
    case TVerdictKind::Mismatch:
      return "\u2718 does NOT match " + Source;
    case TVerdictKind::OtherType: {
      // "an MD5", "an ELF", "a SHA-1", "a CRC32", as they are read aloud.
      const std::string Type = ReadableTypeName(Verdict.OtherType);
      const char* Article = Type.starts_with('M') || Type.starts_with('E') ? " holds an " : " holds a ";
      return "\u2139 " + Source + Article + Type + " digest";
    }
  }
  return {};
}

std::string HashAgainText(const std::string& TypeName) {
  return "Hash again as " + ReadableTypeName(TypeName);
}

std::optional<TVerdict> SidecarVerdict(const std::vector<TPublishedDigest>& Published,
                                       const std::string& Source, const TDigestType& Hashed,
                                       const std::string& Digest) {
  if (Published.empty()) return std::nullopt;
  const std::string Wanted = Lower(Digest);
  bool OfType = false;
  for (const TPublishedDigest& Entry : Published) {
    if (!HasType(Entry, Hashed.Type)) continue;
    if (Entry.Digest == Wanted) return TVerdict{TVerdictKind::Match, Source, {}};
    OfType = true;
  }
  if (OfType) return TVerdict{TVerdictKind::Mismatch, Source, {}};
  for (const TPublishedDigest& Entry : Published)
    if (!Entry.Types.empty()) return TVerdict{TVerdictKind::OtherType, Source, Entry.Types.front().Name};
  return std::nullopt;
}

std::optional<TVerdict> LookForSidecar(const std::string& FilePath, const TDigestType& Hashed,
                                       const std::string& Digest, size_t MaxEntries) {
  const std::string Folder = ListFolderOf(FilePath);
  // The file's own path: only '/' separates its folders here.
  const std::string FileName = NameOfPath(FilePath);
  std::vector<std::string> Entries;
  std::error_code Error;
  for (std::filesystem::directory_iterator It(Folder, Error), End;
       !Error && It != End && Entries.size() < MaxEntries; It.increment(Error)) {
    Entries.push_back(It->path().filename().string());
  }
  std::optional<TVerdict> Other;
  for (const std::string& Name : SidecarNames(FileName, Entries)) {
    const std::string Path = ResolveListName(Folder, Name);
    try {
      const std::vector<TPublishedDigest> Published =
          ReadPublishedDigests(OpenListFile(Path), SidecarKindOf(FileName, Name), Folder, FilePath);
      std::optional<TVerdict> Verdict = SidecarVerdict(Published, Name, Hashed, Digest);
      if (!Verdict) continue;
      if (Verdict->Kind != TVerdictKind::OtherType) return Verdict;
      if (!Other) Other = std::move(Verdict);
    } catch (const std::system_error&) {
      // Unreadable, gone, or no regular file: it publishes nothing.
    }
  }
  return Other;
}

std::optional<std::string> ClipboardDigest(std::string_view Text, const TDigestType& Type,
                                           std::string_view FileName) {
  if (Text.size() > kClipboardLimit || Type.HexLength == 0) return std::nullopt;
  const std::string_view Whole = Trimmed(Text);
  if (Whole.find('\n') == std::string_view::npos) {
    if (Whole.size() == Type.HexLength && IsAllHex(Whole)) return Lower(Whole);
    // "sha256:HEX", as container registries write digests.
    const size_t Colon = Whole.find(':');
    if (Colon != std::string_view::npos) {
      const std::optional<TDigestType> Named = TypeOfTag(Trimmed(Whole.substr(0, Colon)));
      const std::string_view Hex = Trimmed(Whole.substr(Colon + 1));
      if (Named && Named->Type == Type.Type && Hex.size() == Type.HexLength && IsAllHex(Hex))
        return Lower(Hex);
    }
  }
  std::string_view Rest = Whole;
  while (!Rest.empty()) {
    const size_t End = Rest.find('\n');
    const std::string_view Line = Rest.substr(0, End);
    Rest.remove_prefix(End == std::string_view::npos ? Rest.size() : End + 1);
    const std::optional<TChecksumEntry> Entry = ParseChecksumLine(Line, Type.HexLength);
    if (!Entry || NamePart(Entry->Name) != FileName) continue;
    if (!Entry->Tag.empty()) {
      const std::optional<TDigestType> Tagged = TypeOfTag(Entry->Tag);
      if (!Tagged || Tagged->Type != Type.Type) continue;
    }
    return Entry->Digest;
  }
  return std::nullopt;
}

std::optional<TVerdict> ClipboardVerdict(std::string_view Text, const TDigestType& Type,
                                         std::string_view FileName, const std::string& Digest) {
  const std::optional<std::string> Published = ClipboardDigest(Text, Type, FileName);
  if (!Published) return std::nullopt;
  return TVerdict{*Published == Lower(Digest) ? TVerdictKind::Match : TVerdictKind::Mismatch, {}, {}};
}

std::optional<TDigestType> DigestTypeOfResult(const std::string& TypeName, const std::string& Text) {
  std::optional<TDigestType> Type = DigestTypeFromName(TypeName);
  if (!Type || Text.size() != Type->HexLength || !IsAllHex(Text)) return std::nullopt;
  return Type;
}
