// Any line is read without a crash, and what the reader accepts has a digest
// of the asked length in lower case and a name without a NUL byte; any name written
// by FormatChecksumLine (a name without a NUL byte) is read back unchanged;
// any bytes read as a whole list in small pieces (as an SFV list or not)
// give lines numbered in order, each proper one with at least one type of
// its digest's length.
#include "ChecksumList.h"
#include "ChecksumOutput.h"

#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace {

void Check(bool Holds) {
  if (!Holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  for (const size_t Length : {size_t{8}, size_t{32}, size_t{40}})
    if (const std::optional<TChecksumEntry> Entry = ParseChecksumLine(Text, Length)) {
      Check(Entry->Digest.size() == Length);
      Check(Entry->Digest.find_first_not_of("0123456789abcdef") == std::string::npos);
      Check(Entry->Name.find('\0') == std::string::npos);
    }

  // Any name a file can have (no NUL byte), line breaks included: the
  // written line holds no newline and reads back unchanged.
  if (!Text.empty() && Text.find('\0') == std::string_view::npos) {
    const std::string Line = FormatChecksumLine("0123abcd", Text);
    Check(Line.find('\n') == std::string::npos);
    const std::optional<TChecksumEntry> Back = ParseChecksumLine(Line, 8);
    Check(Back.has_value());
    Check(Back->Name == Text);
    Check(Back->Digest == "0123abcd");
  }

  // Read as an SFV list when the input's first byte is odd.
  TListOptions Options;
  Options.MaxLineBytes = 64;
  Options.Sfv = Size != 0 && (Data[0] & 1) != 0;
  size_t At = 0;
  TChecksumListReader Reader(
      [&](char* Buffer, size_t Room) {
        const size_t Count = std::min({Room, size_t{5}, Text.size() - At});
        std::copy_n(Text.data() + At, Count, Buffer);
        At += Count;
        return Count;
      },
      Options);
  size_t Last = 0;
  while (const std::optional<TListLine> Line = Reader.Next()) {
    Check(Line->Number > Last);
    Last = Line->Number;
    if (!Line->Proper) continue;
    Check(!Line->Types.empty());
    for (const TDigestType& Type : Line->Types) Check(Type.HexLength == Line->Entry.Digest.size());
  }
  return 0;
}
