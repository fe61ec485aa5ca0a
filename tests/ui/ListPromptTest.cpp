// A checksum list dropped on the main window: one question per list, "Check
// files" opens a check window for it and hashes the other files as before,
// "Hash this file" hashes the list like any file, Cancel (Escape) leaves it;
// a file that only has a list's name is hashed without a question. The
// question boxes' buttons: Enter and Escape, and no icons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include "CheckForm.h"
#include "CheckModel.h"
#include "ListCheck.h"
#include "MainFormFixture.h"
#include "OracleDigest.h"

namespace {

std::vector<TModalRequest> Questions(const std::vector<TModalRequest>& Requests) {
  std::vector<TModalRequest> Asked;
  for (const TModalRequest& Request : Requests)
    if (Request.Kind == TModalRequest::TKind::Question) Asked.push_back(Request);
  return Asked;
}

TEST_F(MainFormTest, ADroppedListAsksWhetherToCheckItsFilesOrHashIt) {
  const std::string A = MakeFile("a.iso", "alpha");
  const std::string List = MakeFile("SHA256SUMS", OracleDigest("SHA256", "alpha") + "  a.iso\n");
  const std::string NameOnly = MakeFile("notes.md5", "no checksum here\n");
  Create();
  Ui().CheckBox_WriteResultsToLogFile->setChecked(true);
  QMessageBox::StandardButton Choice = QMessageBox::Yes;
  Answer = [&Choice](const TModalRequest& Request) {
    TModalAnswer Reply;
    if (Request.Kind == TModalRequest::TKind::Question) Reply.Button = Choice;
    return Reply;
  };

  // "Check files": a check window for the list; the other file is hashed.
  Drop({FileUrl(List), FileUrl(A)});
  ASSERT_TRUE(WaitUntil([&] { return Form().findChildren<TForm_Check*>().size() == 1; }));
  TForm_Check* Check = Form().findChildren<TForm_Check*>().front();
  EXPECT_TRUE(Check->isWindow());
  ASSERT_TRUE(WaitUntil([&] { return !Check->Running(); }));
  ASSERT_EQ(Check->Model().rowCount(), 1);
  EXPECT_EQ(Check->Model().Row(0).Status, TCheckStatus::Ok);
  ASSERT_TRUE(WaitUntil([&] { return !ReadLog().empty(); }));
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(ReadLog(), "a.iso\t" + OracleDigest("SHA1", "alpha") + "\r\n");
  ASSERT_EQ(Questions(Requests).size(), 1u);
  EXPECT_TRUE(Questions(Requests)[0].Text.contains(QStringLiteral("SHA256SUMS")));
  EXPECT_EQ(Questions(Requests)[0].Answers, (QStringList{"Check files", "Hash this file", "Cancel"}));
  EXPECT_EQ(Questions(Requests)[0].DefaultAnswer, "Check files");
  EXPECT_EQ(Questions(Requests)[0].EscapeAnswer, "Cancel");
  Check->close();

  // Cancel (Escape): the list is neither checked nor hashed; the other file
  // is hashed.
  Choice = QMessageBox::Cancel;
  Requests.clear();
  const size_t Logged = ReadLog().size();
  Drop({FileUrl(List), FileUrl(A)});
  ASSERT_TRUE(WaitUntil([&] { return ReadLog().size() > Logged; }));
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(ReadLog().substr(Logged), "a.iso\t" + OracleDigest("SHA1", "alpha") + "\r\n");
  EXPECT_EQ(Questions(Requests).size(), 1u);
  EXPECT_TRUE(Form().findChildren<TForm_Check*>().empty());

  // "Hash this file": the list is hashed as any file, and a file that only
  // has a list's name asks nothing.
  Choice = QMessageBox::No;
  Requests.clear();
  Drop({FileUrl(List), FileUrl(NameOnly)});
  ASSERT_TRUE(WaitUntil([&] { return ReadLog().find("notes.md5") != std::string::npos; }));
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(Questions(Requests).size(), 1u);
  EXPECT_TRUE(Form().findChildren<TForm_Check*>().empty());
  EXPECT_NE(ReadLog().find("SHA256SUMS\t" + OracleDigest("SHA1", ReadFileBytes(List)) + "\r\n"),
            std::string::npos);
}

// The style of desktops whose dialog buttons carry icons (a red stop sign on
// No), for the time of a test.
class TButtonIconsStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override {
    if (Hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(Hint, Option, Widget, Return);
  }
};

class TScopedButtonIcons {
 public:
  TScopedButtonIcons() : Old(QApplication::style()->name()) {
    QApplication::setStyle(new TButtonIconsStyle(QStyleFactory::create(Old)));  // owned by the application
  }
  ~TScopedButtonIcons() { QApplication::setStyle(Old); }
  TScopedButtonIcons(const TScopedButtonIcons&) = delete;
  TScopedButtonIcons& operator=(const TScopedButtonIcons&) = delete;

 private:
  const QString Old;
};

// The real boxes: what Enter and Escape press, as the hook is told, and no
// button with an icon, even where a standard button would carry one.
TEST(QuestionBoxTest, EnterAndEscapeGiveTheAnswersTheHookIsToldAndNoButtonHasAnIcon) {
  const TScopedButtonIcons Icons;
  QMessageBox Standard;
  ASSERT_FALSE(Standard.addButton(QMessageBox::No)->icon().isNull());
  struct TCase {
    TDefaultAnswer Default;
    bool WithCancel;
    const char* Enter;
    const char* Escape;
  };
  const TCase Cases[] = {
      {TDefaultAnswer::Second, false, "&Keep it", "&Keep it"},
      {TDefaultAnswer::First, true, "&Replace", "Cancel"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Enter);
    for (const Qt::Key Key : {Qt::Key_Return, Qt::Key_Escape}) {
      const std::unique_ptr<QMessageBox> Box =
          BuildChoiceBox(nullptr, QStringLiteral("Replace it?"), QStringLiteral("&Replace"),
                         QStringLiteral("&Keep it"), Case.Default, Case.WithCancel);
      EXPECT_EQ(Box->buttons().size(), Case.WithCancel ? 3 : 2);
      for (const QAbstractButton* Button : Box->buttons())
        EXPECT_TRUE(Button->icon().isNull()) << Button->text().toStdString();
      Box->show();
      QTest::keyClick(Box.get(), Key);
      QTRY_VERIFY(Box->clickedButton() != nullptr);
      EXPECT_EQ(Box->clickedButton()->text(), Key == Qt::Key_Return ? Case.Enter : Case.Escape);
    }
  }
}

}  // namespace
