// The option lists hold their entries from the program's start, before and
// without InitConfig: loading the settings before InitConfig (a start-up
// order that slipped) still takes every list-valued setting. A program of
// its own, so that nothing has called InitConfig before the test runs.
#include <gtest/gtest.h>

#include "OptionLists.h"
#include "TempFolder.h"
#include "myConfig.h"

TEST(StartUpOrder, LoadSettingsBeforeInitConfigTakesTheListValues) {
  ASSERT_TRUE(IniFileName.empty()) << "InitConfig ran before this test";
  ExpectTheOptionLists();

  TTempFolder Folder;
  IniFileName = Folder / "Vorbin.ini";
  WriteFileBytes(
      IniFileName,
      "[Formats]\r\nCodeType=MD5\r\nDateFormat=dd mmmm yyyy\r\nTimeFormat=h:mm\r\nSizeFormat=auto\r\n"
      "[Threads]\r\nThreadPriority=Idle\r\n");
  LoadSettings();
  EXPECT_EQ(Settings.CodeType, "MD5");
  EXPECT_EQ(Settings.DateFormat, "dd mmmm yyyy");
  EXPECT_EQ(Settings.TimeFormat, "h:mm");
  EXPECT_EQ(Settings.SizeFormat, "auto");
  EXPECT_EQ(Settings.ThreadPriority, "Idle");

  // InitConfig afterwards sets the paths and leaves the lists as they are.
  InitConfig(Folder.Path());
  EXPECT_EQ(IniFileName, Folder / "Vorbin.ini");
  EXPECT_EQ(CodeTypeList,
            (TStringsArray{"MD5", "SHA1", "CRC32", "ELF", "SHA256", "SHA512", "SHA224", "SHA384", "SHA3-256",
                           "SHA3-512", "BLAKE2b", "BLAKE3", "XXH64", "XXH3", "XXH128", "none"}));
}
