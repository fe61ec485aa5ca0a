// The check window driven offscreen: its model under Qt's model tester, rows
// and summary of a real check, the problems filter, the report copied and
// saved, opening the current file's folder, and Escape stopping a running
// check and closing an idle window.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "CheckForm.h"
#include "CheckModel.h"
#include "DialogTestSupport.h"
#include "ListCheck.h"
#include "ModalBoxes.h"
#include "OpenUrl.h"
#include "OracleDigest.h"
#include "TempFolder.h"

namespace {

// Hex digest from the support oracle, used to build lists whose entries either match or miss the
// file contents.
std::string Sha256(const std::string& Bytes) { return OracleDigest("SHA256", Bytes); }

// A folder with a list of one good, one bad and one missing file, and an
// improper line.
struct TThreeFiles {
  TTempFolder Folder;
  std::string List;
  TThreeFiles() {
    Folder.MakeFile("good.iso", "good");
    Folder.MakeFile("linux.iso", "tampered");
    List = Folder.MakeFile("SHA256SUMS", Sha256("good") + "  good.iso\n" + Sha256("linux") + "  linux.iso\n" +
                                             Sha256("gone") + "  gone.iso\nnot a line\n");
  }
};

class CheckFormTest : public ::testing::Test {
 protected:
  // Both hooks are global, so they are reset after each test; otherwise later tests would call
  // into this test's captured locals.
  ~CheckFormTest() override {
    SetModalHook({});
    SetOpenUrlHook({});
  }
  // Shows the window for the given lists. Callers wait for Running() to turn false before reading
  // results.
  std::unique_ptr<TForm_Check> Open(const std::vector<std::string>& Lists) {
    auto Form = std::make_unique<TForm_Check>(Lists);
    Form->show();
    return Form;
  }
};

TEST(CheckModelTest, PassesTheModelTesterThroughBatchesAndTheFilter) {
  TCheckModel Model;
  TCheckProblemsFilter Filter;
  Filter.setSourceModel(&Model);
  // Fatal mode aborts at the first breach of the item-model contract, so every Apply below also
  // checks the inserts and data changes it signals.
  QAbstractItemModelTester Tester(&Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester FilterTester(&Filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
  TCheckBatch First;
  for (int Index = 0; Index < 5; ++Index) {
    TCheckRow Row;
    Row.Name = "file" + std::to_string(Index);
    Row.Type = CodeTypeSHA256;
    First.NewRows.push_back(Row);
  }
  // Row 0 is the file being read, at 42 percent. Rows 1 to 4 have no status yet and read as
  // waiting.
  First.Reading = {{0, 42}};
  Model.Apply(First);
  ASSERT_EQ(Model.rowCount(), 5);
  EXPECT_EQ(Model.index(0, TCheckModel::ColumnStatus).data().toString(), QStringLiteral("checking 42 %"));
  EXPECT_EQ(Model.index(1, TCheckModel::ColumnStatus).data().toString(), QStringLiteral("… waiting"));
  EXPECT_EQ(Model.index(1, TCheckModel::ColumnType).data().toString(), QStringLiteral("SHA256"));
  // Neither waiting nor checking rows are problems, so the filter shows none yet.
  EXPECT_EQ(Filter.rowCount(), 0);

  TCheckBatch Second;
  Second.Updates = {{0, TCheckStatus::Ok, {}},
                    {1, TCheckStatus::Failed, {}},
                    {2, TCheckStatus::Missing, {}},
                    {3, TCheckStatus::Unreadable, "Not a regular file"}};
  // Row 4 becomes the row being read, starting from zero.
  Second.Reading = {{4, 0}};
  Model.Apply(Second);
  struct TExpected {
    int Row;
    const char* Status;
    const char* Accessible;
  };
  const TExpected Table[] = {
      {0, "✔ OK", "file0: OK"},
      {1, "✘ FAILED", "file1: FAILED"},
      {2, "? missing", "file2: missing"},
      {3, "⚠ unreadable: Not a regular file", "file3: unreadable: Not a regular file"},
      {4, "checking 0 %", "file4: checking 0 %"},
  };
  for (const TExpected& Row : Table) {
    EXPECT_EQ(Model.index(Row.Row, TCheckModel::ColumnStatus).data().toString(),
              QString::fromUtf8(Row.Status));
    EXPECT_EQ(Model.index(Row.Row, TCheckModel::ColumnName).data(Qt::AccessibleTextRole).toString(),
              QString::fromUtf8(Row.Accessible));
  }
  // Failed, missing and unreadable rows pass the filter, while OK and checking rows do not: three
  // of five.
  EXPECT_EQ(Filter.rowCount(), 3);
  // A batch without the file being read (a stop): its row waits again.
  TCheckBatch Empty;
  Model.Apply(Empty);
  EXPECT_EQ(Model.Row(4).Status, TCheckStatus::Waiting);
}

TEST_F(CheckFormTest, ShowsRowsSummaryAndTitle) {
  TThreeFiles Files;
  auto Form = Open({Files.List});
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Check SHA256SUMS - Vorbin"));
  // The check advances as the event loop turns, and QTRY_VERIFY spins the loop until the check
  // ends.
  QTRY_VERIFY(!Form->Running());
  auto* Table = Control<QTableView>(*Form, "CheckTable");
  ASSERT_EQ(Table->model()->rowCount(), 3);
  EXPECT_EQ(Table->model()->index(1, TCheckModel::ColumnStatus).data().toString(),
            QStringLiteral("✘ FAILED"));
  const QString Summary = Control<QLabel>(*Form, "CheckSummary")->text();
  // 12 bytes is the four of good.iso plus the eight of linux.iso. The missing file adds nothing,
  // and the elapsed time is not compared.
  EXPECT_TRUE(Summary.startsWith(QStringLiteral("1 OK, 1 FAILED, 1 missing: 12 bytes in ")))
      << Summary.toStdString();
  EXPECT_TRUE(Summary.endsWith(QStringLiteral(" s; 1 line improperly formatted"))) << Summary.toStdString();
  // A finished check leaves the bar at 1000.
  EXPECT_EQ(Control<QProgressBar>(*Form, "CheckProgress")->value(), 1000);
  EXPECT_FALSE(Control<QPushButton>(*Form, "CheckStop")->isEnabled());
  // A screen reader reads the summary itself, not only a caption, and meets
  // the window as a window, not as a filler.
  EXPECT_EQ(Control<QLabel>(*Form, "CheckSummary")->accessibleName(), Summary);
  QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Form.get());
  ASSERT_NE(Accessible, nullptr);
  EXPECT_EQ(Accessible->role(), QAccessible::Window);
}

TEST_F(CheckFormTest, OpensWhollyInsideTheScreensAvailableArea) {
  TThreeFiles Files;
  TForm_Check* Form = OpenCheckWindow({Files.List}, nullptr);
  // OpenCheckWindow returns a raw pointer. Owning it here deletes the window at scope exit, after
  // the wait below has let the check end.
  const std::unique_ptr<TForm_Check> Owned(Form);
  const QRect Available = Form->screen()->availableGeometry();
  EXPECT_TRUE(Available.contains(Form->frameGeometry())) << Available.width() << "x" << Available.height();
  // The window must be centred horizontally to within 8 pixels.
  EXPECT_LE(std::abs(Form->geometry().center().x() - Available.center().x()), 8);  // centred
  QTRY_VERIFY(!Form->Running());
}

TEST_F(CheckFormTest, ProblemsOnlyShowsTheFailedAndMissingFiles) {
  TThreeFiles Files;
  auto Form = Open({Files.List});
  QTRY_VERIFY(!Form->Running());
  auto* Table = Control<QTableView>(*Form, "CheckTable");
  auto* Problems = Control<QCheckBox>(*Form, "CheckProblemsOnly");
  Problems->setFocus();
  // Space on the focused box toggles it as a user would, through its signals.
  QTest::keyClick(Problems, Qt::Key_Space);
  QAbstractItemModelTester Tester(Table->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(Table->model()->rowCount(), 3);
  // The filtered order is linux.iso, gone.iso, then the improper line. That line appears only in
  // this view, since the unfiltered table's three rows are good, linux and gone.
  EXPECT_EQ(Table->model()->index(0, 0).data().toString(), QStringLiteral("linux.iso"));
  EXPECT_EQ(Table->model()->index(1, 0).data().toString(), QStringLiteral("gone.iso"));
  // The improper line the summary counts.
  EXPECT_EQ(Table->model()->index(2, 0).data().toString(), QStringLiteral("SHA256SUMS, line 4"));
  EXPECT_EQ(Table->model()->index(2, TCheckModel::ColumnStatus).data().toString(),
            QStringLiteral("⚠ improperly formatted"));
  EXPECT_EQ(Table->model()->index(2, 0).data(Qt::AccessibleTextRole).toString(),
            QStringLiteral("SHA256SUMS, line 4: improperly formatted"));
  // With one list the list column is hidden; with two it is shown.
  EXPECT_TRUE(Table->isColumnHidden(TCheckModel::ColumnList));
  // Opening the folder of the current problem.
  std::vector<QUrl> Opened;
  SetOpenUrlHook([&Opened](const QUrl& Url) { Opened.push_back(Url); });
  Table->setCurrentIndex(Table->model()->index(0, 0));
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckOpenFolder"), Qt::LeftButton);
  // A file row and the improper-line row both open the folder that holds the list.
  Table->setCurrentIndex(Table->model()->index(2, 0));
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckOpenFolder"), Qt::LeftButton);
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[0].toLocalFile().toStdString(), Files.Folder.Path());
  EXPECT_EQ(Opened[1].toLocalFile().toStdString(), Files.Folder.Path());
  QTest::keyClick(Problems, Qt::Key_Space);
  // Unchecking restores the full table of three file rows.
  EXPECT_EQ(Table->model()->rowCount(), 3);
}

// Two lists: each row names its list, and a list of many improper lines
// shows the first ones and a count of the rest.
TEST_F(CheckFormTest, WithTwoListsEachProblemNamesItsList) {
  TThreeFiles Files;
  std::string Garbage = Sha256("good") + "  good.iso\n";
  for (size_t Line = 0; Line < kMaxImproperLineNumbers + 2; ++Line) Garbage += "garbage\n";
  const std::string Many = Files.Folder.MakeFile("many.sha256", Garbage);
  auto Form = Open({Files.List, Many});
  QTRY_VERIFY(!Form->Running());
  auto* Table = Control<QTableView>(*Form, "CheckTable");
  EXPECT_FALSE(Table->isColumnHidden(TCheckModel::ColumnList));
  // Unfiltered, rows 0 to 2 come from the first list, and row 3 is good.iso from many.sha256.
  EXPECT_EQ(Table->model()->index(3, TCheckModel::ColumnList).data().toString(),
            QStringLiteral("many.sha256"));
  EXPECT_EQ(Table->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(),
            QStringLiteral("linux.iso in SHA256SUMS: FAILED"));
  Control<QCheckBox>(*Form, "CheckProblemsOnly")->setChecked(true);
  QAbstractItemModel* View = Table->model();
  ASSERT_EQ(View->rowCount(), 2 + 1 + static_cast<int>(kMaxImproperLineNumbers) + 1);
  struct TExpected {
    int Row;
    const char* Name;
    const char* List;
  };
  // The last numbered row is garbage line kMaxImproperLineNumbers + 1, because numbering starts at
  // 2. The two lines after it are folded into the count row.
  const TExpected Rows[] = {
      {0, "linux.iso", "SHA256SUMS"},
      {2, "SHA256SUMS, line 4", "SHA256SUMS"},
      {3, "many.sha256, line 2", "many.sha256"},
      {View->rowCount() - 2, "many.sha256, line 1001", "many.sha256"},
      {View->rowCount() - 1, "many.sha256, 2 more lines", "many.sha256"},
  };
  for (const TExpected& Row : Rows) {
    EXPECT_EQ(View->index(Row.Row, TCheckModel::ColumnName).data().toString(), QString::fromUtf8(Row.Name));
    EXPECT_EQ(View->index(Row.Row, TCheckModel::ColumnList).data().toString(), QString::fromUtf8(Row.List));
  }
}

TEST_F(CheckFormTest, CopiesAndSavesTheReportAsVorbinsumPrintsIt) {
  TThreeFiles Files;
  auto Form = Open({Files.List});
  QTRY_VERIFY(!Form->Running());
  // The report names files only. The improper line is left out, and the missing file reads as
  // failing to open or read.
  const QString Expected = QStringLiteral("good.iso: OK\nlinux.iso: FAILED\ngone.iso: FAILED open or read\n");
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckCopy"), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Expected);

  const std::string Saved = Files.Folder / "report.txt";
  std::vector<TModalRequest> Requests;
  // The hook records each request and answers the save dialog with the path to write.
  SetModalHook([&](const TModalRequest& Request) {
    Requests.push_back(Request);
    TModalAnswer Answer;
    Answer.Text = QString::fromStdString(Saved);
    return Answer;
  });
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckSave"), Qt::LeftButton);
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Kind, TModalRequest::TKind::SaveFile);
  // The saved file holds exactly the text that was copied.
  EXPECT_EQ(QString::fromStdString(ReadFileBytes(Saved)), Expected);

  // A place that cannot be written: a warning, and nothing lost.
  Requests.clear();
  SetModalHook([&](const TModalRequest& Request) {
    Requests.push_back(Request);
    TModalAnswer Answer;
    // The parent folder of this path does not exist, so the write fails.
    Answer.Text = QString::fromStdString(Files.Folder / "no such folder/report.txt");
    return Answer;
  });
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckSave"), Qt::LeftButton);
  // The save dialog is asked again, and a warning carrying the system error text follows it.
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[1].Kind, TModalRequest::TKind::Warning);
  EXPECT_TRUE(Requests[1].Text.contains(QStringLiteral("No such file or directory")))
      << Requests[1].Text.toStdString();
}

