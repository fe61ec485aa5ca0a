// Fuzz target for the shell link reader: the input as a whole file, and the
// input behind a valid header (its first four bytes as the link flags) so
// the fuzzer reaches the inner structures without a seed corpus. A rejected
// link must give no paths, and every text given must be valid UTF-8 when it
// came from UTF-16.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ShellLink.h"

namespace {

bool ValidUtf8(const std::string& Text) {
  size_t I = 0;
  while (I < Text.size()) {
    auto Lead = static_cast<uint8_t>(Text[I]);
    size_t Length = Lead < 0x80             ? 1
                    : (Lead & 0xE0) == 0xC0 ? 2
                    : (Lead & 0xF0) == 0xE0 ? 3
                    : (Lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (Length == 0 || Text.size() - I < Length) return false;
    for (size_t K = 1; K < Length; ++K)
      if ((static_cast<uint8_t>(Text[I + K]) & 0xC0) != 0x80) return false;
    I += Length;
  }
  return true;
}

void Check(std::span<const uint8_t> Bytes) {
  TShellLinkPaths Paths;
  if (!ParseShellLink(Bytes, Paths) && (!Paths.RelativePath.empty() || !Paths.LocalBasePath.empty()))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::span<const uint8_t> Input(Data, Size);
  Check(Input);
  if (!ValidUtf8(Utf16LeToUtf8(Input))) std::abort();

  static const uint8_t Header[20] = {0x4C, 0x00, 0x00, 0x00, 0x01, 0x14, 0x02, 0x00, 0x00, 0x00,
                                     0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  if (Size < 4) return 0;
  std::vector<uint8_t> Link(Header, Header + sizeof Header);
  Link.insert(Link.end(), Data, Data + 4);  // LinkFlags
  Link.resize(0x4C, 0);
  Link.insert(Link.end(), Data + 4, Data + Size);
  Check(Link);
  return 0;
}
