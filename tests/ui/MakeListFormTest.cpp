// The check window making a list, driven offscreen: a tree listed through
// the window and checked by coreutils' sha256sum -c in its folder (plain and
// tagged lines), the replace question answered No, Stop and Escape, a FIFO
// left out shown as a row with its cause, the new list checked in the same
// window, and an idle check window switching to making a list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CheckForm.h"
#include "CheckModel.h"
#include "DialogTestSupport.h"
#include "ModalBoxes.h"
#include "OracleDigest.h"
#include "TempFolder.h"
#include "catalogue.h"

namespace {

QString Summary(QWidget& Window) { return Control<QLabel>(Window, "CheckSummary")->text(); }

// What coreutils says of the list at List, run in the list's folder.
struct TCoreutilsCheck {
  int ExitCode = -1;
  QString Output;
};
TCoreutilsCheck Sha256sumCheck(const std::string& Folder, const QString& List) {
  QProcess Run;
  Run.setWorkingDirectory(QString::fromStdString(Folder));
  Run.setProcessChannelMode(QProcess::MergedChannels);
  Run.start(QStringLiteral("sha256sum"), {QStringLiteral("-c"), QStringLiteral("--strict"), List});
  if (!Run.waitForFinished(60000)) return {};
  return {Run.exitCode(), QString::fromUtf8(Run.readAll())};
}

class MakeListFormTest : public ::testing::Test {
 protected:
  ~MakeListFormTest() override { SetModalHook({}); }

  // The make window, its folder chosen through the folder dialog; a question
  // gets Reply.
  std::unique_ptr<TForm_Check> OpenOn(const std::string& Folder,
                                      QMessageBox::StandardButton Reply = QMessageBox::No) {
    Requests.clear();
    auto Form = std::make_unique<TForm_Check>(CodeTypeSHA256, std::string());
    Form->show();
    SetModalHook([this, Folder, Reply](const TModalRequest& Request) {
      Requests.push_back(Request);
      TModalAnswer Answer;
      if (Request.Kind == TModalRequest::TKind::OpenFile) Answer.Text = QString::fromStdString(Folder);
      if (Request.Kind == TModalRequest::TKind::Question) Answer.Button = Reply;
      return Answer;
    });
    QTest::mouseClick(Control<QPushButton>(*Form, "MakeBrowse"), Qt::LeftButton);
    return Form;
  }

  std::vector<TModalRequest> Requests;
};

TEST_F(MakeListFormTest, ListsATreeThatSha256sumChecks) {
  struct TCase {
    bool Tagged;
    const char* FirstLineStart;
  };
  const TCase Cases[] = {{false, ""}, {true, "SHA256 (a.txt) = "}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Tagged ? "tagged" : "plain");
    TTempFolder Folder;
    Folder.MakeFile("a.txt", "alpha");
    Folder.MakeFolder("sub");
    Folder.MakeFile("sub/b.bin", std::string(300000, 'b'));
    Folder.MakeFile("sub/name with space.txt", "gamma");
    Folder.MakeFile("Ünïcode.txt", "delta");
    Folder.MakeFile("empty");
    auto Form = OpenOn(Folder.Path());
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Control<QLineEdit>(*Form, "MakeFolder")->text().toStdString(), Folder.Path());
    EXPECT_EQ(Control<QComboBox>(*Form, "MakeType")->currentText(), QStringLiteral("SHA256"));
    EXPECT_EQ(Control<QLineEdit>(*Form, "MakeListName")->text(), QStringLiteral("SHA256SUMS"));
    Control<QCheckBox>(*Form, "MakeListTagged")->setChecked(Case.Tagged);
    QTest::mouseClick(Control<QPushButton>(*Form, "MakeStart"), Qt::LeftButton);
    QTRY_VERIFY(!Form->Running());
    EXPECT_TRUE(Summary(*Form).startsWith(QStringLiteral("Saved SHA256SUMS: 5 files, ")))
        << Summary(*Form).toStdString();
    EXPECT_EQ(Form->Model().rowCount(), 0);

