// Shell link (.lnk) reader. Every field is read through a bounds check against
// the structure that holds it, and every size only moves forward, so no input
// can make the reader look outside the bytes or go round in a loop.
#include "ShellLink.h"

#include <array>
#include <utility>

namespace {

constexpr uint32_t ShellLinkHeaderSize = 0x4C;
// 00021401-0000-0000-C000-000000000046 as stored (first three groups little
// endian).
constexpr std::array<uint8_t, 16> ShellLinkClassId = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                      0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// LinkFlags.
constexpr uint32_t HasLinkTargetIDList = 0x1;
constexpr uint32_t HasLinkInfo = 0x2;
constexpr uint32_t HasName = 0x4;
constexpr uint32_t HasRelativePath = 0x8;
constexpr uint32_t HasWorkingDir = 0x10;
constexpr uint32_t HasArguments = 0x20;
constexpr uint32_t HasIconLocation = 0x40;
constexpr uint32_t IsUnicode = 0x80;
constexpr uint32_t ForceNoLinkInfo = 0x100;

// LinkInfoFlags.
constexpr uint32_t VolumeIDAndLocalBasePath = 0x1;

// LinkInfo header sizes: without and with the Unicode offsets.
constexpr uint32_t LinkInfoHeaderMin = 0x1C;
constexpr uint32_t LinkInfoHeaderUnicode = 0x24;

// The first BlockSize below this ends the ExtraData blocks.
constexpr uint32_t TerminalBlockLimit = 4;
// BlockSize and BlockSignature of an ExtraData block.
constexpr uint32_t ExtraDataBlockMin = 8;

bool Fits(std::span<const uint8_t> Data, size_t At, size_t Count) {
  return At <= Data.size() && Data.size() - At >= Count;
}

bool ReadU16(std::span<const uint8_t> Data, size_t At, uint32_t& Value) {
  if (!Fits(Data, At, 2)) return false;
  Value = static_cast<uint32_t>(Data[At]) | (static_cast<uint32_t>(Data[At + 1]) << 8);
  return true;
}

bool ReadU32(std::span<const uint8_t> Data, size_t At, uint32_t& Value) {
  if (!Fits(Data, At, 4)) return false;
  Value = static_cast<uint32_t>(Data[At]) | (static_cast<uint32_t>(Data[At + 1]) << 8) |
          (static_cast<uint32_t>(Data[At + 2]) << 16) | (static_cast<uint32_t>(Data[At + 3]) << 24);
  return true;
}

void AppendUtf8(std::string& Out, uint32_t CodePoint) {
  if (CodePoint < 0x80) {
    Out += static_cast<char>(CodePoint);
  } else if (CodePoint < 0x800) {
    Out += static_cast<char>(0xC0 | (CodePoint >> 6));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else if (CodePoint < 0x10000) {
    Out += static_cast<char>(0xE0 | (CodePoint >> 12));
    Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (CodePoint >> 18));
    Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  }
}

// 8-bit text up to its first NUL byte.
std::string AnsiText(std::span<const uint8_t> Bytes) {
  std::string Text;
  for (uint8_t Byte : Bytes) {
    if (Byte == 0) break;
    Text += static_cast<char>(Byte);
  }
  return Text;
}

// A NUL-terminated string of CharSize-byte characters starting at Offset
// inside Block; false when the terminator is missing. Offset 0 stands for no
// string; an offset inside the block's header is malformed.
bool TerminatedText(std::span<const uint8_t> Block, uint32_t HeaderSize, uint32_t Offset, size_t CharSize,
                    std::string& Text) {
  Text.clear();
  if (Offset == 0) return true;
  if (Offset < HeaderSize || Offset >= Block.size()) return false;
  for (size_t At = Offset; Fits(Block, At, CharSize); At += CharSize) {
    bool Nul = Block[At] == 0 && (CharSize == 1 || Block[At + 1] == 0);
    if (Nul) {
      auto Chars = Block.subspan(Offset, At - Offset);
      Text = CharSize == 1 ? AnsiText(Chars) : Utf16LeToUtf8(Chars);
      return true;
    }
  }
  return false;
}

// LinkInfo: the local base path followed by the common path suffix.
bool ReadLinkInfo(std::span<const uint8_t> Block, std::string& LocalBasePath) {
  uint32_t HeaderSize = 0, Flags = 0, BaseOffset = 0, SuffixOffset = 0;
  if (!ReadU32(Block, 4, HeaderSize) || !ReadU32(Block, 8, Flags) || !ReadU32(Block, 16, BaseOffset) ||
      !ReadU32(Block, 24, SuffixOffset))
    return false;
  if (HeaderSize < LinkInfoHeaderMin || HeaderSize > Block.size()) return false;

  uint32_t BaseOffsetUnicode = 0, SuffixOffsetUnicode = 0;
  if (HeaderSize >= LinkInfoHeaderUnicode &&
      (!ReadU32(Block, 28, BaseOffsetUnicode) || !ReadU32(Block, 32, SuffixOffsetUnicode)))
    return false;

  std::string Base, Suffix;
  if (Flags & VolumeIDAndLocalBasePath) {
    bool Read = BaseOffsetUnicode != 0 ? TerminatedText(Block, HeaderSize, BaseOffsetUnicode, 2, Base)
                                       : TerminatedText(Block, HeaderSize, BaseOffset, 1, Base);
    if (!Read) return false;
  }
  bool SuffixRead = SuffixOffsetUnicode != 0
                        ? TerminatedText(Block, HeaderSize, SuffixOffsetUnicode, 2, Suffix)
                        : TerminatedText(Block, HeaderSize, SuffixOffset, 1, Suffix);
  if (!SuffixRead) return false;

  LocalBasePath.clear();
  if (Base.empty()) return true;  // no local path (a network-only link)
  // The format makes the target by putting the suffix straight after the
  // base path, which then ends with its own separator where one belongs; one
  // added here would name another file ("C:\\Da" + "ten.txt").
  LocalBasePath = Base + Suffix;
  return true;
}

// One StringData entry at At: its character count, then its characters.
bool ReadStringData(std::span<const uint8_t> Data, size_t& At, bool Unicode, std::string* Text) {
  uint32_t Count = 0;
  if (!ReadU16(Data, At, Count)) return false;
  At += 2;
  size_t Bytes = static_cast<size_t>(Count) * (Unicode ? 2 : 1);
  if (!Fits(Data, At, Bytes)) return false;
  if (Text != nullptr) {
    auto Chars = Data.subspan(At, Bytes);
    *Text = Unicode ? Utf16LeToUtf8(Chars) : AnsiText(Chars);
  }
  At += Bytes;
  return true;
}

}  // namespace

