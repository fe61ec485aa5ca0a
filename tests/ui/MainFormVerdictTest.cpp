// The main window's verdict row: a dropped file with a checksum file beside
// it, the clipboard's digest matching and not, both at once (the checksum
// file first), hashing again with the type a checksum list or the clipboard
// holds; no box, nothing in the log, the row under the digest and over the
// check boxes, gone at Escape.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "DigestField.h"
#include "MainFormFixture.h"
#include "VerdictLabel.h"
#include "myConfig.h"

namespace {

using TText = TJobView::TText;

constexpr const char* kContent = "a published image";

QString VerdictShown(const TMainFormControls& C) {
  return C.Verdict->isVisible() ? C.Verdict->text() : QString();
}

TEST_F(MainFormTest, AChecksumFileBesideADroppedFileShowsItsVerdictUnderTheDigest) {
  const std::string File = MakeFile("disc.iso", kContent);
  MakeFile("disc.iso.SHA256", OracleDigest("SHA256", kContent) + "  disc.iso\n");
  Settings.BeepOnFinish = false;
  Create();
  Ui().ComboBox_CodeType->setCurrentText(QStringLiteral("SHA256"));
  Drop({FileUrl(File)});
  const QString Words = QStringLiteral("\u2714 matches disc.iso.SHA256");
  QTRY_COMPARE(VerdictShown(Ui()), Words);
  EXPECT_EQ(Ui().Verdict->accessibleName(), Words);
  EXPECT_EQ(Ui().Verdict->accessibleDescription(), Words);
  EXPECT_FALSE(Ui().HashAgainAs->isVisible());
  EXPECT_TRUE(Requests.empty());
  EXPECT_FALSE(std::filesystem::exists(LogFileName));

  // Under the digest, over the check boxes, wide enough for its words.
  const QRect Row = Ui().Verdict->geometry();
  EXPECT_GE(Row.top(), Ui().LabeledEdit_Hash->geometry().bottom());
  EXPECT_LE(Row.bottom(), Ui().CheckBox_CompareToNextFile->geometry().top());
  EXPECT_GE(Row.height(), Ui().Verdict->fontMetrics().height());
  EXPECT_LE(Ui().Verdict->fontMetrics().horizontalAdvance(Words), Row.width());
  EXPECT_TRUE(Ui().Bevel_FileInfo->geometry().contains(Row));

  QTest::keyClick(&Form(), Qt::Key_Escape);
  EXPECT_FALSE(Ui().Verdict->isVisible());
  EXPECT_EQ(Form().height(), 364);
}

TEST_F(MainFormTest, TheClipboardsDigestMatchesOrNotAfterTheChecksumFile) {
  const std::string File = MakeFile("disc.iso", kContent);
  Settings.BeepOnFinish = false;
  Create();
  Ui().ComboBox_CodeType->setCurrentText(QStringLiteral("SHA1"));
  const std::string Digest = OracleDigest("SHA1", kContent);

  QApplication::clipboard()->setText(QString::fromStdString("  sha1:" + Digest + "\n"));
  Drop({FileUrl(File)});
  QTRY_COMPARE(VerdictShown(Ui()), QStringLiteral("\u2714 matches the digest on the clipboard"));

  QApplication::clipboard()->setText(QString::fromStdString(OracleDigest("SHA1", "another image")));
  MakeFile("SHA1SUMS", Digest + " *disc.iso\n");
  Drop({FileUrl(File)});
  QTRY_COMPARE(VerdictShown(Ui()), QStringLiteral("\u2714 matches SHA1SUMS\n"
                                                  "\u2718 does NOT match the digest on the clipboard"));
  EXPECT_TRUE(Requests.empty());

  // Text that is no digest shows nothing.
  std::filesystem::remove(Folder() + "/SHA1SUMS");
  QApplication::clipboard()->setText(QStringLiteral("hello"));
  Drop({FileUrl(File)});
  ASSERT_TRUE(WaitUntil(
      [this] { return !Form().JobCycle().JobUnderWay() && !Form().JobCycle().LookingForSidecar(); }));
  EXPECT_FALSE(Ui().Verdict->isVisible());
}

// A BLAKE3 digest against sha256sum's line on the clipboard: the window
// names the type the clipboard holds and offers it.
// A long file name makes a long verdict: the offer to hash again goes on a
// line of its own under it rather than cutting the words short.
TEST_F(MainFormTest, AVerdictTooLongToShareItsLineWithTheOfferKeepsItsWords) {
  const std::string File = MakeFile("debian-12.8.0-amd64-netinst.iso", kContent);
  MakeFile("debian-12.8.0-amd64-netinst.iso.md5", OracleDigest("MD5", kContent) + "\n");
  Settings.BeepOnFinish = false;
  Create();
  Drop({FileUrl(File)});
  const QString Words = QStringLiteral("\u2139 debian-12.8.0-amd64-netinst.iso.md5 holds an MD5 digest");
  QTRY_COMPARE(VerdictShown(Ui()), Words);
  ASSERT_TRUE(Ui().HashAgainAs->isVisible());
  const QRect WordsPlace(Ui().Verdict->pos(), QSize(Ui().Verdict->fontMetrics().horizontalAdvance(Words),
                                                    Ui().Verdict->LineHeight()));
  EXPECT_FALSE(Ui().HashAgainAs->geometry().intersects(WordsPlace))
      << "button " << Ui().HashAgainAs->geometry().x() << "," << Ui().HashAgainAs->geometry().y() << " "
      << Ui().HashAgainAs->width() << "x" << Ui().HashAgainAs->height() << " words " << WordsPlace.x() << ","
      << WordsPlace.y() << " " << WordsPlace.width() << "x" << WordsPlace.height();
  EXPECT_LE(WordsPlace.width(), Ui().Verdict->width()) << "the words fit the row";
  // The row and the window grew by the offer's line; the button is on it.
  EXPECT_TRUE(QRect(Ui().Verdict->geometry()).adjusted(0, 0, 0, 2).contains(Ui().HashAgainAs->geometry()));
  EXPECT_GE(Ui().Verdict->height(), 2 * Ui().Verdict->LineHeight() - 2);
}

TEST_F(MainFormTest, TheClipboardsDigestOfAnotherTypeIsOfferedNotCalledAMismatch) {
  const std::string File = MakeFile("disc.iso", kContent);
  Settings.BeepOnFinish = false;
  Create();
  Ui().ComboBox_CodeType->setCurrentText(QStringLiteral("BLAKE3"));
  QApplication::clipboard()->setText(
      QString::fromStdString(OracleDigest("SHA256", kContent) + "  disc.iso\n"));
  Drop({FileUrl(File)});
  QTRY_COMPARE(VerdictShown(Ui()), QStringLiteral("\u2139 the clipboard holds a SHA-256 digest"));
  ASSERT_TRUE(Ui().HashAgainAs->isVisible());
  EXPECT_EQ(Ui().HashAgainAs->text(), QStringLiteral("Hash again as SHA-256"));

  QTest::mouseClick(Ui().HashAgainAs, Qt::LeftButton);
  QTRY_COMPARE(VerdictShown(Ui()), QStringLiteral("\u2714 matches the digest on the clipboard"));
  EXPECT_EQ(Ui().ComboBox_CodeType->currentText(), QStringLiteral("SHA256"));
}

class HashAgainTest : public MainFormTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HashAgainTest, OneClickHashesAgainWithTheTypeTheListHolds) {
  const std::string File = MakeFile("disc.iso", kContent);
  MakeFile("MD5SUMS", OracleDigest("MD5", kContent) + "  disc.iso\n");
  Settings.BeepOnFinish = false;
  Settings.WriteResultsToLogFile = true;
  Settings.RecalculateHashOnHashTypeChange = GetParam();
  Create();
  ASSERT_EQ(Ui().ComboBox_CodeType->currentText(), QStringLiteral("SHA1"));
  Drop({FileUrl(File)});
  QTRY_COMPARE(VerdictShown(Ui()), QStringLiteral("\u2139 MD5SUMS holds an MD5 digest"));
  ASSERT_TRUE(Ui().HashAgainAs->isVisible());
  EXPECT_EQ(Ui().HashAgainAs->text(), QStringLiteral("Hash again as MD5"));
  EXPECT_FALSE(Ui().HashAgainAs->geometry().intersects(QRect(
      Ui().Verdict->pos(),
      QSize(Ui().Verdict->fontMetrics().horizontalAdvance(Ui().Verdict->text()), Ui().Verdict->height()))));

  QTest::mouseClick(Ui().HashAgainAs, Qt::LeftButton);
  QTRY_COMPARE(VerdictShown(Ui()), QStringLiteral("\u2714 matches MD5SUMS"));
  EXPECT_FALSE(Ui().HashAgainAs->isVisible());
  EXPECT_EQ(Ui().ComboBox_CodeType->currentText(), QStringLiteral("MD5"));
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), OracleDigest("MD5", kContent));
  // Hashed once more, whatever the re-hash on a type change says; the log
  // holds the results only, and the saved type stays.
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(ReadLog(), "disc.iso\t" + OracleDigest("SHA1", kContent) + "\r\ndisc.iso\t" +
                           OracleDigest("MD5", kContent) + "\r\n");
  EXPECT_EQ(Settings.CodeType, "SHA1");
}

INSTANTIATE_TEST_SUITE_P(RehashOnTypeChange, HashAgainTest, ::testing::Bool(),
                         [](const auto& Info) { return std::string(Info.param ? "On" : "Off"); });

}  // namespace