    const std::string Text = ReadFileBytes(Folder / "SHA256SUMS");
    const std::string Expected = Case.Tagged
                                     ? std::string(Case.FirstLineStart) + OracleDigest("SHA256", "alpha")
                                     : OracleDigest("SHA256", "alpha") + "  a.txt";
    EXPECT_EQ(Text.substr(0, Text.find('\n')), Expected);
    const TCoreutilsCheck Oracle = Sha256sumCheck(Folder.Path(), QStringLiteral("SHA256SUMS"));
    EXPECT_EQ(Oracle.ExitCode, 0) << Oracle.Output.toStdString();
    EXPECT_EQ(Oracle.Output.count(QStringLiteral(": OK\n")), 5) << Oracle.Output.toStdString();
  }
}

// More types: each file read once, one list per type beside the first (the
// CRC32 and ELF lists, which share a proposed name, each get one), an
// existing one asked about with the others, and the new lists checked
// together.
TEST_F(MakeListFormTest, MoreTypesSaveAListEachAndAreCheckedTogether) {
  TTempFolder Folder;
  Folder.MakeFile("a.txt", "alpha");
  Folder.MakeFile("MD5SUMS", "old");
  auto Form = OpenOn(Folder.Path(), QMessageBox::Yes);
  auto* More = Control<QPushButton>(*Form, "MakeMoreTypes");
  ASSERT_NE(More->menu(), nullptr);
  for (QAction* Type : More->menu()->actions()) {
    const QString Name = Type->text();
    // The main type is no further one.
    EXPECT_EQ(Type->isEnabled(), Name != QStringLiteral("SHA256")) << Name.toStdString();
    if (Name == QStringLiteral("MD5") || Name == QStringLiteral("CRC32") || Name == QStringLiteral("ELF"))
      Type->setChecked(true);
  }
  EXPECT_EQ(More->text(), QStringLiteral("More t&ypes: MD5, CRC32, ELF"));
  QTest::mouseClick(Control<QPushButton>(*Form, "MakeStart"), Qt::LeftButton);
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[1].Kind, TModalRequest::TKind::Question);
  EXPECT_TRUE(Requests[1].Text.contains(QStringLiteral("MD5SUMS exists already")))
      << Requests[1].Text.toStdString();
  QTRY_VERIFY(!Form->Running());
  EXPECT_TRUE(
      Summary(*Form).startsWith(QStringLiteral("Saved SHA256SUMS, MD5SUMS, CHECKSUMS, ELFSUMS: 1 file, ")))
      << Summary(*Form).toStdString();
  EXPECT_EQ(ReadFileBytes(Folder / "MD5SUMS"), OracleDigest("MD5", "alpha") + "  a.txt\n");
  EXPECT_EQ(ReadFileBytes(Folder / "CHECKSUMS").rfind("CRC32 (a.txt) = ", 0), 0u);
  EXPECT_EQ(ReadFileBytes(Folder / "ELFSUMS").rfind("ELF (a.txt) = ", 0), 0u);
  auto* CheckNew = Control<QPushButton>(*Form, "CheckNewList");
  ASSERT_TRUE(CheckNew->isVisible());
  QTest::mouseClick(CheckNew, Qt::LeftButton);
  QTRY_VERIFY(!Form->Running());
  EXPECT_EQ(Form->ReportText(), QStringLiteral("a.txt: OK\na.txt: OK\na.txt: OK\na.txt: OK\n"));
}

// A folder given to the window by a name that is no UTF-8 (from a file
// manager, say) is shown escaped and listed by its own bytes.
TEST_F(MakeListFormTest, AGivenFolderThatIsNoUtf8IsListedByItsOwnBytes) {
  TTempFolder Temp;
  const std::string Folder = Temp.MakeFolder("caf\xe9");
  Temp.MakeFile("caf\xe9/a.txt", "alpha");
  TForm_Check Form(CodeTypeSHA256, Folder);
  Form.show();
  EXPECT_EQ(Control<QLineEdit>(Form, "MakeFolder")->text(),
            QStringLiteral("\\") + QString::fromStdString(Temp.Path()) + QStringLiteral("/caf\\xe9"));
  QTest::mouseClick(Control<QPushButton>(Form, "MakeStart"), Qt::LeftButton);
  QTRY_VERIFY(!Form.Running());
  EXPECT_TRUE(Summary(Form).startsWith(QStringLiteral("Saved SHA256SUMS: 1 file, ")))
      << Summary(Form).toStdString();
  EXPECT_EQ(ReadFileBytes(Folder + "/SHA256SUMS"), OracleDigest("SHA256", "alpha") + "  a.txt\n");
}