// A status with its cause is shown whole, not "unreadable: Is a dire…".
TEST_F(CheckFormTest, AStatusWithItsCauseIsShownWhole) {
  TTempFolder Folder;
  Folder.MakeFolder("a folder.iso");
  // The list names a folder, which cannot be read as a file, so its row gets a status with a
  // cause.
  const std::string List = Folder.MakeFile("SHA256SUMS", Sha256("x") + "  a folder.iso\n");
  auto Form = Open({List});
  QTRY_VERIFY(!Form->Running());
  auto* Table = Control<QTableView>(*Form, "CheckTable");
  const QString Status = Table->model()->index(0, TCheckModel::ColumnStatus).data().toString();
  ASSERT_TRUE(Status.contains(QStringLiteral("Is a directory"))) << Status.toStdString();
  // The status column must be at least the text width plus 8 pixels, so the cause is not elided.
  EXPECT_GE(Table->horizontalHeader()->sectionSize(TCheckModel::ColumnStatus),
            Table->fontMetrics().horizontalAdvance(Status) + 8);
}

// A name that is no UTF-8 is saved with its own bytes, as sha256sum -c
// writes it, and copied escaped as the window shows it: never with a
// replacement character, which would lose them.
TEST_F(CheckFormTest, SavesTheNamesOwnBytesAndCopiesThemEscaped) {
  TTempFolder Folder;
  // A lone byte \xe9 is not valid UTF-8, so converting the name to a QString would replace it with
  // U+FFFD.
  Folder.MakeFile("caf\xe9.txt", "latin-1 name");
  const std::string List =
      Folder.MakeFile("SHA256SUMS", OracleDigest("SHA256", "latin-1 name") + "  caf\xe9.txt\n");
  auto Form = Open({List});
  QTRY_VERIFY(!Form->Running());
  const std::string Saved = Folder.Path() + "/report.txt";
  SetModalHook([&](const TModalRequest&) {
    TModalAnswer Answer;
    Answer.Text = QString::fromStdString(Saved);
    return Answer;
  });
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckSave"), Qt::LeftButton);
  // The report is saved as raw bytes, and the same byte 0xE9 comes back.
  EXPECT_EQ(ReadFileBytes(Saved), "caf\xe9.txt: OK\n");
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckCopy"), Qt::LeftButton);
  // The copied text escapes the name: a leading backslash marks it, and the byte shows as \xe9.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\\caf\\xe9.txt: OK\n"));
}

