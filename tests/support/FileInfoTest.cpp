// GetFileInfo, AttrToText, the file time conversions and file sizes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>

#include "FileHelpers.h"
#include "ScopedTimeZone.h"
#include "TempFolder.h"

namespace {

// Each test gets a fresh temporary folder holding one file of each kind, so no test sees the
// stamps or permissions another test changed.
class FileInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Regular = Temp.MakeFile("regular.txt", "hello");
    Empty = Temp.MakeFile("empty.dat");
    Hidden = Temp.MakeFile(".hidden", "h");
    ReadOnly = Temp.MakeFile("readonly.txt", "ro");
    // Clearing every write bit is what the table below expects to show as the 'r' attribute.
    chmod(ReadOnly.c_str(), 0444);
    Fifo = Temp / "fifo";
    // ASSERT_EQ inside SetUp stops the setup here, so no test runs without its FIFO.
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0644), 0);
    // Link targets are relative to the link's own folder; the second one points at a name that is
    // never created.
    Link = Temp.MakeLink("link-to-regular", "regular.txt");
    Dangling = Temp.MakeLink("dangling", "missing.txt");
    NonAscii = Temp.MakeFile("grüße 文件.txt", "nonascii");
    Folder = Temp.MakeFolder("folder/sub");
  }

  TTempFolder Temp;
  std::string Regular, Empty, Hidden, ReadOnly, Fifo, Link, Dangling, NonAscii, Folder;
};

// Every one of these fails: a folder, a missing path, a link whose target is missing, an empty
// path, and a regular file followed by a trailing '/'.
TEST_F(FileInfoTest, FalseForFoldersMissingPathsAndDanglingLinks) {
  TFileInfoRecord Info;
  EXPECT_FALSE(GetFileInfo(Temp.Path(), Info));
  EXPECT_FALSE(GetFileInfo(Folder, Info));
  EXPECT_FALSE(GetFileInfo(Temp / "missing.txt", Info));
  EXPECT_FALSE(GetFileInfo(Dangling, Info));
  EXPECT_FALSE(GetFileInfo("", Info));
  EXPECT_FALSE(GetFileInfo(Regular + "/", Info));
}

// The attribute text has one position per bit, in the order AttrToText uses: 'h' at 1, 's' at 2,
// 'l' at 6, 'n' at 7. The link case shows its own 'l' bit but the size of the file it points to.
TEST_F(FileInfoTest, RecordOfEachKindOfFile) {
  struct TCase {
    std::string Path, Name, Attr;
    int64_t Size;
  };
  const TCase Cases[] = {
      {Regular, "regular.txt", "-------n---", 5},
      {Empty, "empty.dat", "-------n---", 0},
      {Hidden, ".hidden", "-h---------", 1},
      {ReadOnly, "readonly.txt", "r----------", 2},
      {Fifo, "fifo", "--s--------", 0},
      {Link, "link-to-regular", "------l----", 5},  // through the link
      {NonAscii, "grüße 文件.txt", "-------n---", 8},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Path);
    TFileInfoRecord Info;
    // ASSERT_TRUE ends the loop at the first path whose record cannot be read, so later checks
    // never run on an empty record.
    ASSERT_TRUE(GetFileInfo(Case.Path, Info));
    EXPECT_EQ(Info.Path, Case.Path);
    EXPECT_EQ(Info.Name, Case.Name);
    EXPECT_EQ(Info.Attr, Case.Attr);
    EXPECT_EQ(Info.Size, Case.Size);
  }
}

// The path is not normalised: the double slash and "folder/.." are kept, and only the text after
// the last '/' becomes Name.
TEST_F(FileInfoTest, PathStaysAsGivenAndNameIsItsLastPart) {
  std::string Given = Temp.Path() + "//folder/../regular.txt";
  TFileInfoRecord Info;
  ASSERT_TRUE(GetFileInfo(Given, Info));
  EXPECT_EQ(Info.Path, Given);
  EXPECT_EQ(Info.Name, "regular.txt");
}

// Only ASCII letters are raised; the multi-byte UTF-8 characters pass through unchanged.
TEST_F(FileInfoTest, DosNameIsTheNameWithAsciiCapitals) {
  TFileInfoRecord Info;
  ASSERT_TRUE(GetFileInfo(Temp.MakeFile("readme.txt"), Info));
  EXPECT_EQ(Info.DosName, "README.TXT");
  ASSERT_TRUE(GetFileInfo(NonAscii, Info));
  EXPECT_EQ(Info.DosName, "GRüßE 文件.TXT");
  ASSERT_TRUE(GetFileInfo(Temp.MakeFile("Mixed-Case_1.tar.gz"), Info));
  EXPECT_EQ(Info.DosName, "MIXED-CASE_1.TAR.GZ");
}