// A list saved in a sub-folder or beside the folder names its files from its
// own folder: the window and sha256sum, run there, check it as OK.
TEST_F(MakeListFormTest, AListSavedOutsideTheFolderIsCheckedBackAsOk) {
  for (const bool Beside : {false, true}) {
    SCOPED_TRACE(Beside ? "beside the folder" : "in a sub-folder");
    TTempFolder Temp;
    const std::string Folder = Temp.MakeFolder("photos");
    Temp.MakeFile("photos/a.jpg", "alpha");
    Temp.MakeFolder("photos/lists");
    Temp.MakeFolder("lists");
    const std::string ListFolder = Beside ? Temp / "lists" : Folder + "/lists";
    auto Form = OpenOn(Folder);
    Control<QLineEdit>(*Form, "MakeListName")
        ->setText(Beside ? QString::fromStdString(ListFolder + "/SHA256SUMS")
                         : QStringLiteral("lists/SHA256SUMS"));
    QTest::mouseClick(Control<QPushButton>(*Form, "MakeStart"), Qt::LeftButton);
    QTRY_VERIFY(!Form->Running());
    EXPECT_TRUE(Summary(*Form).startsWith(QStringLiteral("Saved SHA256SUMS: 1 file, ")))
        << Summary(*Form).toStdString();
    const TCoreutilsCheck Oracle = Sha256sumCheck(ListFolder, QStringLiteral("SHA256SUMS"));
    EXPECT_EQ(Oracle.ExitCode, 0) << Oracle.Output.toStdString();

    QTest::mouseClick(Control<QPushButton>(*Form, "CheckNewList"), Qt::LeftButton);
    QTRY_VERIFY(!Form->Running());
    EXPECT_TRUE(Summary(*Form).startsWith(QStringLiteral("1 OK: "))) << Summary(*Form).toStdString();
  }
}

// The list's name a link to a file in the folder (as mirrors keep it): the
// link is replaced by the list, and the file it led to is listed, unchanged.
TEST_F(MakeListFormTest, AListNameThatLinksToAFileListsThatFile) {
  TTempFolder Folder;
  Folder.MakeFile("important.txt", "keep me");
  Folder.MakeFile("other.txt", "other");
  Folder.MakeLink("SHA256SUMS", "important.txt");
  auto Form = OpenOn(Folder.Path(), QMessageBox::Yes);
  QTest::mouseClick(Control<QPushButton>(*Form, "MakeStart"), Qt::LeftButton);
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[1].Kind, TModalRequest::TKind::Question);
  QTRY_VERIFY(!Form->Running());
  EXPECT_TRUE(Summary(*Form).startsWith(QStringLiteral("Saved SHA256SUMS: 2 files, ")))
      << Summary(*Form).toStdString();
  EXPECT_EQ(ReadFileBytes(Folder / "SHA256SUMS"), OracleDigest("SHA256", "keep me") + "  important.txt\n" +
                                                      OracleDigest("SHA256", "other") + "  other.txt\n");
  EXPECT_EQ(ReadFileBytes(Folder / "important.txt"), "keep me");
  EXPECT_FALSE(QFileInfo(QString::fromStdString(Folder / "SHA256SUMS")).isSymLink());
}

// A folder typed with a trailing '/' lists whole names; a folder without a
// readable file saves no list and says so.
TEST_F(MakeListFormTest, TrailingSlashListsWholeNamesAndNothingToListSavesNothing) {
  TTempFolder Folder;
  Folder.MakeFile("a.txt", "alpha");
  auto Form = OpenOn(Folder.Path());
  Control<QLineEdit>(*Form, "MakeFolder")->setText(QString::fromStdString(Folder.Path() + "/"));
  QTest::mouseClick(Control<QPushButton>(*Form, "MakeStart"), Qt::LeftButton);
  QTRY_VERIFY(!Form->Running());
  EXPECT_EQ(ReadFileBytes(Folder / "SHA256SUMS"), OracleDigest("SHA256", "alpha") + "  a.txt\n");

  TTempFolder Empty;
  Empty.MakeFifo("pipe");
  Control<QLineEdit>(*Form, "MakeFolder")->setText(QString::fromStdString(Empty.Path() + "/"));
  QTest::mouseClick(Control<QPushButton>(*Form, "MakeStart"), Qt::LeftButton);
  QTRY_VERIFY(!Form->Running());
  EXPECT_EQ(Summary(*Form),
            QStringLiteral("Nothing to list: the folder holds no readable file, so SHA256SUMS was not saved; "
                           "1 file could not be hashed"));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Empty / "SHA256SUMS")));
  EXPECT_FALSE(Control<QPushButton>(*Form, "CheckNewList")->isVisible());
  EXPECT_EQ(Form->Model().rowCount(), 1);
}

