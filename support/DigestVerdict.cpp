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
  // Either way the name must end with the file's own name: most lines of a
  // long list are passed over here, without building paths.
  if (Name.empty() || !Name.ends_with(NameOfPath(FilePath))) return false;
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

// "256 MiB", "12 KiB", "300 bytes": whole units, rounded down, so that
// "read only up to" never claims more than was read.
std::string ByteCountText(uint64_t Bytes) {
  constexpr uint64_t KiB = 1024;
  if (Bytes >= KiB * KiB) return std::to_string(Bytes / (KiB * KiB)) + " MiB";
  if (Bytes >= KiB) return std::to_string(Bytes / KiB) + " KiB";
  return std::to_string(Bytes) + (Bytes == 1 ? " byte" : " bytes");
}

std::string DurationText(uint64_t Milliseconds) {
  if (Milliseconds % 1000 == 0) return std::to_string(Milliseconds / 1000) + " s";
  return std::to_string(Milliseconds) + " ms";
}

std::string LimitText(const TVerdict& Verdict) {
  switch (Verdict.Limit) {
    case TReadLimit::Size:
      return Verdict.Source + " was read only up to " + ByteCountText(Verdict.Amount);
    case TReadLimit::Time:
      return "reading the checksum files stopped after " + DurationText(Verdict.Amount);
    case TReadLimit::Count:
      return "only the first " + std::to_string(Verdict.Amount) + " checksum files were read";
    case TReadLimit::None:
    case TReadLimit::Stopped:
      break;
  }
  return "the checksum files were read only in part";
}

// A digest the clipboard gives for a file.
struct TClipboardDigest {
  std::string Digest;                 // lower case
  std::optional<TDigestType> Tagged;  // the type its tag names; nothing when untagged
};

// The digests the clipboard's Text gives for the file named FileName, in
// the order they stand: the text alone ("HEX", "sha256:HEX"), or each
// checksum line naming the file. Tags no type has are passed over.
std::vector<TClipboardDigest> ClipboardDigests(std::string_view Text, std::string_view FileName) {
  std::vector<TClipboardDigest> Found;
  if (Text.size() > kClipboardLimit) return Found;
  const std::string_view Whole = Trimmed(Text);
  if (Whole.find('\n') == std::string_view::npos) {
    if (IsAllHex(Whole)) return {{Lower(Whole), std::nullopt}};
    // "sha256:HEX", as container registries write digests.
    const size_t Colon = Whole.find(':');
    if (Colon != std::string_view::npos) {
      std::optional<TDigestType> Named = TypeOfTag(Trimmed(Whole.substr(0, Colon)));
      const std::string_view Hex = Trimmed(Whole.substr(Colon + 1));
      if (Named && IsAllHex(Hex)) return {{Lower(Hex), std::move(Named)}};
    }
  }
  std::string_view Rest = Whole;
  while (!Rest.empty()) {
    const size_t End = Rest.find('\n');
    const std::string_view Line = Rest.substr(0, End);
    Rest.remove_prefix(End == std::string_view::npos ? Rest.size() : End + 1);
    std::optional<TChecksumEntry> Entry = ParseChecksumLine(Line);
    if (!Entry || NamePart(Entry->Name) != FileName) continue;
    if (Entry->Tag.empty()) {
      Found.push_back({std::move(Entry->Digest), std::nullopt});
    } else if (std::optional<TDigestType> Tagged = TypeOfTag(Entry->Tag)) {
      Found.push_back({std::move(Entry->Digest), std::move(Tagged)});
    }
  }
  return Found;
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

TPublishedRead ReadPublishedDigests(const TListSource& Source, TSidecarKind Kind,
                                    const std::string& ListFolder, const std::string& FilePath,
                                    TReadBudget& Budget) {
  TPublishedRead Read;
  // Newlines handed to the reader: a line past them is the last one, cut
  // when a limit stopped the source.
  uint64_t Newlines = 0;
  auto Bounded = [&](char* Buffer, size_t Size) -> size_t {
    if (Read.Limit != TReadLimit::None) return 0;
    if (Budget.Quit != nullptr && Budget.Quit->load(std::memory_order_relaxed)) {
      Read.Limit = TReadLimit::Stopped;
      return 0;
    }
    if (std::chrono::steady_clock::now() >= Budget.Deadline) {
      Read.Limit = TReadLimit::Time;
      return 0;
    }
    if (Budget.BytesLeft == 0) {
      // A sidecar that ends exactly at the limit was read whole.
      char Probe = 0;
      if (Source(&Probe, 1) != 0) Read.Limit = TReadLimit::Size;
      return 0;
    }
    const size_t Got = Source(Buffer, static_cast<size_t>(std::min<uint64_t>(Size, Budget.BytesLeft)));
    Budget.BytesLeft -= Got;
    Read.Bytes += Got;
    Newlines += static_cast<uint64_t>(std::count(Buffer, Buffer + Got, '\n'));
    return Got;
  };
  // A line past the newlines handed over is the last one, cut when a limit
  // stopped the source: never used. A file beside its file may also hold the
  // digest alone, which is no list line: it is read line by line as text.
  TChecksumListReader Reader(Bounded, TListOptions{});
  if (Kind == TSidecarKind::List) {
    while (std::optional<TListLine> Line = Reader.Next()) {
      if (Read.Limit != TReadLimit::None && Line->Number > Newlines) break;
      if (Line->Proper && NamesFile(ListFolder, Line->Entry.Name, FilePath))
        Read.Digests.push_back({Line->Entry.Digest, Line->Types});
    }
    return Read;
  }
  std::string Raw;
  while (Reader.NextText(Raw)) {
    if (Read.Limit != TReadLimit::None && Reader.LineNumber() > Newlines) break;
    const std::string_view Alone = Trimmed(Raw);
    if (IsAllHex(Alone)) {
      std::vector<TDigestType> Types = DigestTypesFromLength(Alone.size());
      if (!Types.empty()) Read.Digests.push_back({Lower(Alone), std::move(Types)});
      continue;
    }
    std::optional<TListLine> Line = ReadListLine(Raw, TListOptions{});
    if (Line && Line->Proper && NamesFile(ListFolder, Line->Entry.Name, FilePath))
      Read.Digests.push_back({Line->Entry.Digest, Line->Types});
  }
  return Read;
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
      return "\u2139 " + (Verdict.Source.empty() ? std::string("the clipboard") : Source) + Article + Type +
             " digest";
    }
    case TVerdictKind::ReadInPart:
      return "\u2139 " + LimitText(Verdict);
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
                                       const std::string& Digest, const TSidecarLimits& Limits) {
  const auto Stopped = [&Limits] {
    return Limits.Quit != nullptr && Limits.Quit->load(std::memory_order_relaxed);
  };
  TReadBudget Budget{Limits.MaxBytes, std::chrono::steady_clock::now() + Limits.MaxTime, Limits.Quit};
  const std::string Folder = ListFolderOf(FilePath);
  // The file's own path: only '/' separates its folders here.
  const std::string FileName = NameOfPath(FilePath);
  std::vector<std::string> Entries;
  std::error_code Error;
  for (std::filesystem::directory_iterator It(Folder, Error), End;
       !Error && It != End && Entries.size() < Limits.MaxEntries && !Stopped(); It.increment(Error)) {
    Entries.push_back(It->path().filename().string());
  }
  const TVerdict OutOfTime{
      TVerdictKind::ReadInPart, {}, {}, TReadLimit::Time, static_cast<uint64_t>(Limits.MaxTime.count())};
  std::optional<TVerdict> Other;
  std::optional<TVerdict> Partial;
  size_t Read = 0;
  for (const std::string& Name : SidecarNames(FileName, Entries)) {
    if (Stopped()) return std::nullopt;
    if (Read == Limits.MaxSidecars) {
      Partial = TVerdict{TVerdictKind::ReadInPart, {}, {}, TReadLimit::Count, Read};
      break;
    }
    if (std::chrono::steady_clock::now() >= Budget.Deadline) {
      Partial = OutOfTime;
      break;
    }
    ++Read;
    try {
      const TSidecarKind Kind = SidecarKindOf(FileName, Name);
      const TPublishedRead Got =
          ReadPublishedDigests(OpenListFile(ResolveListName(Folder, Name)), Kind, Folder, FilePath, Budget);
      std::optional<TVerdict> Verdict = SidecarVerdict(Got.Digests, Name, Hashed, Digest);
      if (Verdict && Verdict->Kind != TVerdictKind::OtherType) return Verdict;
      if (Verdict && !Other) Other = std::move(Verdict);
      if (Got.Limit == TReadLimit::Stopped) return std::nullopt;
      if (Got.Limit == TReadLimit::Time) Partial = OutOfTime;
      if (Got.Limit == TReadLimit::Size)
        Partial = TVerdict{TVerdictKind::ReadInPart, Name, {}, Got.Limit, Got.Bytes};
      // Either limit holds for every sidecar left.
      if (Got.Limit != TReadLimit::None) break;
    } catch (const std::system_error&) {
      // Unreadable, gone, or no regular file: it publishes nothing.
    }
  }
  // A digest of another type is news whatever was left unread; a limit
  // only matters when nothing was found.
  return Other ? Other : Partial;
}

