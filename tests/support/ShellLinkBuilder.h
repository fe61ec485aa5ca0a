// Writes shell link (.lnk) files for the tests, following the published
// MS-SHLLINK layout: header, optional LinkTargetIDList, LinkInfo with a
// VolumeID and ANSI and/or Unicode local base path and suffix, StringData,
// ExtraData blocks and the terminal block.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TLinkSpec {
  bool Unicode = true;  // StringData in UTF-16LE
  bool ForceNoLinkInfo = false;
  std::optional<std::vector<uint8_t>> IDList;  // raw ItemID bytes
  // LinkInfo, present when LocalBasePath or LocalBasePathUnicode is set.
  std::optional<std::string> LocalBasePath;         // ANSI bytes
  std::optional<std::string> LocalBasePathUnicode;  // UTF-8, stored as UTF-16LE
  std::string CommonPathSuffix;                     // ANSI (and Unicode when the above is set)
  std::optional<std::string> Name, RelativePath, WorkingDir, Arguments, IconLocation;
  std::vector<std::vector<uint8_t>> ExtraBlocks;  // each stored with its size and signature
};

class TLinkWriter {
 public:
  static std::vector<uint8_t> Build(const TLinkSpec& Layout) {
    TLinkWriter W;
    uint32_t Flags = 0;
    if (Layout.IDList) Flags |= 0x1;
    bool HasInfo = Layout.LocalBasePath || Layout.LocalBasePathUnicode;
    if (HasInfo) Flags |= 0x2;
    if (Layout.Name) Flags |= 0x4;
    if (Layout.RelativePath) Flags |= 0x8;
    if (Layout.WorkingDir) Flags |= 0x10;
    if (Layout.Arguments) Flags |= 0x20;
    if (Layout.IconLocation) Flags |= 0x40;
    if (Layout.Unicode) Flags |= 0x80;
    if (Layout.ForceNoLinkInfo) Flags |= 0x100;

    W.U32(0x4C);
    const uint8_t ClassId[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    W.Bytes.insert(W.Bytes.end(), ClassId, ClassId + 16);
    W.U32(Flags);
    W.U32(0x20);                                            // FileAttributes: archive
    for (int I = 0; I < 3; ++I) W.U64(0x01D0000000000000);  // three file times
    W.U32(1234);                                            // FileSize
    W.U32(0);                                               // IconIndex
    W.U32(1);                                               // ShowCommand: normal
    W.U16(0);                                               // HotKey
    W.U16(0);
    W.U32(0);
    W.U32(0);

    if (Layout.IDList) {
      W.U16(static_cast<uint16_t>(Layout.IDList->size()));
      W.Bytes.insert(W.Bytes.end(), Layout.IDList->begin(), Layout.IDList->end());
    }
    if (HasInfo) W.LinkInfo(Layout);
    for (const auto* Text :
         {&Layout.Name, &Layout.RelativePath, &Layout.WorkingDir, &Layout.Arguments, &Layout.IconLocation})
      if (*Text) W.StringData(**Text, Layout.Unicode);
    for (const auto& Block : Layout.ExtraBlocks) {
      W.U32(static_cast<uint32_t>(Block.size() + 8));
      W.U32(0xA0000003);
      W.Bytes.insert(W.Bytes.end(), Block.begin(), Block.end());
    }
    W.U32(0);  // terminal block
    return W.Bytes;
  }

  // UTF-8 to UTF-16LE bytes, with a terminating NUL when Terminated.
  static std::vector<uint8_t> Utf16(const std::string& Text, bool Terminated) {
    std::vector<uint8_t> Out;
    auto Unit = [&Out](uint32_t U) {
      Out.push_back(static_cast<uint8_t>(U & 0xFF));
      Out.push_back(static_cast<uint8_t>(U >> 8));
    };
    for (size_t I = 0; I < Text.size();) {
      auto Byte = static_cast<uint8_t>(Text[I]);
      uint32_t Code = 0;
      size_t Length = 1;
      if (Byte < 0x80) {
        Code = Byte;
      } else if ((Byte & 0xE0) == 0xC0) {
        Code = Byte & 0x1Fu;
        Length = 2;
      } else if ((Byte & 0xF0) == 0xE0) {
        Code = Byte & 0x0Fu;
        Length = 3;
      } else {
        Code = Byte & 0x07u;
        Length = 4;
      }
      for (size_t K = 1; K < Length; ++K) Code = (Code << 6) | (static_cast<uint8_t>(Text[I + K]) & 0x3Fu);
      I += Length;
      if (Code >= 0x10000) {
        Code -= 0x10000;
        Unit(0xD800 + (Code >> 10));
        Unit(0xDC00 + (Code & 0x3FF));
      } else {
        Unit(Code);
      }
    }
    if (Terminated) Unit(0);
    return Out;
  }

 private:
  void U16(uint16_t V) {
    Bytes.push_back(static_cast<uint8_t>(V & 0xFF));
    Bytes.push_back(static_cast<uint8_t>(V >> 8));
  }
  void U32(uint32_t V) {
    U16(static_cast<uint16_t>(V & 0xFFFF));
    U16(static_cast<uint16_t>(V >> 16));
  }
  void U64(uint64_t V) {
    U32(static_cast<uint32_t>(V & 0xFFFFFFFF));
    U32(static_cast<uint32_t>(V >> 32));
  }

  void StringData(const std::string& Text, bool Unicode) {
    if (Unicode) {
      std::vector<uint8_t> Units = Utf16(Text, false);
      U16(static_cast<uint16_t>(Units.size() / 2));
      Bytes.insert(Bytes.end(), Units.begin(), Units.end());
    } else {
      U16(static_cast<uint16_t>(Text.size()));
      Bytes.insert(Bytes.end(), Text.begin(), Text.end());
    }
  }

  void LinkInfo(const TLinkSpec& Layout) {
    bool WithUnicode = Layout.LocalBasePathUnicode.has_value();
    uint32_t HeaderSize = WithUnicode ? 0x24 : 0x1C;
    // VolumeID: size, drive type (fixed), serial number, label offset, empty label.
    std::vector<uint8_t> Volume = {0x11, 0, 0, 0, 3, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0x10, 0, 0, 0, 0};
    std::string AnsiBase = Layout.LocalBasePath.value_or("?");
    // Room reserved up front: GCC 12 otherwise warns about the copy of the
    // 17-byte volume record when the first insert grows the vector.
    std::vector<uint8_t> Body;
    Body.reserve(Volume.size() + AnsiBase.size() + Layout.CommonPathSuffix.size() + 512);
    Body.insert(Body.end(), Volume.begin(), Volume.end());
    auto Offset = [&] { return static_cast<uint32_t>(HeaderSize + Body.size()); };
    uint32_t BaseOffset = Offset();
    Body.insert(Body.end(), AnsiBase.begin(), AnsiBase.end());
    Body.push_back(0);
    uint32_t SuffixOffset = Offset();
    Body.insert(Body.end(), Layout.CommonPathSuffix.begin(), Layout.CommonPathSuffix.end());
    Body.push_back(0);
    uint32_t BaseOffsetUnicode = 0, SuffixOffsetUnicode = 0;
    if (WithUnicode) {
      BaseOffsetUnicode = Offset();
      auto Units = Utf16(*Layout.LocalBasePathUnicode, true);
      Body.insert(Body.end(), Units.begin(), Units.end());
      SuffixOffsetUnicode = Offset();
      Units = Utf16(Layout.CommonPathSuffix, true);
      Body.insert(Body.end(), Units.begin(), Units.end());
    }
    U32(static_cast<uint32_t>(HeaderSize + Body.size()));  // LinkInfoSize
    U32(HeaderSize);
    U32(0x1);         // VolumeIDAndLocalBasePath
    U32(HeaderSize);  // VolumeIDOffset
    U32(BaseOffset);
    U32(0);  // CommonNetworkRelativeLinkOffset
    U32(SuffixOffset);
    if (WithUnicode) {
      U32(BaseOffsetUnicode);
      U32(SuffixOffsetUnicode);
    }
    Bytes.insert(Bytes.end(), Body.begin(), Body.end());
  }

  std::vector<uint8_t> Bytes;
};