TEST_F(MakeListFormTest, ReplaceAnsweredNoKeepsTheOldList) {
  TTempFolder Folder;
  Folder.MakeFile("a.txt", "alpha");
  const std::string Old = Folder.MakeFile("SHA256SUMS", "an old list\r\n");
  auto Form = OpenOn(Folder.Path());
  QTest::mouseClick(Control<QPushButton>(*Form, "MakeStart"), Qt::LeftButton);
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[1].Kind, TModalRequest::TKind::Question);
  EXPECT_TRUE(Requests[1].Text.contains(QStringLiteral("SHA256SUMS"))) << Requests[1].Text.toStdString();
  // Enter, like Escape, keeps it: replacing takes a deliberate choice.
  EXPECT_EQ(Requests[1].DefaultAnswer, QStringLiteral("&Keep it"));
  EXPECT_EQ(Requests[1].EscapeAnswer, QStringLiteral("&Keep it"));
  EXPECT_FALSE(Form->Running());
  EXPECT_EQ(ReadFileBytes(Old), "an old list\r\n");
}

TEST_F(MakeListFormTest, StopSavesNothingThenEscapeClosesTheIdleWindow) {
  TTempFolder Folder;
  const std::string Big(8 << 20, 'e');
  for (int Index = 0; Index < 16; ++Index) Folder.MakeFile("f" + std::to_string(Index), Big);
  auto Form = OpenOn(Folder.Path());
  QTest::mouseClick(Control<QPushButton>(*Form, "MakeStart"), Qt::LeftButton);
  ASSERT_TRUE(Form->Running());
  auto* Stop = Control<QPushButton>(*Form, "CheckStop");
  EXPECT_TRUE(Stop->isEnabled());
  QTest::mouseClick(Stop, Qt::LeftButton);
  QTRY_VERIFY(!Form->Running());
  EXPECT_TRUE(Summary(*Form).startsWith(QStringLiteral("Stopped"))) << Summary(*Form).toStdString();
  EXPECT_FALSE(Stop->isEnabled());
  EXPECT_TRUE(ReadFileBytes(Folder / "SHA256SUMS").empty());
  EXPECT_FALSE(Control<QPushButton>(*Form, "CheckNewList")->isVisible());
  // A second run stopped by Escape, then Escape closes the idle window.
  QTest::mouseClick(Control<QPushButton>(*Form, "MakeStart"), Qt::LeftButton);
  ASSERT_TRUE(Form->Running());
  QTest::keyClick(Form.get(), Qt::Key_Escape);
  QTRY_VERIFY(!Form->Running());
  EXPECT_TRUE(Form->isVisible());
  QTest::keyClick(Form.get(), Qt::Key_Escape);
  EXPECT_FALSE(Form->isVisible());
}

