// A checksum list dropped on the main window: one question per list, "Check
// files" opens a check window for it and hashes the other files as before,
// "Hash this file" hashes the list like any file; a file that only has a
// list's name is hashed without a question.
#include <gtest/gtest.h>

#include <QCheckBox>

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
  Check->close();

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

}  // namespace