TEST_F(CheckFormTest, TheBarAndSummaryMoveBeforeTheFirstBigFileEnds) {
  TTempFolder Folder;
  std::string Lines;
  for (const char* Name : {"one.iso", "two.iso"}) {
    // off_t{1} << 30 is 1073741824 bytes. truncate gives each file that size without writing data,
    // and the test is skipped where this fails.
    if (::truncate(Folder.MakeFile(Name).c_str(), off_t{1} << 30) != 0) GTEST_SKIP() << "no sparse files";
    // Each line is a run of 128 zeros, two spaces and the name, which gives well-formed SHA-512
    // entries.
    Lines += std::string(128, '0') + "  " + Name + "\n";
  }
  auto Form = Open({Folder.MakeFile("SHA512SUMS", Lines)});
  auto* Summary = Control<QLabel>(*Form, "CheckSummary");
  // Waits until some progress shows, or until the check has ended first.
  QTRY_VERIFY(Control<QProgressBar>(*Form, "CheckProgress")->value() > 0 || !Form->Running());
  EXPECT_TRUE(Summary->text().startsWith(QStringLiteral("Checking 1 of 2: 0 checked: ")))
      << Summary->text().toStdString();
  // The summary must already count bytes read inside the first file, so it must not say 0 bytes.
  EXPECT_FALSE(Summary->text().contains(QStringLiteral(": 0 bytes"))) << Summary->text().toStdString();
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckStop"), Qt::LeftButton);
  // Stop, then wait for the check to end before the window goes out of scope.
  QTRY_VERIFY(!Form->Running());
}

