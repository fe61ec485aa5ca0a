// Ctrl+M on the main window opens a window that makes a checksum list, with
// the main window's hash type and the folder of the file it shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "CheckForm.h"
#include "MainFormFixture.h"

namespace {

TEST_F(MainFormTest, CtrlMOpensAListMakerWithTheTypeAndTheShownFilesFolder) {
  const std::string A = MakeFile("a.iso", "alpha");
  Create();
  Ui().ComboBox_CodeType->setCurrentText(QStringLiteral("SHA512"));
  Drop({FileUrl(A)});
  ASSERT_TRUE(WaitForIdle());
  QTest::keyClick(&Form(), Qt::Key_M, Qt::ControlModifier);
  const QList<TForm_Check*> Windows = Form().findChildren<TForm_Check*>();
  ASSERT_EQ(Windows.size(), 1);
  TForm_Check& Make = *Windows.front();
  EXPECT_TRUE(Make.Making());
  EXPECT_TRUE(Make.isVisible());
  EXPECT_EQ(Make.findChild<QComboBox*>(QStringLiteral("MakeType"))->currentText(), QStringLiteral("SHA512"));
  EXPECT_EQ(Make.findChild<QLineEdit*>(QStringLiteral("MakeFolder"))->text().toStdString(), Folder());
  EXPECT_EQ(Make.findChild<QLineEdit*>(QStringLiteral("MakeListName"))->text(), QStringLiteral("SHA512SUMS"));
  Make.close();
}

}  // namespace
