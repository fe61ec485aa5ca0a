// The check window comparing two folders, driven offscreen: the rows' words
// under Qt's model tester, a real compare's rows, summary and report, the
// problems view, either side's folder opened, a refused pair, and the ways
// into the mode from an idle window (the button, a drop of two folders) and
// back out of it.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

#include "CheckForm.h"
#include "CheckModel.h"
#include "CompareModel.h"
#include "DialogTestSupport.h"
#include "ModalBoxes.h"
#include "OpenUrl.h"
#include "OracleDigest.h"
#include "TempFolder.h"

namespace {

// photos and its backup: one file the same, one changed in place, one of
// another size, one only on each side (a folder of two files in backup).
struct TPhotos {
  // Root is declared first, so it already exists when the two member initializers below make the
  // folders.
  TTempFolder Root;
  std::string Photos = Root.MakeFolder("photos");
  std::string Backup = Root.MakeFolder("backup");
  TPhotos() {
    // beach.jpg matches on both sides. The 2024 folder exists on both sides, so the folder itself
    // yields no row.
    for (const char* Side : {"photos/", "backup/"}) {
      Root.MakeFile(std::string(Side) + "beach.jpg", "sand and sea");
      Root.MakeFolder(std::string(Side) + "2024");
    }
    // Both cat files are 11 bytes, so they differ by content only. The dog files are 4 and 9
    // bytes, so they differ by size.
    Root.MakeFile("photos/2024/cat.jpg", "a black cat");
    Root.MakeFile("backup/2024/cat.jpg", "a white cat");
    Root.MakeFile("photos/dog.jpg", "woof");
    Root.MakeFile("backup/dog.jpg", "woof woof");
    Root.MakeFile("photos/new.jpg", "new");
    // old is reported as a single row for the folder, not one row for each of its two files.
    Root.MakeFolder("backup/old");
    Root.MakeFile("backup/old/1.jpg", "1");
    Root.MakeFile("backup/old/2.jpg", "2");
  }
};

class CompareFormTest : public ::testing::Test {
 protected:
  ~CompareFormTest() override {
    SetModalHook({});
    SetOpenUrlHook({});
  }
  // Builds the window in compare mode for folders A and B and shows it.
  static std::unique_ptr<TForm_Check> Open(const std::string& A, const std::string& B) {
    auto Form = std::make_unique<TForm_Check>(A, B, nullptr);
    Form->show();
    return Form;
  }
  // Each row's name and status as the table shows them, in name order.
  static std::map<QString, QString> Shown(QAbstractItemModel* Model) {
    // Keyed by name, so comparisons ignore row order; a duplicate name would collapse into one
    // entry.
    std::map<QString, QString> Rows;
    for (int Row = 0; Row < Model->rowCount(); ++Row)
      Rows[Model->index(Row, TCompareModel::ColumnName).data().toString()] =
          Model->index(Row, TCompareModel::ColumnStatus).data().toString();
    return Rows;
  }
};

TEST(CompareModelTest, EachStatusSaysItInWordsNamingTheFolders) {
  TCompareModel Model;
  TCompareProblemsFilter Filter;
  Filter.setSourceModel(&Model);
  QAbstractItemModelTester Tester(&Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester FilterTester(&Filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
  Model.SetFolderNames(QStringLiteral("photos"), QStringLiteral("backup"));
  using S = TCompareStatus;
  using D = TCompareSide;
  using K = TEntryKind;
  // As the expected words show, row g's second string is the cause shown after the colon. The side
  // picks which folder a warning names, and the two kinds are the entries in A and in B.
  const struct {
    TCompareRow Row;
    const char* Status;
  } Cases[] = {
      {{"a", "", S::Same, D::None, K::File, K::File}, "✔ same"},
      {{"b", "", S::Different, D::None, K::File, K::File}, "✘ DIFFERENT"},
      {{"c", "", S::SizeDiffers, D::None, K::File, K::File}, "✘ DIFFERENT, size differs"},
      {{"d", "", S::OnlyInA, D::None, K::File, K::None}, "◧ only in photos"},
      {{"e", "", S::OnlyInB, D::None, K::None, K::Folder}, "◨ only in backup (a folder)"},
      {{"f", "", S::KindDiffers, D::None, K::Folder, K::File},
       "✘ DIFFERENT: a folder in photos, a file in backup"},
      {{"g", "Permission denied", S::Unreadable, D::B, K::File, K::File},
       "⚠ unreadable in backup: Permission denied"},
      {{"h", "", S::Changed, D::A, K::File, K::File}, "⚠ changed while read in photos"},
      {{"i", "", S::NotRegular, D::Both, K::Other, K::Other}, "⚠ not a regular file in both"},
  };
  std::vector<TCompareRow> Rows;
  for (const auto& Case : Cases) Rows.push_back(Case.Row);
  Model.Append(Rows);
  ASSERT_EQ(Model.rowCount(), static_cast<int>(std::size(Cases)));
  // mid(2) drops the symbol and the space after it, because each symbol is one UTF-16 unit. For
  // example, "✔ same" becomes "same".
  for (int Index = 0; Index < Model.rowCount(); ++Index) {
    EXPECT_EQ(Model.index(Index, TCompareModel::ColumnStatus).data().toString(),
              QString::fromUtf8(Cases[Index].Status));
    // A screen reader hears the words without the symbol.
    EXPECT_EQ(Model.index(Index, 0).data(Qt::AccessibleTextRole).toString(),
              QString::fromStdString(Cases[Index].Row.Name) + QStringLiteral(": ") +
                  QString::fromUtf8(Cases[Index].Status).mid(2));
  }
  // Only the same row is left out of the problems filter.
  EXPECT_EQ(Filter.rowCount(), Model.rowCount() - 1);
  // Two folders of one name are told apart.
  TCompareModel Twins;
  Twins.SetFolderNames(QStringLiteral("photos"), QStringLiteral("photos"));
  // When both folders have the same name, the side is named by its order instead.
  EXPECT_EQ(Twins.StatusWords(Cases[3].Row), QStringLiteral("only in photos (first)"));
}

TEST_F(CompareFormTest, ComparesTwoFoldersAndReportsWhatDiffers) {
  TPhotos Tree;
  auto Form = Open(Tree.Photos, Tree.Backup);
  // The title names the two folders by their last path parts.
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Compare photos and backup - Vorbin"));
  QTRY_VERIFY(!Form->Running());
  auto* Table = Control<QTableView>(*Form, "CheckTable");
  const std::map<QString, QString> Expected = {
      {QStringLiteral("beach.jpg"), QStringLiteral("✔ same")},
      {QStringLiteral("2024/cat.jpg"), QStringLiteral("✘ DIFFERENT")},
      {QStringLiteral("dog.jpg"), QStringLiteral("✘ DIFFERENT, size differs")},
      {QStringLiteral("new.jpg"), QStringLiteral("◧ only in photos")},
      {QStringLiteral("old"), QStringLiteral("◨ only in backup (a folder)")},
  };
  // The 2024 folder gives no row of its own; only files and one-sided entries appear.
  EXPECT_EQ(Shown(Table->model()), Expected);
  EXPECT_FALSE(Table->isColumnHidden(TCompareModel::ColumnStatus));
  const QString Summary = Control<QLabel>(*Form, "CheckSummary")->text();
  // cat.jpg and dog.jpg are the two different files.
  EXPECT_TRUE(Summary.startsWith(QStringLiteral("1 same, 2 different, 1 only in photos, 1 only in backup: ")))
      << Summary.toStdString();
  EXPECT_EQ(Control<QProgressBar>(*Form, "CheckProgress")->value(), 1000);
  EXPECT_FALSE(Control<QPushButton>(*Form, "CheckStop")->isEnabled());

  // The report: what is not the same, in name order.
  const QString Report = QStringLiteral(
      "2024/cat.jpg: DIFFERENT\ndog.jpg: DIFFERENT, size differs\nnew.jpg: only in photos\n"
      "old: only in backup (a folder)\n");
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckCopy"), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Report);
  const std::string Saved = Tree.Root / "report.txt";
  SetModalHook([&](const TModalRequest& Request) {
    // The save dialog's suggested file name is checked from inside the hook.
    EXPECT_EQ(Request.Preset, QStringLiteral("photos compared report.txt"));
    TModalAnswer Answer;
    Answer.Text = QString::fromStdString(Saved);
    return Answer;
  });
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckSave"), Qt::LeftButton);
  EXPECT_EQ(QString::fromStdString(ReadFileBytes(Saved)), Report);

  // Problems only leaves out the same file.
  Control<QCheckBox>(*Form, "CheckProblemsOnly")->setChecked(true);
  // Four of the five rows remain.
  EXPECT_EQ(Table->model()->rowCount(), 4);
  EXPECT_EQ(Shown(Table->model()).count(QStringLiteral("beach.jpg")), 0u);

  // Either side's folder opens from the button's menu; a side without the
  // name offers nothing.
  std::vector<QUrl> Opened;
  SetOpenUrlHook([&Opened](const QUrl& Url) { Opened.push_back(Url); });
  // In compare mode the button carries a menu with one action per side.
  QMenu* Sides = Control<QPushButton>(*Form, "CheckOpenFolder")->menu();
  ASSERT_NE(Sides, nullptr);
  ASSERT_EQ(Sides->actions().size(), 2);
  EXPECT_EQ(Sides->actions()[1]->text(), QStringLiteral("In backup"));
  // Only the cat.jpg and new.jpg rows are tried, one present on both sides and one present on a
  // single side.
  for (int Row = 0; Row < Table->model()->rowCount(); ++Row) {
    const QString Name = Table->model()->index(Row, 0).data().toString();
    if (Name != QStringLiteral("2024/cat.jpg") && Name != QStringLiteral("new.jpg")) continue;
    Table->setCurrentIndex(Table->model()->index(Row, 0));
    // Emitting aboutToShow makes the menu update its actions for the current row, as it would
    // before opening.
    emit Sides->aboutToShow();
    // new.jpg exists only in photos, so the backup action is disabled and is not triggered.
    EXPECT_EQ(Sides->actions()[1]->isEnabled(), Name == QStringLiteral("2024/cat.jpg"));
    Sides->actions()[0]->trigger();
    if (Name == QStringLiteral("2024/cat.jpg")) Sides->actions()[1]->trigger();
  }
  std::vector<std::string> Folders;
  for (const QUrl& Url : Opened) Folders.push_back(Url.toLocalFile().toStdString());
  std::sort(Folders.begin(), Folders.end());
  // Three folders in all: both sides for cat.jpg, and photos only for new.jpg.
  EXPECT_EQ(Folders, (std::vector<std::string>{Tree.Backup + "/2024", Tree.Photos, Tree.Photos + "/2024"}));
}

TEST_F(CompareFormTest, APairThatCannotBeComparedSaysWhyAndComparesNothing) {
  TPhotos Tree;
  // The second folder lies inside the first.
  auto Form = Open(Tree.Photos, Tree.Photos + "/2024");
  QTRY_VERIFY(!Form->Running());
  EXPECT_EQ(Control<QLabel>(*Form, "CheckSummary")->text(),
            QStringLiteral("Cannot compare: \u201c%1\u201d is inside \u201c%2\u201d")
                .arg(QString::fromStdString(Tree.Photos + "/2024"), QString::fromStdString(Tree.Photos)));
  // Nothing is listed, and the report cannot be copied.
  EXPECT_EQ(Control<QTableView>(*Form, "CheckTable")->model()->rowCount(), 0);
  EXPECT_FALSE(Control<QPushButton>(*Form, "CheckCopy")->isEnabled());
}

TEST_F(CompareFormTest, AnIdleCheckWindowComparesChosenOrDroppedFoldersAndGoesBack) {
  TPhotos Tree;
  // A check of one list in photos first, which leaves the window idle and in check mode.
  const std::string List =
      Tree.Root.MakeFile("photos/SHA256SUMS", OracleDigest("SHA256", "sand and sea") + "  beach.jpg\n");
  auto Form = std::make_unique<TForm_Check>(std::vector<std::string>{List});
  Form->show();
  QTRY_VERIFY(!Form->Running());
  auto* Table = Control<QTableView>(*Form, "CheckTable");

  // Chosen: two folder dialogs, the second naming the first folder.
  std::vector<TModalRequest> Asked;
  SetModalHook([&](const TModalRequest& Request) {
    Asked.push_back(Request);
    TModalAnswer Answer;
    // The first answer is photos and the second is backup.
    Answer.Text = QString::fromStdString(Asked.size() == 1 ? Tree.Photos : Tree.Backup);
    return Answer;
  });
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckCompareFolders"), Qt::LeftButton);
  ASSERT_EQ(Asked.size(), 2u);
  // The second dialog's title names the folder chosen first.
  EXPECT_EQ(Asked[1].Title, QStringLiteral("Compare photos with"));
  EXPECT_TRUE(Form->Comparing());
  QTRY_VERIFY(!Form->Running());
  // Six rows: the five of the tree plus the list file itself, which exists only in photos.
  EXPECT_EQ(Table->model()->rowCount(), 6);  // the list is a file only in photos

  // Back to making a list, of the first folder.
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckMakeList"), Qt::LeftButton);
  EXPECT_FALSE(Form->Comparing());
  EXPECT_TRUE(Form->Making());
  // Making a list starts from the first folder of the compare.
  EXPECT_EQ(Control<QLineEdit>(*Form, "MakeFolder")->text(), QString::fromStdString(Tree.Photos));
  // The table is back on the check model's columns, and the open-folder menu is gone.
  EXPECT_EQ(Table->model()->columnCount(), TCheckModel::ColumnCount);
  EXPECT_EQ(Control<QPushButton>(*Form, "CheckOpenFolder")->menu(), nullptr);

  // Dropped: two folders start a compare; a folder and a file do not.
  auto Drop = [&Form](const std::vector<std::string>& Paths) {
    QMimeData Data;
    QList<QUrl> Urls;
    for (const std::string& Path : Paths) Urls.push_back(QUrl::fromLocalFile(QString::fromStdString(Path)));
    Data.setUrls(Urls);
    const QPoint At = Form->rect().center();
    QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form.get(), &Enter);
    // A drop whose drag enter was not accepted counts as refused and is never sent.
    if (!Enter.isAccepted()) return false;
    QDropEvent Event(QPointF(At), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form.get(), &Event);
    return Event.isAccepted();
  };
  // A folder together with a file is refused, and the window stays in its mode.
  EXPECT_FALSE(Drop({Tree.Photos, List}));
  EXPECT_FALSE(Form->Comparing());
  // Two folders start a compare even though the window was making a list.
  EXPECT_TRUE(Drop({Tree.Backup, Tree.Photos}));
  EXPECT_TRUE(Form->Comparing());
  QTRY_VERIFY(!Form->Running());
  // The drop order decides the sides, so backup comes first.
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Compare backup and photos - Vorbin"));
}

}  // namespace

namespace {

// A list made at the source checks the copy: its names are looked for in
// the folder chosen, and the rows open that folder.
TEST_F(CompareFormTest, AListChecksItsFilesInAnotherFolder) {
  TPhotos Tree;
  const std::string List =
      Tree.Root.MakeFile("photos/SHA256SUMS", OracleDigest("SHA256", "sand and sea") + "  beach.jpg\n" +
                                                  OracleDigest("SHA256", "a black cat") + "  2024/cat.jpg\n");
  // Checked first in place, where both files match.
  auto Form = std::make_unique<TForm_Check>(std::vector<std::string>{List});
  Form->show();
  QTRY_VERIFY(!Form->Running());
  EXPECT_EQ(Form->ReportText(), QStringLiteral("beach.jpg: OK\n2024/cat.jpg: OK\n"));

  std::vector<TModalRequest> Asked;
  SetModalHook([&](const TModalRequest& Request) {
    Asked.push_back(Request);
    TModalAnswer Answer;
    Answer.Text = QString::fromStdString(Tree.Backup);
    return Answer;
  });
  // A single folder dialog chooses where the list's names are looked for.
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckElsewhere"), Qt::LeftButton);
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Title, QStringLiteral("Check the files of SHA256SUMS in"));
  QTRY_VERIFY(!Form->Running());
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Check SHA256SUMS in backup - Vorbin"));
  // In backup cat.jpg has other content, so it fails while beach.jpg passes.
  EXPECT_EQ(Form->ReportText(), QStringLiteral("beach.jpg: OK\n2024/cat.jpg: FAILED\n"));
  std::vector<QUrl> Opened;
  SetOpenUrlHook([&Opened](const QUrl& Url) { Opened.push_back(Url); });
  auto* Table = Control<QTableView>(*Form, "CheckTable");
  Table->setCurrentIndex(Table->model()->index(1, 0));
  QTest::mouseClick(Control<QPushButton>(*Form, "CheckOpenFolder"), Qt::LeftButton);
  ASSERT_EQ(Opened.size(), 1u);
  // The row opens its folder in backup, not next to the list.
  EXPECT_EQ(Opened[0].toLocalFile().toStdString(), Tree.Backup + "/2024");
}

}  // namespace
