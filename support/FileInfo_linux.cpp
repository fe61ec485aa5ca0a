// File information on Linux: statx for the record (birth times), localtime_r for the
// local date-time, stat for sizes.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include "AsciiCase.h"
#include "FileHelpers.h"

namespace {

constexpr int64_t SecondsPerDay = 86'400;
// The earliest year a file time can show.
constexpr int FirstYear = 1601;

int64_t FileTimeOf(const struct statx_timestamp& Stamp) {
  return FileTimeFromUnix(Stamp.tv_sec, Stamp.tv_nsec);
}

// The UTC calendar fields of a count of seconds since 1970 (proleptic
// Gregorian calendar; exact for every 64-bit file time).
TLocalDateTime UtcDateTime(int64_t UnixSeconds, int Millisecond) {
  int64_t Days = UnixSeconds / SecondsPerDay;
  int64_t SecondOfDay = UnixSeconds % SecondsPerDay;
  if (SecondOfDay < 0) {
    SecondOfDay += SecondsPerDay;
    --Days;
  }
  // Days to civil date, counting 400-year eras from 0000-03-01.
  int64_t Z = Days + 719'468;
  int64_t Era = (Z >= 0 ? Z : Z - 146'096) / 146'097;
  int64_t DayOfEra = Z - Era * 146'097;
  int64_t YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36'524 - DayOfEra / 146'096) / 365;
  int64_t DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
  int64_t MonthFromMarch = (5 * DayOfYear + 2) / 153;
  int64_t Month = MonthFromMarch < 10 ? MonthFromMarch + 3 : MonthFromMarch - 9;
  int64_t Year = YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0);

  TLocalDateTime Time;
  Time.Year = static_cast<int>(Year);
  Time.Month = static_cast<int>(Month);
  Time.Day = static_cast<int>(DayOfYear - (153 * MonthFromMarch + 2) / 5 + 1);
  Time.Hour = static_cast<int>(SecondOfDay / 3600);
  Time.Minute = static_cast<int>(SecondOfDay / 60 % 60);
  Time.Second = static_cast<int>(SecondOfDay % 60);
  Time.Millisecond = Millisecond;
  return Time;
}

}  // namespace

std::string NameOfPath(const std::string& Path) {
  const size_t Slash = Path.rfind('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

TLocalDateTime FileTimeToLocal(int64_t FileTime) {
  int64_t Seconds = FileTime / FileTicksPerSecond;
  int64_t Ticks = FileTime % FileTicksPerSecond;
  if (Ticks < 0) {
    Ticks += FileTicksPerSecond;
    --Seconds;
  }
  int Millisecond = static_cast<int>(Ticks / 10'000);
  int64_t UnixSeconds = Seconds - FileTimeEpochToUnix;

  TLocalDateTime Time;
  // The zone's offset at that very moment, so a summer time stays a summer
  // time whatever the season of the day it is shown.
  time_t Moment = static_cast<time_t>(UnixSeconds);
  struct tm Fields {};
  if (localtime_r(&Moment, &Fields) != nullptr) {
    Time.Year = Fields.tm_year + 1900;
    Time.Month = Fields.tm_mon + 1;
    Time.Day = Fields.tm_mday;
    Time.Hour = Fields.tm_hour;
    Time.Minute = Fields.tm_min;
    Time.Second = Fields.tm_sec;
    Time.Millisecond = Millisecond;
  } else {
    Time = UtcDateTime(UnixSeconds, Millisecond);
  }
  // A time shifted before the first day of file times (a zero time seen west
  // of Greenwich) shows as that first day.
  if (Time.Year < FirstYear) Time = TLocalDateTime{FirstYear, 1, 1, 0, 0, 0, 0};
  return Time;
}

bool GetFileInfo(const std::string& Path, TFileInfoRecord& Info) {
  struct statx Status {};
  if (statx(AT_FDCWD, Path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &Status) != 0)
    return false;
  if (S_ISDIR(Status.stx_mode)) return false;

  Info.Path = Path;
  Info.Name = NameOfPath(Path);
  Info.Size = static_cast<int64_t>(Status.stx_size);

  uint32_t Bits = 0;
  if (!(Status.stx_mode & S_IWUSR)) Bits |= FILE_ATTR_READONLY;
  if (!Info.Name.empty() && Info.Name.front() == '.') Bits |= FILE_ATTR_HIDDEN;
  if (!S_ISREG(Status.stx_mode)) Bits |= FILE_ATTR_SYSTEM;
  struct stat Entry {};
  if (lstat(Path.c_str(), &Entry) == 0 && S_ISLNK(Entry.st_mode)) Bits |= FILE_ATTR_LINK;
  if (Status.stx_attributes & STATX_ATTR_COMPRESSED) Bits |= FILE_ATTR_COMPRESSED;
  if (Bits == 0) Bits = FILE_ATTR_NORMAL;
  Info.Attr = AttrToText(Bits);

  Info.DosName = AsciiUpperText(Info.Name);

  bool HasBirthTime = (Status.stx_mask & STATX_BTIME) != 0;
  Info.TimeCreated = FileTimeToLocal(FileTimeOf(HasBirthTime ? Status.stx_btime : Status.stx_ctime));
  Info.TimeLastModified = FileTimeToLocal(FileTimeOf(Status.stx_mtime));
  Info.TimeLastAccess = FileTimeToLocal(FileTimeOf(Status.stx_atime));
  return true;
}

int64_t GetFileSizeByName(const std::string& FileName) {
  struct stat Status {};
  if (FileName.empty() || stat(FileName.c_str(), &Status) != 0) return 0;
  // A folder's own entry counts as empty, as a folder listing shows it.
  if (S_ISDIR(Status.st_mode)) return 0;
  return static_cast<int64_t>(Status.st_size);
}
