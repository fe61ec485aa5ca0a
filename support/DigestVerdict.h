// Whether a digest just made matches one published for the file: in a
// checksum file beside it ("linux.iso.sha256", "SHA256SUMS") or on the
// clipboard. The parts that only look at texts are pure; LookForSidecar
// reads the file's folder and may run on any thread.
#pragma once

#include <cstddef>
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

// The most a sidecar is read of: far more than any real list, little enough
// to read at once.
inline constexpr size_t kSidecarReadLimit = 4 * 1024 * 1024;

// The digests that Source (a sidecar of Kind, read up to MaxBytes) gives for
// the file at FilePath: the lines naming it (resolved against the sidecar's
// folder ListFolder, a '\' taken for a '/'), and in a file beside it also a
// line that is a digest alone. Lines naming other files, improper lines and
// what lies past MaxBytes are passed over. Throws std::system_error when
// Source does.
std::vector<TPublishedDigest> ReadPublishedDigests(const TListSource& Source, TSidecarKind Kind,
                                                   const std::string& ListFolder, const std::string& FilePath,
                                                   size_t MaxBytes = kSidecarReadLimit);

// What a verdict says.
enum class TVerdictKind {
  Match,
  Mismatch,
  OtherType,  // the sidecar holds a digest of another type only
};

struct TVerdict {
  TVerdictKind Kind = TVerdictKind::Match;
  std::string Source;     // the sidecar's name; empty for the clipboard
  std::string OtherType;  // with OtherType: the type it holds, as the type list names it ("SHA256")

  bool operator==(const TVerdict&) const = default;
};

// The words shown for a verdict, with their symbol: "✔ matches SHA256SUMS",
// "✘ does NOT match the digest on the clipboard", "ℹ SHA256SUMS holds a
// SHA-256 digest".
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
// mismatch, else the first that holds another type. Sidecars that cannot be
// read (a FIFO or device is never opened, so this never waits on one) are
// passed over; a folder of more than MaxEntries entries is looked at only
// that far. Nothing when no sidecar speaks of the file.
std::optional<TVerdict> LookForSidecar(const std::string& FilePath, const TDigestType& Hashed,
                                       const std::string& Digest, size_t MaxEntries = 100000);

// The digest the clipboard's Text gives for the file named FileName, hashed
// with Type: the text alone (blanks around it, any case), the form
// "sha256:HEX" (the prefix naming Type), or checksum lines of which one
// names the file (the name part of its path) with a digest of Type. Nothing
// for any other text, a digest of another length, or a line naming another
// file only.
std::optional<std::string> ClipboardDigest(std::string_view Text, const TDigestType& Type,
                                           std::string_view FileName);

// The clipboard's verdict for Digest: nothing when the text is no digest
// for the file.
std::optional<TVerdict> ClipboardVerdict(std::string_view Text, const TDigestType& Type,
                                         std::string_view FileName, const std::string& Digest);

// The type of the digest Text when it is one: TypeName names a type the
// catalogue knows and Text is that type's length of hex digits. Nothing for
// the type "none", a failure's text or a notice.
std::optional<TDigestType> DigestTypeOfResult(const std::string& TypeName, const std::string& Text);