TEST_F(MakeListFormTest, AFifoLeftOutIsARowWithItsCauseAndTheNewListIsChecked) {
  TTempFolder Folder;
  Folder.MakeFile("good.txt", "good");
  Folder.MakeFifo("pipe");
  auto Form = OpenOn(Folder.Path());
  Control<QComboBox>(*Form, "MakeType")->setCurrentText(QStringLiteral("MD5"));
  EXPECT_EQ(Control<QLineEdit>(*Form, "MakeListName")->text(), QStringLiteral("MD5SUMS"));
  // CRC32 lines carry their tags, as a plain 8-digit line names no one type.
  Control<QComboBox>(*Form, "MakeType")->setCurrentText(QStringLiteral("CRC32"));
  EXPECT_EQ(Control<QLineEdit>(*Form, "MakeListName")->text(), QStringLiteral("CHECKSUMS"));
  EXPECT_TRUE(Control<QCheckBox>(*Form, "MakeListTagged")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(*Form, "MakeListTagged")->isEnabled());
  Control<QComboBox>(*Form, "MakeType")->setCurrentText(QStringLiteral("SHA256"));
  EXPECT_FALSE(Control<QCheckBox>(*Form, "MakeListTagged")->isChecked());
  QTest::mouseClick(Control<QPushButton>(*Form, "MakeStart"), Qt::LeftButton);
  QTRY_VERIFY(!Form->Running());
  EXPECT_TRUE(Summary(*Form).startsWith(QStringLiteral("Saved SHA256SUMS: 1 file, ")))
      << Summary(*Form).toStdString();
  EXPECT_TRUE(Summary(*Form).endsWith(QStringLiteral("; 1 file could not be hashed")))
      << Summary(*Form).toStdString();
  auto* Table = Control<QTableView>(*Form, "CheckTable");
  ASSERT_EQ(Table->model()->rowCount(), 1);
  EXPECT_EQ(Table->model()->index(0, TCheckModel::ColumnName).data().toString(), QStringLiteral("pipe"));
  const QString Status = Table->model()->index(0, TCheckModel::ColumnStatus).data().toString();
  EXPECT_TRUE(Status.startsWith(QStringLiteral("⚠ unreadable: "))) << Status.toStdString();
  EXPECT_GT(Status.size(), 15);

  auto* CheckNew = Control<QPushButton>(*Form, "CheckNewList");
  ASSERT_TRUE(CheckNew->isVisible());
  QTest::mouseClick(CheckNew, Qt::LeftButton);
  EXPECT_FALSE(Form->Making());
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Check SHA256SUMS - Vorbin"));
  QTRY_VERIFY(!Form->Running());
  ASSERT_EQ(Table->model()->rowCount(), 1);
  EXPECT_TRUE(Summary(*Form).startsWith(QStringLiteral("1 OK: "))) << Summary(*Form).toStdString();
}

// A list of a type whose plain lines name it by their length alone (MD5)
// stays plain; every other type's lines carry their tags, so that the new
// list checks as OK whatever type it was made with.
TEST_F(MakeListFormTest, EveryTypesNewListIsCheckedBackAsOk) {
  const struct {
    const char* Type;
    bool Forced;
  } Cases[] = {{"MD5", false},    {"SHA384", false}, {"SHA3-256", true}, {"SHA3-512", true},
               {"BLAKE2b", true}, {"BLAKE3", true},  {"XXH64", true},    {"XXH3", true},
               {"XXH128", true},  {"CRC32", true},   {"ELF", true}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Type);
    TTempFolder Folder;
    Folder.MakeFile("a.txt", "alpha");
    Folder.MakeFile("b.txt", "beta");
    auto Form = OpenOn(Folder.Path());
    Control<QComboBox>(*Form, "MakeType")->setCurrentText(QString::fromLatin1(Case.Type));
    ASSERT_EQ(Control<QComboBox>(*Form, "MakeType")->currentText(), QString::fromLatin1(Case.Type));
    EXPECT_EQ(Control<QCheckBox>(*Form, "MakeListTagged")->isChecked(), Case.Forced);
    EXPECT_EQ(Control<QCheckBox>(*Form, "MakeListTagged")->isEnabled(), !Case.Forced);
    Control<QLineEdit>(*Form, "MakeListName")->setText(QStringLiteral("LIST"));
    QTest::mouseClick(Control<QPushButton>(*Form, "MakeStart"), Qt::LeftButton);
    QTRY_VERIFY(!Form->Running());
    QTest::mouseClick(Control<QPushButton>(*Form, "CheckNewList"), Qt::LeftButton);
    QTRY_VERIFY(!Form->Running());
    EXPECT_TRUE(Summary(*Form).startsWith(QStringLiteral("2 OK: "))) << Summary(*Form).toStdString();
  }
}

TEST_F(MakeListFormTest, AnIdleCheckWindowMakesAListOfTheListsFolder) {
  TTempFolder Folder;
  Folder.MakeFile("a.txt", "alpha");
  const std::string List = Folder.MakeFile("MD5SUMS", OracleDigest("MD5", "alpha") + "  a.txt\n");
  TForm_Check Form({List});
  Form.show();
  auto* MakeList = Control<QPushButton>(Form, "CheckMakeList");
  QTRY_VERIFY(!Form.Running());
  ASSERT_TRUE(MakeList->isEnabled());
  QTest::mouseClick(MakeList, Qt::LeftButton);
  EXPECT_TRUE(Form.Making());
  EXPECT_TRUE(Control<QWidget>(Form, "MakePanel")->isVisible());
  EXPECT_FALSE(MakeList->isVisible());
  EXPECT_EQ(Form.Model().rowCount(), 0);
  EXPECT_EQ(Control<QLineEdit>(Form, "MakeFolder")->text().toStdString(), Folder.Path());
  EXPECT_FALSE(Control<QLineEdit>(Form, "MakeListName")->text().isEmpty());
}

}  // namespace

