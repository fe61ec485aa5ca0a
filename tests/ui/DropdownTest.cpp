// FillDropDown with a real QComboBox: entries in order, selection without
// regard to letter case, the first entry as fallback, no signals.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>

#include "DropDown.h"

namespace {

QStringList Entries(const QComboBox& Box) {
  QStringList Texts;
  for (int I = 0; I < Box.count(); ++I) Texts << Box.itemText(I);
  return Texts;
}

// The configuration is pointed at a folder that does not exist, once for the whole suite. Each
// test gets a fresh, empty Box.
class FillDropDownTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitConfig("/nonexistent/"); }
  QComboBox Box;
};

}  // namespace

TEST_F(FillDropDownTest, SelectsTheCurrentValueWithoutRegardToCaseElseTheFirst) {
  struct TCase {
    const TStringsArray* Options;
    const char* Current;
    const char* Selected;
  };
  // A match ignores case, so "sha1" selects "SHA1". A value found in no entry selects the first
  // one: "dd.mm.yyyy" gives "dd/mm/yyyy", "" gives "MD5", and "Fast" gives "Idle".
  const std::vector<TCase> Cases = {
      {&DateFormatList, "dd.mm.yyyy", "dd/mm/yyyy"},
      {&CodeTypeList, "sha1", "SHA1"},
      {&CodeTypeList, "CRC32", "CRC32"},
      {&CodeTypeList, "sha256", "SHA256"},
      {&CodeTypeList, "SHA512", "SHA512"},
      {&CodeTypeList, "NONE", "none"},
      {&CodeTypeList, "", "MD5"},
      {&SizeFormatList, "KB", "Kb"},
      {&TimeFormatList, "H:MM", "h:mm"},
      {&ThreadPriorityList, "Fast", "Idle"},
  };
  // The same Box is refilled for each case, so the count check also shows that the old entries are
  // replaced rather than added to.
  for (const TCase& Case : Cases) {
    FillDropDown(&Box, *Case.Options, Case.Current);
    EXPECT_EQ(Box.count(), static_cast<int>(Case.Options->size())) << Case.Current;
    EXPECT_EQ(Box.currentText().toStdString(), Case.Selected) << Case.Current;
  }
}

TEST_F(FillDropDownTest, ReplacesTheEntriesInTheirOrderAndLeavesTheFieldAlone) {
  Box.addItems({QStringLiteral("old"), QStringLiteral("entries")});
  // Current is held in a named string so that the test can check afterwards that it is unchanged.
  std::string Current = "dd.mm.yyyy";
  FillDropDown(&Box, DateFormatList, Current);
  EXPECT_EQ(Entries(Box), (QStringList{QStringLiteral("dd/mm/yyyy"), QStringLiteral("dd-mm-yyyy"),
                                       QStringLiteral("dd-mmm-yyyy"), QStringLiteral("dd mmmm yyyy")}));
  EXPECT_EQ(Current, "dd.mm.yyyy");
}

TEST_F(FillDropDownTest, TheHashTypesInTheirOrderNoneLast) {
  FillDropDown(&Box, CodeTypeList, "SHA256");
  EXPECT_EQ(Entries(Box),
            (QStringList{QStringLiteral("MD5"), QStringLiteral("SHA1"), QStringLiteral("CRC32"),
                         QStringLiteral("ELF"), QStringLiteral("SHA256"), QStringLiteral("SHA512"),
                         QStringLiteral("SHA224"), QStringLiteral("SHA384"), QStringLiteral("SHA3-256"),
                         QStringLiteral("SHA3-512"), QStringLiteral("BLAKE2b"), QStringLiteral("BLAKE3"),
                         QStringLiteral("XXH64"), QStringLiteral("XXH3"), QStringLiteral("XXH128"),
                         QStringLiteral("none")}));
  // Index 4 is SHA256 in the order listed above.
  EXPECT_EQ(Box.currentIndex(), 4);
}

TEST_F(FillDropDownTest, AnEmptyListLeavesNothingSelected) {
  FillDropDown(&Box, CodeTypeList, "MD5");
  // Emptying a filled box leaves a count of 0 and a current index of -1.
  FillDropDown(&Box, TStringsArray{}, "MD5");
  EXPECT_EQ(Box.count(), 0);
  EXPECT_EQ(Box.currentIndex(), -1);
}

TEST_F(FillDropDownTest, TheFirstOfEqualEntriesIsSelectedAndTextsAreUtf8) {
  // "B" and "b" both match "b" when case is ignored; the earlier one, at index 2, is chosen. Entry
  // 1 shows that texts are read as UTF-8.
  FillDropDown(&Box, TStringsArray{"a", "\xC3\xA9t\xC3\xA9", "B", "b"}, "b");
  EXPECT_EQ(Box.currentIndex(), 2);
  EXPECT_EQ(Box.itemText(1), QStringLiteral("\u00E9t\u00E9"));
}

TEST_F(FillDropDownTest, FillingEmitsNoSignals) {
  FillDropDown(&Box, CodeTypeList, "MD5");
  // The spy starts after the first fill, so only the second fill counts. That fill moves the
  // selection from MD5 to ELF, yet no currentIndexChanged signal is emitted.
  const QSignalSpy Changed(&Box, &QComboBox::currentIndexChanged);
  FillDropDown(&Box, CodeTypeList, "ELF");
  EXPECT_EQ(Box.currentText(), QStringLiteral("ELF"));
  EXPECT_EQ(Changed.count(), 0);
}