// The eleven letters stand for bits 0x1 to 0x1000 in ascending order, skipping 0x200 and 0x400;
// for example 0x820 sets 'a' (0x20) and 'c' (0x800).
TEST(AttrToText, Table) {
  const std::pair<uint32_t, const char*> Cases[] = {
      {0, "-----------"},
      {0x20, "-----a-----"},        // archive only
      {0x21, "r----a-----"},        // read-only and archive
      {0x80, "-------n---"},        // normal
      {0x820, "-----a---c-"},       // compressed archive
      {0x1FFF, "rhsvdalntco"},      // every shown bit
      {0x600, "-----------"},       // 0x200 and 0x400 have no position
      {0xFFFFE000, "-----------"},  // nor any bit above 0x1000
      {0x1000 | 0x10 | 0x4, "--s-d-----o"},
  };
  for (const auto& [Bits, Text] : Cases) EXPECT_EQ(AttrToText(Bits), Text) << std::hex << Bits;
}

// A file time from a UTC calendar moment (independent of the code under test).
int64_t FileTimeOf(int Year, unsigned Month, unsigned Day, int Hour, int Minute, int Second, int Milli) {
  using namespace std::chrono;
  sys_days Date = year{Year} / month{Month} / day{Day};
  // Days since 1970 times 86,400 plus the time of day gives Unix seconds, which are negative
  // before 1970: 1969-12-31 23:59:59 gives -1.
  int64_t Unix = Date.time_since_epoch().count() * 86'400 + Hour * 3600 + Minute * 60 + Second;
  // Shifting by 11,644,473,600 seconds moves the epoch from 1970 to 1601, and the count is in 100
  // ns units; 1970-01-01 00:00 gives 116,444,736,000,000,000.
  return (Unix + 11'644'473'600) * 10'000'000 + Milli * 10'000;
}

std::string Show(const TLocalDateTime& T) {
  char Text[64];
  snprintf(Text, sizeof Text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", T.Year, T.Month, T.Day, T.Hour, T.Minute,
           T.Second, T.Millisecond);
  return Text;
}

TEST(FileTimeFromUnix, EpochAndClamping) {
  EXPECT_EQ(FileTimeFromUnix(0, 0), 116'444'736'000'000'000);
  EXPECT_EQ(FileTimeFromUnix(-11'644'473'600, 0), 0);
  // The 999,999,999 ns truncate to 9,999,999 units, and 1 s adds 10,000,000 units, which gives
  // 19,999,999.
  EXPECT_EQ(FileTimeFromUnix(1, 999'999'999), 116'444'736'000'000'000 + 19'999'999);
  // A result that would overflow is clamped to the int64 limit instead of wrapping around.
  EXPECT_EQ(FileTimeFromUnix(INT64_MAX, 0), INT64_MAX);
  EXPECT_EQ(FileTimeFromUnix(INT64_MIN, 0), INT64_MIN);
  // 922,337,203,685 seconds times 10^7 still fits, but adding the 1601 shift would pass INT64_MAX,
  // so the result is clamped.
  EXPECT_EQ(FileTimeFromUnix(INT64_MAX / 10'000'000, 999'999'999), INT64_MAX);
}

// Each moment shown with the offset in force at that moment: winter times an
// hour ahead of UTC, summer times two, on both sides of both switches.
TEST(FileTimeToLocal, UsesTheOffsetInForceAtTheMoment) {
  // The changes happen at 01:00 UTC: on 31 March local time jumps from 01:59:59.999 to 03:00, and
  // on 27 October it falls back from 02:59:59.999 to 02:00.
  TScopedTimeZone Zone(BerlinTimeZone());
  const std::pair<int64_t, const char*> Cases[] = {
      {FileTimeOf(2024, 1, 15, 12, 0, 0, 0), "2024-01-15 13:00:00.000"},
      {FileTimeOf(2024, 7, 1, 12, 0, 0, 250), "2024-07-01 14:00:00.250"},
      {FileTimeOf(2024, 3, 31, 0, 59, 59, 999), "2024-03-31 01:59:59.999"},
      {FileTimeOf(2024, 3, 31, 1, 0, 0, 0), "2024-03-31 03:00:00.000"},
      {FileTimeOf(2024, 10, 27, 0, 59, 59, 999), "2024-10-27 02:59:59.999"},
      {FileTimeOf(2024, 10, 27, 1, 0, 0, 0), "2024-10-27 02:00:00.000"},
      {FileTimeOf(2023, 12, 31, 23, 30, 0, 5), "2024-01-01 00:30:00.005"},
  };
  for (const auto& [FileTime, Text] : Cases) EXPECT_EQ(Show(FileTimeToLocal(FileTime)), Text);
}

// "UTC0" is a POSIX zone string with no offset, so the local fields equal the UTC calendar fields.
TEST(FileTimeToLocal, UtcZoneGivesTheCalendarFields) {
  TScopedTimeZone Zone("UTC0");
  EXPECT_EQ(Show(FileTimeToLocal(0)), "1601-01-01 00:00:00.000");
  EXPECT_EQ(Show(FileTimeToLocal(FileTimeOf(2000, 2, 29, 23, 59, 59, 999))), "2000-02-29 23:59:59.999");
  EXPECT_EQ(Show(FileTimeToLocal(FileTimeOf(1969, 12, 31, 23, 59, 59, 1))), "1969-12-31 23:59:59.001");
}

TEST(FileTimeToLocal, TimesOutsideTheCalendarStillFillTheRecord) {
  {
    // A zero time seen west of Greenwich would fall before 1601.
    TScopedTimeZone Zone("EST5");
    // Zero, negative and minimum times all come out as the first moment of 1601 instead of a date
    // before it.
    EXPECT_EQ(Show(FileTimeToLocal(0)), "1601-01-01 00:00:00.000");
    EXPECT_EQ(Show(FileTimeToLocal(INT64_MIN)), "1601-01-01 00:00:00.000");
    EXPECT_EQ(Show(FileTimeToLocal(-1)), "1601-01-01 00:00:00.000");
  }
  TScopedTimeZone Zone(BerlinTimeZone());
  TLocalDateTime Zero = FileTimeToLocal(0);
  EXPECT_EQ(Zero.Year, 1601);
  EXPECT_EQ(Zero.Month, 1);
  EXPECT_EQ(Zero.Day, 1);
  // Hour 0 or 1 is accepted, so the offset the zone database gives for 1601 does not matter.
  EXPECT_LE(Zero.Hour, 1);
  TLocalDateTime Last = FileTimeToLocal(INT64_MAX);
  EXPECT_EQ(Last.Year, 30828);
  EXPECT_GE(Last.Month, 1);
  EXPECT_LE(Last.Month, 12);
  // INT64_MAX mod 10^7 is 4,775,807 units of 100 ns, which is 477 ms; no zone offset changes this
  // field.
  EXPECT_EQ(Last.Millisecond, 477);
}

// Seconds between two local date-times, each read as if it were UTC.
int64_t SecondsBetween(const TLocalDateTime& A, const TLocalDateTime& B) {
  // Milliseconds are dropped and the division turns 100 ns units into whole seconds.
  auto Seconds = [](const TLocalDateTime& T) {
    return FileTimeOf(T.Year, static_cast<unsigned>(T.Month), static_cast<unsigned>(T.Day), T.Hour, T.Minute,
                      T.Second, 0) /
           10'000'000;
  };
  return Seconds(B) - Seconds(A);
}

TEST_F(FileInfoTest, TimesAreTheFileStampsInLocalTime) {
  TScopedTimeZone Zone(BerlinTimeZone());
  struct timespec Stamps[2] = {};
  // Dividing by 10^7 and removing the 1601 shift turns the file time back into Unix seconds for
  // utimensat.
  Stamps[0].tv_sec = (FileTimeOf(2024, 1, 15, 12, 0, 0, 0) / 10'000'000) - 11'644'473'600;  // access
  Stamps[0].tv_nsec = 999'000'000;
  Stamps[1].tv_sec = (FileTimeOf(2024, 7, 1, 12, 0, 0, 0) / 10'000'000) - 11'644'473'600;  // write
  Stamps[1].tv_nsec = 250'000'000;
  // In the timespec array, index 0 is the access time and index 1 the modification time.
  ASSERT_EQ(utimensat(AT_FDCWD, Regular.c_str(), Stamps, 0), 0);

  TFileInfoRecord Info;
  ASSERT_TRUE(GetFileInfo(Regular, Info));
  EXPECT_EQ(Show(Info.TimeLastAccess), "2024-01-15 13:00:00.999");
  EXPECT_EQ(Show(Info.TimeLastModified), "2024-07-01 14:00:00.250");
  // Made moments ago: birth time or status-change time, both now.
  struct timespec Now {};
  clock_gettime(CLOCK_REALTIME, &Now);
  // The current time goes through the same conversion, so both sides of the comparison carry the
  // same zone offset.
  TLocalDateTime Current = FileTimeToLocal(FileTimeFromUnix(Now.tv_sec, 0));
  EXPECT_LE(std::llabs(SecondsBetween(Info.TimeCreated, Current)), 120) << Show(Info.TimeCreated);
}

// Folders, missing paths and the empty path all count as 0 bytes, and a link counts its target's
// size; the total is 5+0+2+5+8 = 20.
TEST_F(FileInfoTest, FileSizes) {
  EXPECT_EQ(GetFileSizeByName(Regular), 5);
  EXPECT_EQ(GetFileSizeByName(Link), 5);
  EXPECT_EQ(GetFileSizeByName(Empty), 0);
  EXPECT_EQ(GetFileSizeByName(Folder), 0);
  EXPECT_EQ(GetFileSizeByName(Temp / "missing.txt"), 0);
  EXPECT_EQ(GetFileSizeByName(""), 0);
  EXPECT_EQ(GetTotalSize({}), 0);
  EXPECT_EQ(GetTotalSize({Regular, Temp / "missing.txt", ReadOnly, Link, NonAscii}), 5 + 0 + 2 + 5 + 8);
}

}  // namespace