std::optional<TVerdict> ClipboardVerdict(std::string_view Text, const TDigestType& Type,
                                         std::string_view FileName, const std::string& Digest) {
  if (Type.HexLength == 0) return std::nullopt;
  const std::string Wanted = Lower(Digest);
  const auto Compared = [&Wanted](const std::string& Published) {
    return TVerdict{Published == Wanted ? TVerdictKind::Match : TVerdictKind::Mismatch, {}, {}};
  };
  const auto OfType = [](const std::string& Name) { return TVerdict{TVerdictKind::OtherType, {}, Name}; };
  // The first digest of the type hashed decides; else the first of another
  // type is named.
  std::optional<TVerdict> Other;
  for (const TClipboardDigest& Published : ClipboardDigests(Text, FileName)) {
    const size_t Length = Published.Digest.size();
    if (Published.Tagged) {
      if (Length != Published.Tagged->HexLength) continue;  // not what its tag says
      if (Published.Tagged->Type == Type.Type) return Compared(Published.Digest);
      if (!Other) Other = OfType(Published.Tagged->Name);
      continue;
    }
    const std::vector<TDigestType> Usual = DigestTypesFromLength(Length);
    const bool TypeIsUsual =
        Usual.empty() || std::any_of(Usual.begin(), Usual.end(), [&Type](const TDigestType& Candidate) {
          return Candidate.Type == Type.Type;
        });
    if (Length == Type.HexLength && (TypeIsUsual || Published.Digest == Wanted))
      return Compared(Published.Digest);
    // A digest of another length, or of this length but not this digest
    // while the type is a rarer one of it: most likely the usual type.
    if (!Other && !Usual.empty()) Other = OfType(Usual.front().Name);
  }
  return Other;
}

std::optional<TDigestType> DigestTypeOfResult(const std::string& TypeName, const std::string& Text) {
  std::optional<TDigestType> Type = DigestTypeFromName(TypeName);
  if (!Type || Text.size() != Type->HexLength || !IsAllHex(Text)) return std::nullopt;
  return Type;
}
