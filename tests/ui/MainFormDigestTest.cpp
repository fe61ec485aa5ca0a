// The main window's digest: every type's digest shown whole (a long one in
// rows, the window growing by them, the controls under it moving down
// together), copied as one line, its caption naming its own type whatever
// the hash type list shows later, and the compare box wide enough for the
// longest digest.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

#include "DigestField.h"
#include "DigestFieldCheck.h"
#include "MainFormFixture.h"
#include "myThreads.h"

namespace {

using TText = TJobView::TText;

constexpr const char* kContent = "The quick brown fox jumps over the lazy dog";

QString Caption(const TMainFormControls& C) { return C.LabeledEdit_Hash_Caption->text(); }

// The controls under the digest field, at their designed tops in the window.
const std::pair<const char*, int> kBelow[] = {
    {"CheckBox_CompareToNextFile", 297},
    {"CheckBox_WriteResultsToLogFile", 313},
    {"Label1", 314},
    {"ComboBox_CodeType", 302},
    {"SpeedButton_CopyToBuffer", 302},
    {"SpeedButton_CheckHashes", 302},
    {"ProgressBar_Status", 347},
    {"SpeedButton_Resume", 363},
    {"SpeedButton_Pause", 363},
    {"Label_Speed", 368},
};

struct TTypeCase {
  const char* Type;
  int Rows;
};

class MainFormDigestTest : public MainFormTest, public ::testing::WithParamInterface<TTypeCase> {};

TEST_P(MainFormDigestTest, IsShownWholeAndTheControlsUnderItMoveDownTogether) {
  const std::string File = MakeFile("fox.txt", kContent);
  Settings.BeepOnFinish = false;
  Create();
  Ui().ComboBox_CodeType->setCurrentText(QString::fromLatin1(GetParam().Type));
  Form().JobCycle().CommandLineIntake({File});
  ASSERT_TRUE(WaitForIdle());

  const std::string Digest = OracleDigest(GetParam().Type, kContent);
  const TDigestField& Field = *Ui().LabeledEdit_Hash;
  ASSERT_EQ(Shown(TText::LabeledEdit_Hash), Digest);
  EXPECT_EQ(Field.Rows(), GetParam().Rows);
  ExpectShownWhole(Field);
  EXPECT_EQ(Caption(Ui()), QStringLiteral("Hash (%1):").arg(QString::fromLatin1(GetParam().Type)));

  // The window grows by what the rows add; the field keeps its top and width.
  const int Extra = Field.height() - kDigestFieldHeight;
  EXPECT_EQ(Extra > 0, GetParam().Rows > 1);
  EXPECT_EQ(QRect(Field.mapTo(&Form(), QPoint(0, 0)), Field.size()), QRect(16, 275, 353, 18 + Extra));
  EXPECT_EQ(Form().height(), 411 + Extra);
  EXPECT_EQ(Ui().StatusBar_Main->geometry(), QRect(0, 392 + Extra, 385, 19));
  for (const auto& [Name, Top] : kBelow) {
    const auto* Control = Form().findChild<QWidget*>(QString::fromLatin1(Name));
    ASSERT_NE(Control, nullptr) << Name;
    EXPECT_EQ(Control->mapTo(&Form(), QPoint(0, 0)).y(), Top + Extra) << Name;
    EXPECT_TRUE(Control->isVisible()) << Name;
  }
  EXPECT_TRUE(
      Ui().Bevel_FileInfo->geometry().contains(QRect(Field.pos(), Field.size()).adjusted(0, 0, 0, 22)))
      << "the frame holds the field and the row of controls under it";

  // Copying gives the digest as one line.
  QApplication::clipboard()->clear();
  Ui().SpeedButton_CopyToBuffer->click();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Digest);

  // Escape: the designed heights and the plain caption again.
  QTest::keyClick(&Form(), Qt::Key_Escape);
  EXPECT_EQ(Field.height(), kDigestFieldHeight);
  EXPECT_EQ(Form().height(), 364);
  EXPECT_EQ(Caption(Ui()), QStringLiteral("Hash:"));
}

INSTANTIATE_TEST_SUITE_P(Types, MainFormDigestTest,
                         ::testing::Values(TTypeCase{"MD5", 1}, TTypeCase{"SHA1", 1}, TTypeCase{"CRC32", 1},
                                           TTypeCase{"ELF", 1}, TTypeCase{"SHA256", 2},
                                           TTypeCase{"SHA512", 4}, TTypeCase{"SHA224", 2},
                                           TTypeCase{"SHA384", 3}, TTypeCase{"SHA3-512", 4},
                                           TTypeCase{"BLAKE2b", 4}),
                         [](const auto& Info) {
                           std::string Name = Info.param.Type;
                           std::replace(Name.begin(), Name.end(), '-', '_');
                           return Name;
                         });

