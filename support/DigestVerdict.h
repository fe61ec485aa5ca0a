// Whether a digest just made matches one published for the file: in a
// checksum file beside it ("linux.iso.sha256", "SHA256SUMS") or on the
// clipboard. The parts that only look at texts are pure; LookForSidecar
// reads the file's folder and may run on any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChecksumList.h"
#include "DigestTypes.h"

// How a folder entry may publish digests for a file.
enum class TSidecarKind {
  None,
  Beside,  // "FILE.sha256", "FILE.sha512", "FILE.sha1", "FILE.md5" or "FILE.<type>sum"
  List,    // "SHA256SUMS", "SHA512SUMS", "SHA1SUMS", "MD5SUMS", "CHECKSUMS" (a ".txt" after it too)
};

// What EntryName is to the file named FileName (both names without a
// folder). The extension and a list's name are taken in any case, the
// file's own name exactly.
TSidecarKind SidecarKindOf(std::string_view FileName, std::string_view EntryName);

// The entries of a folder (EntryNames) that may publish digests for
// FileName: those beside it first, then the lists, each group in name
// order.
std::vector<std::string> SidecarNames(std::string_view FileName, const std::vector<std::string>& EntryNames);

// A digest a sidecar gives for the file.
struct TPublishedDigest {
  std::string Digest;              // lower case
  std::vector<TDigestType> Types;  // the types it may be (two for 8 digits)
};

// The bounds of one lookup. Every sidecar is read whole, line by line, but a
// folder of huge or many files named like checksum lists costs no more than
// this, and says so in its verdict. 256 MiB is far more than a published
// list holds (a line per file, some 100 bytes each: over two million
// files) and is read in a few seconds; 5 s in all keeps the answer in
// sight of the digest it is about; 16 files are more than any download
// folder publishes for one file.
inline constexpr uint64_t kSidecarReadLimit = 256 * 1024 * 1024;  // bytes, across all sidecars
inline constexpr std::chrono::milliseconds kSidecarTimeLimit{5000};
inline constexpr size_t kSidecarCountLimit = 16;

// What stopped a lookup before it had read all it could.
enum class TReadLimit {
  None,
  Size,     // the bytes allowed were read
  Time,     // the time allowed ran out
  Count,    // the number of sidecars allowed were read
  Stopped,  // the caller asked it to stop (its answer is of no use)
};

struct TSidecarLimits {
  uint64_t MaxBytes = kSidecarReadLimit;
  std::chrono::milliseconds MaxTime = kSidecarTimeLimit;
  size_t MaxSidecars = kSidecarCountLimit;
  size_t MaxEntries = 100000;  // folder entries looked at
  // When set, reading stops within one read of a few KiB.
  const std::atomic<bool>* Quit = nullptr;
};

// What is left of a lookup's limits while it reads its sidecars.
struct TReadBudget {
  uint64_t BytesLeft = kSidecarReadLimit;
  std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::time_point::max();
  const std::atomic<bool>* Quit = nullptr;
};

// The digests one sidecar gives for the file, and how far it was read.
struct TPublishedRead {
  std::vector<TPublishedDigest> Digests;
  TReadLimit Limit = TReadLimit::None;  // what cut the reading short, if anything
  uint64_t Bytes = 0;                   // bytes read
};

// The digests that Source (a sidecar of Kind) gives for the file at
// FilePath: the lines naming it (resolved against the sidecar's folder
// ListFolder, a '\' taken for a '/'), and in a file beside it also a line
// that is a digest alone. Lines naming other files and improper lines are
// passed over. Reading stops when Budget runs out (its bytes are taken from
// it); only whole lines are then used, never the one the limit cut, and
// Limit says why. Throws std::system_error when Source does.
TPublishedRead ReadPublishedDigests(const TListSource& Source, TSidecarKind Kind,
                                    const std::string& ListFolder, const std::string& FilePath,
                                    TReadBudget& Budget);

// What a verdict says.
enum class TVerdictKind {
  Match,
  Mismatch,
  OtherType,   // the source holds a digest of another type only
  ReadInPart,  // a limit stopped the lookup before it found the file
};

struct TVerdict {
  TVerdictKind Kind = TVerdictKind::Match;
  // The sidecar's name; empty for the clipboard, and for a limit on the
  // lookup as a whole rather than on one sidecar.
  std::string Source;
  std::string OtherType;  // with OtherType: the type it holds, as the type list names it ("SHA256")
  // With ReadInPart: the limit, and the bytes of Source read (Size), the
  // milliseconds allowed (Time) or the sidecars read (Count).
  TReadLimit Limit = TReadLimit::None;
  uint64_t Amount = 0;

  bool operator==(const TVerdict&) const = default;
};

// The words shown for a verdict, with their symbol: "✔ matches SHA256SUMS",
// "✘ does NOT match the digest on the clipboard", "ℹ SHA256SUMS holds a
// SHA-256 digest", "ℹ the clipboard holds an MD5 digest", "ℹ SHA256SUMS was
// read only up to 256 MiB", "ℹ reading SHA256SUMS stopped after 5 s", "ℹ
// only the first 16 checksum files were read".
std::string VerdictText(const TVerdict& Verdict);
// "SHA-256" for "SHA256", "SHA-1" for "SHA1"; other names as they are.
std::string ReadableTypeName(const std::string& TypeName);
// The offer to hash the file again with the type a sidecar holds: "Hash
// again as SHA-256".
std::string HashAgainText(const std::string& TypeName);

// The verdict of the digests a sidecar named Source gives, for Digest of the
// type Hashed: a match when one of Hashed's type equals it, else a mismatch
// when there is one of that type, else the first other type it holds.
// Nothing when Published is empty.
std::optional<TVerdict> SidecarVerdict(const std::vector<TPublishedDigest>& Published,
                                       const std::string& Source, const TDigestType& Hashed,
                                       const std::string& Digest);

// The verdict of the sidecars of the file at FilePath, hashed with Hashed to
// Digest: the first sidecar (SidecarNames order) whose verdict is a match or
// mismatch, else the first that holds another type, else, when Limits
// stopped the lookup, a ReadInPart verdict saying which. Sidecars that
// cannot be read (a FIFO or device is never opened, so this never waits on
// one) are passed over. Nothing when no sidecar speaks of the file, and
// when Limits.Quit was set.
std::optional<TVerdict> LookForSidecar(const std::string& FilePath, const TDigestType& Hashed,
                                       const std::string& Digest, const TSidecarLimits& Limits = {});

// The clipboard's verdict on Digest of the file named FileName, hashed with
// Type. The clipboard's Text may give a digest alone (blanks around it, any
// case), a tagged one ("sha256:HEX"), or checksum lines (one naming the
// file, by the name part of its path). A digest that names or fits Type is
// compared: a match or a mismatch. One that names another type, or has
// another type's length, is OtherType, naming that type (for a length, the
// usual type of it: "SHA256" for 64 digits). An untagged digest of Type's
// length is compared too, but when Type is not the usual type of that
// length (BLAKE3 or SHA3-256 at 64 digits, XXH128 at 32), a digest that
// differs is most likely of the usual type: OtherType rather than a
// mismatch. Nothing when the text gives no digest for the file.
std::optional<TVerdict> ClipboardVerdict(std::string_view Text, const TDigestType& Type,
                                         std::string_view FileName, const std::string& Digest);

// The type of the digest Text when it is one: TypeName names a type the
// catalogue knows and Text is that type's length of hex digits. Nothing for
// the type "none", a failure's text or a notice.
std::optional<TDigestType> DigestTypeOfResult(const std::string& TypeName, const std::string& Text);
