// Reader of Windows shell link files (.lnk), after the published MS-SHLLINK
// format: bytes in, the stored target paths out. Portable code without host
// calls, so it can be fuzzed on its own; GetShortcutTarget decides which path
// to use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The largest shell link file that is read; a bigger file is not a link.
inline constexpr size_t MaxShellLinkSize = 1024 * 1024;

// The target paths a shell link stores, in UTF-8. Empty when not stored.
struct TShellLinkPaths {
  // StringData's RELATIVE_PATH as stored (Windows separators "\").
  std::string RelativePath;
  // LinkInfo's LocalBasePath followed by its CommonPathSuffix, as stored.
  std::string LocalBasePath;
};

// Reads Data as a shell link: the header (size 0x4C and the shell link class
// id), the LinkTargetIDList (skipped by its size), LinkInfo, StringData and
// the ExtraData blocks up to the terminal block. Gives false when any part is
// missing, truncated, oversized or inconsistent; never reads outside Data.
// Strings stored as UTF-16LE are converted to UTF-8 (an unpaired surrogate
// becomes U+FFFD); 8-bit strings are kept as their bytes. A stored string
// ends at its first NUL character.
bool ParseShellLink(std::span<const uint8_t> Data, TShellLinkPaths& Paths);

// UTF-16LE code units (Bytes holds 2 per unit) to UTF-8, stopping at the
// first NUL unit. An unpaired surrogate becomes U+FFFD; an odd last byte is
// ignored.
std::string Utf16LeToUtf8(std::span<const uint8_t> Bytes);
