// The host-independent file helpers: the attributes text, file time
// arithmetic, priority names and size sums.
#include "FileHelpers.h"

#include <array>
#include <filesystem>
#include <limits>

namespace {

struct TAttrPosition {
  uint32_t Bit;
  char Letter;
};

// One position of the attributes text per attribute bit, in text order.
constexpr std::array<TAttrPosition, 11> AttrPositions = {{
    {FILE_ATTR_READONLY, 'r'},
    {FILE_ATTR_HIDDEN, 'h'},
    {FILE_ATTR_SYSTEM, 's'},
    {FILE_ATTR_VOLUME, 'v'},
    {FILE_ATTR_DIRECTORY, 'd'},
    {FILE_ATTR_ARCHIVE, 'a'},
    {FILE_ATTR_LINK, 'l'},
    {FILE_ATTR_NORMAL, 'n'},
    {FILE_ATTR_TEMPORARY, 't'},
    {FILE_ATTR_COMPRESSED, 'c'},
    {FILE_ATTR_OFFLINE, 'o'},
}};

}  // namespace

std::string AttrToText(uint32_t Bits) {
  std::string Text(AttrPositions.size(), '-');
  for (size_t I = 0; I < AttrPositions.size(); ++I)
    if (Bits & AttrPositions[I].Bit) Text[I] = AttrPositions[I].Letter;
  return Text;
}

int64_t FileTimeFromUnix(int64_t Seconds, uint32_t Nanoseconds) {
  constexpr int64_t Max = std::numeric_limits<int64_t>::max();
  constexpr int64_t Min = std::numeric_limits<int64_t>::min();
  int64_t FileSeconds = 0, Ticks = 0, Result = 0;
  if (__builtin_add_overflow(Seconds, FileTimeEpochToUnix, &FileSeconds)) return Seconds < 0 ? Min : Max;
  if (__builtin_mul_overflow(FileSeconds, FileTicksPerSecond, &Ticks)) return FileSeconds < 0 ? Min : Max;
  if (__builtin_add_overflow(Ticks, static_cast<int64_t>(Nanoseconds / 100), &Result)) return Max;
  return Result;
}

int PriorityFromName(const std::string& Name) {
  for (size_t Level = 0; Level < ThreadPriorityList.size(); ++Level)
    if (SameTextNoCase(ThreadPriorityList[Level], Name)) return static_cast<int>(Level);
  return 3;
}

int64_t GetTotalSize(const TStringsArray& List) {
  int64_t Total = 0;
  for (const std::string& FileName : List)
    if (__builtin_add_overflow(Total, GetFileSizeByName(FileName), &Total))
      return std::numeric_limits<int64_t>::max();
  return Total;
}

std::optional<std::string> AbsolutePath(const std::string& Path) {
  if (Path.empty() || Path.front() == '/') return Path;
  // Without the current folder a relative name has nothing to stand on:
  // putting it under "/" would name another file.
  std::error_code Error;
  const std::filesystem::path Current = std::filesystem::current_path(Error);
  if (Error || Current.empty()) return std::nullopt;
  std::string Absolute = Current.string();
  if (Absolute.back() != '/') Absolute += '/';
  return Absolute + Path;
}