namespace {

// Each Alt key of the making window leads to one control: two captions with
// the same marked letter leave the second one out of reach of the keyboard.
// A list's name tells vorbinsum -c and the check window its type: a SHA-384
// list saved as SHA256SUMS would be read as SHA-256 and fail everywhere.
TEST_F(MakeListFormTest, ANameThatNamesAnotherTypeIsAskedAbout) {
  TTempFolder Folder;
  Folder.MakeFile("a.txt", "alpha");
  auto Form = OpenOn(Folder.Path());
  auto* Type = Control<QComboBox>(*Form, "MakeType");
  Type->setCurrentIndex(Type->findText(QStringLiteral("SHA384")));
  Control<QLineEdit>(*Form, "MakeListName")->setText(QStringLiteral("SHA256SUMS"));
  QTest::mouseClick(Control<QPushButton>(*Form, "MakeStart"), Qt::LeftButton);
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[1].Kind, TModalRequest::TKind::Question);
  EXPECT_TRUE(Requests[1].Text.contains(QStringLiteral("SHA-256")) &&
              Requests[1].Text.contains(QStringLiteral("SHA-384")))
      << Requests[1].Text.toStdString();
  EXPECT_FALSE(Form->Running());
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Folder.Path() + "/SHA256SUMS")));
  // A name of its own type, or one naming none, is saved without a question.
  for (const char* Name : {"SHA384SUMS", "CHECKSUMS"}) {
    Requests.clear();
    Control<QLineEdit>(*Form, "MakeListName")->setText(QString::fromLatin1(Name));
    QTest::mouseClick(Control<QPushButton>(*Form, "MakeStart"), Qt::LeftButton);
    EXPECT_TRUE(Requests.empty()) << Name;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->Running(); }, 30000)) << Name;
  }
}

// The types in the catalogue's order, as every other window lists them, and
// nothing to open while there is no row.
TEST_F(MakeListFormTest, TypesComeInTheCataloguesOrderAndNoRowOpensNothing) {
  TTempFolder Folder;
  auto Form = OpenOn(Folder.Path());
  auto* Type = Control<QComboBox>(*Form, "MakeType");
  QStringList Shown;
  for (int I = 0; I < Type->count(); ++I) Shown << Type->itemText(I);
  QStringList Catalogue;
  for (const TCodeTypeEntry& Entry : CodeTypeEntries())
    Catalogue << QString::fromLatin1(Entry.Name.data(), static_cast<qsizetype>(Entry.Name.size()));
  EXPECT_EQ(Shown, Catalogue);
  EXPECT_FALSE(Control<QPushButton>(*Form, "CheckOpenFolder")->isEnabled());
}

TEST_F(MakeListFormTest, EveryVisibleAccessKeyIsUnique) {
  TTempFolder Folder;
  Folder.MakeFile("a.txt", "a");
  const std::unique_ptr<TForm_Check> Form = OpenOn(Folder.Path());
  std::map<QChar, QString> Seen;
  for (QWidget* Widget : Form->findChildren<QWidget*>()) {
    if (!Widget->isVisible()) continue;
    QString Text;
    if (auto* Label = qobject_cast<QLabel*>(Widget)) Text = Label->text();
    if (auto* Button = qobject_cast<QAbstractButton*>(Widget)) Text = Button->text();
    const qsizetype Mark = Text.indexOf(QLatin1Char('&'));
    if (Mark < 0 || Mark + 1 >= Text.size()) continue;
    const QChar Key = Text.at(Mark + 1).toLower();
    EXPECT_FALSE(Seen.contains(Key)) << "Alt+" << QString(Key).toStdString() << ": "
                                     << Seen[Key].toStdString() << " and " << Text.toStdString();
    Seen[Key] = Text;
  }
  EXPECT_GE(Seen.size(), 5U);
}

}  // namespace