std::string Utf16LeToUtf8(std::span<const uint8_t> Bytes) {
  std::string Out;
  size_t Units = Bytes.size() / 2;
  auto Unit = [&](size_t I) {
    return static_cast<uint32_t>(Bytes[2 * I]) | (static_cast<uint32_t>(Bytes[2 * I + 1]) << 8);
  };
  for (size_t I = 0; I < Units; ++I) {
    uint32_t U = Unit(I);
    if (U == 0) break;
    if (U >= 0xD800 && U <= 0xDBFF && I + 1 < Units) {
      uint32_t Low = Unit(I + 1);
      if (Low >= 0xDC00 && Low <= 0xDFFF) {
        AppendUtf8(Out, 0x10000 + ((U - 0xD800) << 10) + (Low - 0xDC00));
        ++I;
        continue;
      }
    }
    if (U >= 0xD800 && U <= 0xDFFF) U = 0xFFFD;
    AppendUtf8(Out, U);
  }
  return Out;
}

bool ParseShellLink(std::span<const uint8_t> Data, TShellLinkPaths& Paths) {
  Paths = {};
  if (Data.size() > MaxShellLinkSize) return false;

  uint32_t HeaderSize = 0, Flags = 0;
  if (!ReadU32(Data, 0, HeaderSize) || HeaderSize != ShellLinkHeaderSize ||
      !Fits(Data, 0, ShellLinkHeaderSize))
    return false;
  for (size_t I = 0; I < ShellLinkClassId.size(); ++I)
    if (Data[4 + I] != ShellLinkClassId[I]) return false;
  ReadU32(Data, 20, Flags);
  size_t At = ShellLinkHeaderSize;

  if (Flags & HasLinkTargetIDList) {
    uint32_t IDListSize = 0;
    if (!ReadU16(Data, At, IDListSize)) return false;
    At += 2;
    if (!Fits(Data, At, IDListSize)) return false;
    At += IDListSize;
  }

  std::string LocalBasePath;
  if (Flags & HasLinkInfo) {
    uint32_t LinkInfoSize = 0;
    if (!ReadU32(Data, At, LinkInfoSize) || LinkInfoSize < LinkInfoHeaderMin || !Fits(Data, At, LinkInfoSize))
      return false;
    if (!ReadLinkInfo(Data.subspan(At, LinkInfoSize), LocalBasePath)) return false;
    At += LinkInfoSize;
  }

  bool Unicode = (Flags & IsUnicode) != 0;
  std::string RelativePath;
  if ((Flags & HasName) && !ReadStringData(Data, At, Unicode, nullptr)) return false;
  if ((Flags & HasRelativePath) && !ReadStringData(Data, At, Unicode, &RelativePath)) return false;
  for (uint32_t Flag : {HasWorkingDir, HasArguments, HasIconLocation})
    if ((Flags & Flag) && !ReadStringData(Data, At, Unicode, nullptr)) return false;

  // ExtraData blocks up to the terminal block; each is at least 8 bytes, so
  // the walk always moves forward.
  for (;;) {
    uint32_t BlockSize = 0;
    if (!ReadU32(Data, At, BlockSize)) return false;
    if (BlockSize < TerminalBlockLimit) break;
    if (BlockSize < ExtraDataBlockMin || !Fits(Data, At, BlockSize)) return false;
    At += BlockSize;
  }

  Paths.RelativePath = std::move(RelativePath);
  // A link that forces its LinkInfo to be ignored has no local base path.
  if (!(Flags & ForceNoLinkInfo)) Paths.LocalBasePath = std::move(LocalBasePath);
  return true;
}