// While a long digest is being made the field already has its rows, so the
// window does not change its height when the digest arrives.
TEST_F(MainFormTest, ARunningJobHasRoomForItsWholeDigest) {
  const std::string Big = MakeSparseFile("big.bin", 1ull << 30);
  Create();
  Ui().ComboBox_CodeType->setCurrentText(QStringLiteral("SHA512"));
  Form().JobCycle().CommandLineIntake({Big});
  Form().JobCycle().PauseJob();
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), "please wait...");
  EXPECT_EQ(Caption(Ui()), QStringLiteral("Hash (SHA512):"));
  EXPECT_EQ(Ui().LabeledEdit_Hash->Rows(), 4);
  const int Height = Form().height();
  EXPECT_GT(Height, 411);
  QTest::keyClick(&Form(), Qt::Key_Escape);
  EXPECT_EQ(Form().height(), 364);
}

// With the re-hash on a type change off, choosing another type leaves the
// digest under the name of the type that made it; the next job's digest
// gets its own; compare-to-next still compares the two digests.
TEST_F(MainFormTest, ADigestKeepsTheNameOfItsOwnTypeWhenTheListChanges) {
  const std::string A = MakeFile("a.txt", "abc");
  const std::string B = MakeFile("b.txt", "abc");
  Settings.BeepOnFinish = false;
  Create();
  ASSERT_FALSE(Settings.RecalculateHashOnHashTypeChange);
  EXPECT_EQ(Caption(Ui()), QStringLiteral("Hash:"));
  Form().JobCycle().CommandLineIntake({A});
  ASSERT_TRUE(WaitForIdle());
  const std::string Sha1 = OracleDigest("SHA1", "abc");
  EXPECT_EQ(Caption(Ui()), QStringLiteral("Hash (SHA1):"));

  Ui().ComboBox_CodeType->setCurrentText(QStringLiteral("MD5"));
  EXPECT_FALSE(Form().JobCycle().JobUnderWay());
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), Sha1);
  EXPECT_EQ(Caption(Ui()), QStringLiteral("Hash (SHA1):"));
  EXPECT_EQ(Ui().LabeledEdit_Hash->accessibleName(), QStringLiteral("Hash (SHA1)"));
  QApplication::clipboard()->clear();
  Ui().SpeedButton_CopyToBuffer->click();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Sha1);

  Ui().CheckBox_CompareToNextFile->setChecked(true);
  Form().JobCycle().CommandLineIntake({B});
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), OracleDigest("MD5", "abc"));
  EXPECT_EQ(Caption(Ui()), QStringLiteral("Hash (MD5):"));
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_NE(Requests[0].Text.indexOf(QString::fromStdString(Sha1)), -1);

  // "none" makes no digest: the plain caption.
  Ui().ComboBox_CodeType->setCurrentText(QStringLiteral("none"));
  Form().JobCycle().CommandLineIntake({A});
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), "");
  EXPECT_EQ(Caption(Ui()), QStringLiteral("Hash:"));
}

// The compare box shows a pasted SHA-512 digest whole: with the caret at its
// end, its first character is still in view.
TEST_F(MainFormTest, TheCompareBoxShowsAWholeSha512Digest) {
  Create();
  const QString Digest = QString::fromStdString(OracleDigest("SHA512", kContent)).toUpper();
  ASSERT_EQ(Digest.size(), 128);
  const std::unique_ptr<QInputDialog> Box =
      BuildInputBox(&Form(), QStringLiteral("Compare to..."),
                    QStringLiteral("Enter the second Hash (pasted from Clipboard):"), Digest);
  Box->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Box.get()));
  auto* Field = Box->findChild<QLineEdit*>();
  ASSERT_NE(Field, nullptr);
  EXPECT_EQ(Field->text(), Digest);
  Field->setCursorPosition(static_cast<int>(Digest.size()));
  const int Middle = Field->height() / 2;
  EXPECT_LE(Field->cursorPositionAt(QPoint(6, Middle)), 1);
  EXPECT_LE(Field->frameGeometry().right(), Box->width());
  // It still fits a small screen.
  EXPECT_LE(Box->width(), 1024);
}

}  // namespace