TEST_F(CheckFormTest, EscapeStopsARunningCheckThenClosesTheWindow) {
  TTempFolder Folder;
  // Sixteen files of 8388608 bytes each, 134217728 in all. The ASSERT below needs the check still
  // running once all rows are in.
  const std::string Big(8 << 20, 'e');
  std::string Lines;
  for (int Index = 0; Index < 16; ++Index) {
    Folder.MakeFile("f" + std::to_string(Index), Big);
    Lines += std::string(128, '0') + "  f" + std::to_string(Index) + "\n";
  }
  const std::string List = Folder.MakeFile("big.sha512", Lines);
  auto Form = Open({List});
  Form->activateWindow();
  auto* Table = Control<QTableView>(*Form, "CheckTable");
  QTRY_COMPARE(Table->model()->rowCount(), 16);
  ASSERT_TRUE(Form->Running());
  // The first Escape stops the running check and leaves the window open.
  QTest::keyClick(Table, Qt::Key_Escape);
  QTRY_VERIFY(!Form->Running());
  EXPECT_TRUE(Form->isVisible());
  EXPECT_TRUE(Control<QLabel>(*Form, "CheckSummary")->text().startsWith(QStringLiteral("Stopped, ")));
  // The rows never reached say so, and so does the report's last line.
  int NotChecked = 0;
  // Rows still waiting after the stop are the ones never reached.
  for (int Row = 0; Row < 16; ++Row)
    if (Form->Model().Row(Row).Status == TCheckStatus::Waiting) {
      ++NotChecked;
      EXPECT_EQ(Table->model()->index(Row, TCheckModel::ColumnStatus).data().toString(),
                QStringLiteral("– not checked"));
      EXPECT_EQ(Table->model()->index(Row, TCheckModel::ColumnName).data(Qt::AccessibleTextRole).toString(),
                QStringLiteral("f%1: not checked").arg(Row));
    }
  ASSERT_GT(NotChecked, 0);
  // With one file the expected tail is "\n1 file not checked\n", so the count must begin its own
  // line. With more files the tail reads "N files not checked".
  EXPECT_TRUE(Form->ReportText().endsWith(
      (NotChecked == 1 ? QStringLiteral("\n1 file") : QStringLiteral("%1 files").arg(NotChecked)) +
      QStringLiteral(" not checked\n")))
      << Form->ReportText().toStdString();
  // A second Escape, with nothing running, closes the window.
  QTest::keyClick(Table, Qt::Key_Escape);
  EXPECT_FALSE(Form->isVisible());
}

}  // namespace
