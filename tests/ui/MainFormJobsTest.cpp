// The main window at work: jobs from the command line and from drops, the
// display states, the keys, copying and comparing digests, the results log's
// links, the icon's saving, and the paths whose bytes are not UTF-8.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "Comparison.h"
#include "DigestField.h"
#include "FileQueue.h"
#include "MainFormFixture.h"
#include "ScopedEnv.h"
#include "myThreads.h"

namespace {

using TText = TJobView::TText;
using TKind = TModalRequest::TKind;

// Takes the URLs the desktop would open.
class TOpenedUrls : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> Urls;
  Q_INVOKABLE void Open(const QUrl& Url) { Urls << Url; }
};

// Starts a long job on a sparse file and holds it, so that the test can look
// at the running and paused states.
class HeldJob {
 public:
  HeldJob(TForm_Main& Window, const std::string& Path) : Cycle(Window.JobCycle()) {
    Cycle.CommandLineIntake({Path});
  }
  bool Hold() {
    Cycle.PauseJob();
    return Cycle.CurrentWorker() != nullptr && Cycle.CurrentWorker()->WaitUntilHeld(std::chrono::seconds(10));
  }

 private:
  TJobCycle& Cycle;
};

// A name with a bidirectional control would read in another order
// ("invoice-r\u202Etxt.exe" as "invoice-rexe.txt"): it is shown escaped.
TEST_F(MainFormTest, ANameThatWouldReadInAnotherOrderIsShownEscaped) {
  const std::string File = MakeFile("invoice-r\u202etxt.exe", "x");
  Create();
  Form().JobCycle().CommandLineIntake({File});
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(Shown(TText::LabeledEdit_Path).front(), '\\');
  EXPECT_NE(Shown(TText::LabeledEdit_Path).find("invoice-r\\xe2\\x80\\xaetxt.exe"), std::string::npos);
  EXPECT_NE(Shown(TText::LabeledEdit_DosName).find("\\xe2\\x80\\xae"), std::string::npos);
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", "x"));
}

TEST_F(MainFormTest, AJobFromTheCommandLineShowsTheFileAndItsDigest) {
  const std::string File = MakeFile("report.txt", "hello, world\n");
  Create();
  Form().JobCycle().CommandLineIntake({File, "ignored"});
  EXPECT_FALSE(Ui().SpeedButton_StringHash->isVisible());
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", "hello, world\n"));
  EXPECT_EQ(Shown(TText::LabeledEdit_Path), File);
  EXPECT_EQ(Shown(TText::LabeledEdit_Size), "13 bytes");
  EXPECT_EQ(Shown(TText::LabeledEdit_DosName), "REPORT.TXT");
  EXPECT_EQ(Shown(TText::StatusBar_Main), "0 file(s) in queue...");
  EXPECT_EQ(Ui().ProgressBar_Status->value(), 100);
  EXPECT_EQ(Shown(TText::Label_TimeLeft).substr(0, 5), "0.000");
  // Finished: expanded, both buttons disabled, the string button gone.
  EXPECT_EQ(Form().height(), 411);
  EXPECT_TRUE(Ui().ProgressBar_Status->isVisible());
  EXPECT_FALSE(Ui().SpeedButton_Pause->isEnabled());
  EXPECT_FALSE(Ui().SpeedButton_Resume->isEnabled());
  EXPECT_FALSE(Ui().SpeedButton_StringHash->isVisible());
}

TEST_F(MainFormTest, DroppedFilesAndFoldersAreHashedInOrder) {
  const std::string A = MakeFile("a.txt", "first");
  const std::string B = MakeFile("b.txt", "second");
  std::filesystem::create_directories(Folder() + "/sub/deeper");
  const std::string C = MakeFile("sub/deeper/c.txt", "third");
  Create();
  Ui().CheckBox_WriteResultsToLogFile->setChecked(true);
  // Children take no drops of their own, so a drop anywhere reaches the window.
  for (const QWidget* Child : Form().findChildren<QWidget*>()) {
    if (Child->window() == &Form()) {
      EXPECT_FALSE(Child->acceptDrops()) << Child->objectName().toStdString();
    }
  }
  Drop({FileUrl(A), FileUrl(Folder() + "/sub"), FileUrl(B), QUrl(QStringLiteral("https://example.org/x"))});
  ASSERT_TRUE(WaitForIdle());
  EXPECT_TRUE(IsQueueEmpty());
  EXPECT_EQ(ReadLog(), "a.txt\t" + OracleDigest("SHA1", "first") + "\r\nc.txt\t" +
                           OracleDigest("SHA1", "third") + "\r\nb.txt\t" + OracleDigest("SHA1", "second") +
                           "\r\n");
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", "second"));
}

// A drop of a large folder leaves the window answering: the drop returns at
// once, a key pressed meanwhile is handled while files still arrive, the
// first job starts before the last file has entered the queue, and Escape
// stops the walk and clears what it queued.
TEST_F(MainFormTest, ALargeDroppedFolderLeavesTheWindowAnswering) {
  constexpr int kFiles = 20000;
  const std::string Big = Dir.MakeFolder("big");
  for (int Index = 0; Index < kFiles; ++Index) WriteFileBytes(Big + "/" + std::to_string(Index), "");
  Settings.BeepOnFinish = false;
  Create();
  int QueuedAtKey = -1;
  bool WalkingAtKey = false;
  Answer = [&](const TModalRequest& Request) {
    if (Request.Title == QStringLiteral("About")) {
      QueuedAtKey = GetQueueCount();
      WalkingAtKey = Form().JobCycle().TakingDroppedFiles();
    }
    return TModalAnswer{};
  };

  Drop({FileUrl(Big)});
  // F1 as the window system delivers a key: through the event loop, in turn
  // with the batches of the walk.
  QCoreApplication::postEvent(&Form(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
  ASSERT_TRUE(WaitUntil([&] { return QueuedAtKey >= 0; }));
  EXPECT_LT(QueuedAtKey, kFiles / 2);
  EXPECT_TRUE(WalkingAtKey);
  ASSERT_TRUE(WaitUntil([&] { return !Shown(TText::LabeledEdit_Path).empty(); }));

  QTest::keyClick(&Form(), Qt::Key_Escape);
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(GetQueueCount(), 0);
  EXPECT_FALSE(Form().JobCycle().JobUnderWay());
  EXPECT_EQ(Shown(TText::StatusBar_Main), "0 file(s) in queue...");
}

// Records the text the digest field shows each time it is painted.
class TPaintedTexts : public QObject {
 public:
  explicit TPaintedTexts(const TDigestField& Field_) : Field(Field_) {}
  std::vector<QString> Texts;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) Texts.push_back(Field.Text());
    return QObject::eventFilter(Watched, Event);
  }

 private:
  const TDigestField& Field;
};

// Small files end a job each in well under a millisecond: the window paints
// at most once per 20 ms however many jobs end meanwhile, and the last
// digest is painted all the same.
TEST_F(MainFormTest, ManySmallFilesArePaintedAtAPaceAndTheLastDigestIsShown) {
  constexpr int Files = 300;
  std::filesystem::create_directories(Folder() + "/many");
  for (int I = 0; I < Files; ++I) MakeFile("many/" + std::to_string(1000 + I), std::to_string(I));
  Create();
  TPaintedTexts Painted(*Ui().LabeledEdit_Hash);
  Ui().LabeledEdit_Hash->viewport()->installEventFilter(&Painted);
  QElapsedTimer Clock;
  Clock.start();
  Drop({FileUrl(Folder() + "/many")});
  ASSERT_TRUE(WaitForIdle());
  EXPECT_TRUE(IsQueueEmpty());
  const qint64 Elapsed = Clock.elapsed();
  // The folder's files come in the order the folder lists them.
  const QString Last = Ui().LabeledEdit_Hash->Text();
  std::vector<std::string> Digests;
  for (int I = 0; I < Files; ++I) Digests.push_back(OracleDigest("SHA1", std::to_string(I)));
  EXPECT_NE(std::find(Digests.begin(), Digests.end(), Last.toStdString()), Digests.end())
      << Last.toStdString();
  ASSERT_TRUE(WaitUntil([&] { return !Painted.Texts.empty() && Painted.Texts.back() == Last; }));
  // One paint per started 20 ms, and one for the end, whatever the speed of
  // the machine.
  EXPECT_LE(static_cast<qint64>(Painted.Texts.size()), Elapsed / 20 + 3) << "in " << Elapsed << " ms";
}

TEST_F(MainFormTest, PauseResumeAndEscapeSwitchTheDisplayStates) {
  const std::string Big = MakeSparseFile("big.bin", 1ull << 30);
  Create();
  HeldJob Job(Form(), Big);
  ASSERT_TRUE(Job.Hold());
  // Paused: Pause disabled, Resume enabled; Alt+P does nothing now.
  EXPECT_FALSE(Ui().SpeedButton_Pause->isEnabled());
  EXPECT_TRUE(Ui().SpeedButton_Resume->isEnabled());
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), "please wait...");
  Ui().LabeledEdit_Hash->setFocus();
  QTest::keyClick(Ui().LabeledEdit_Hash, Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(Form().JobCycle().CurrentWorker()->IsPaused());
  // Alt+R resumes (running), Alt+P pauses again.
  QTest::keyClick(Ui().LabeledEdit_Hash, Qt::Key_R, Qt::AltModifier);
  EXPECT_FALSE(Form().JobCycle().CurrentWorker()->IsPaused());
  EXPECT_TRUE(Ui().SpeedButton_Pause->isEnabled());
  EXPECT_FALSE(Ui().SpeedButton_Resume->isEnabled());
  QTest::keyClick(Ui().LabeledEdit_Hash, Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(Form().JobCycle().CurrentWorker()->IsPaused());
  // "please wait..." is what the copy button copies during a job.
  QApplication::clipboard()->clear();
  Ui().SpeedButton_CopyToBuffer->click();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("please wait..."));
  // Escape while paused: the job is abandoned, the window compacts, the
  // file's information stays.
  QTest::keyClick(Ui().LabeledEdit_Hash, Qt::Key_Escape);
  EXPECT_FALSE(Form().JobCycle().JobUnderWay());
  EXPECT_EQ(Form().height(), 364);
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), "");
  EXPECT_EQ(Shown(TText::LabeledEdit_Path), Big);
  EXPECT_FALSE(Ui().SpeedButton_Pause->isEnabled());
  EXPECT_FALSE(Ui().SpeedButton_Resume->isEnabled());
  EXPECT_TRUE(Form().isVisible());
}

TEST_F(MainFormTest, EscapeWithCloseOnEscapeEndsTheProgramAndSavesTheSettings) {
  std::ofstream(IniFileName, std::ios::binary) << "[General]\r\nCloseOnEscape=1\r\n";
  const std::string Big = MakeSparseFile("big.bin", 1ull << 30);
  Create();
  Ui().CheckBox_WriteResultsToLogFile->setChecked(true);
  HeldJob Job(Form(), Big);
  ASSERT_TRUE(Job.Hold());
  QTest::keyClick(Ui().ComboBox_CodeType, Qt::Key_Escape);
  EXPECT_FALSE(Form().JobCycle().JobUnderWay());
  ASSERT_TRUE(WaitUntil([&] { return !Form().isVisible(); }));
  const std::string Ini = ReadFileBytes(IniFileName);
  EXPECT_NE(Ini.find("WriteResultsToLogFile=1\r\n"), std::string::npos);
  EXPECT_NE(Ini.find("CloseOnEscape=1\r\n"), std::string::npos);
}

// F1, F3 and F4 act whichever field or list has the focus, and only once.
TEST_F(MainFormTest, FunctionKeysActFromEveryFocusedControl) {
  Create();
  const std::pair<Qt::Key, std::pair<TKind, const char*>> Keys[] = {
      {Qt::Key_F1, {TKind::Window, "About"}},
      {Qt::Key_F3, {TKind::OpenFile, "Select File..."}},
      {Qt::Key_F4, {TKind::Window, "Settings"}},
  };
  for (QWidget* Focus : std::initializer_list<QWidget*>{Ui().LabeledEdit_Path, Ui().LabeledEdit_TimeCreated,
                                                        Ui().LabeledEdit_Hash, Ui().ComboBox_CodeType}) {
    Focus->setFocus();
    for (const auto& [Key, Expected] : Keys) {
      Requests.clear();
      QTest::keyClick(Focus, Key);
      ASSERT_EQ(Requests.size(), 1u) << Focus->objectName().toStdString() << " key " << Key;
      EXPECT_EQ(Requests[0].Kind, Expected.first);
      EXPECT_EQ(Requests[0].Title.toStdString(), Expected.second);
    }
  }
  // The drop-down did not open its list on F4.
  EXPECT_FALSE(Ui().ComboBox_CodeType->view()->isVisible());
  // Buttons and the string hash button reach the same dialogs.
  Requests.clear();
  Ui().SpeedButton_StringHash->click();
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Title, QStringLiteral("String Hash"));
}

TEST_F(MainFormTest, EnterOrDoubleClickInThePathFieldOpensTheDialogAtTheShownFile) {
  const std::string File = MakeFile("shown.txt", "abc");
  const std::string Other = MakeFile("other.txt", "xyz");
  Create();
  // Empty field: the dialog opens as it was.
  QTest::keyClick(Ui().LabeledEdit_Path, Qt::Key_Return);
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Preset, QString());

  Form().JobCycle().CommandLineIntake({File});
  ASSERT_TRUE(WaitForIdle());
  Requests.clear();
  Answer = [&](const TModalRequest& Request) {
    return TModalAnswer{QMessageBox::Ok,
                        QString::fromStdString(Request.Kind == TKind::OpenFile ? Other : "")};
  };
  QTest::mouseDClick(Ui().LabeledEdit_Path, Qt::LeftButton);
  ASSERT_GE(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Title, QStringLiteral("Select File..."));
  EXPECT_EQ(Requests[0].Preset.toStdString(), File);
  EXPECT_EQ(Requests[0].Folder.toStdString(), Folder());
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", "xyz"));
}

TEST_F(MainFormTest, TheFileDialogsRememberTheirFoldersBesideTheSettingsOnly) {
  // The user's home and configuration folder, where Qt would keep them.
  const std::string Home = Dir.MakeFolder("home");
  const TScopedEnv HomeVariable("HOME", Home);
  const TScopedEnv ConfigVariable("XDG_CONFIG_HOME", Home + "/.config");
  const std::string File = MakeFile("picked.txt", "xyz");
  Create();
  Answer = [&](const TModalRequest& Request) {
    return TModalAnswer{QMessageBox::Ok, QString::fromStdString(Request.Kind == TKind::OpenFile ? File : "")};
  };
  QTest::keyClick(&Form(), Qt::Key_F3);
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", "xyz"));

  // The program's end: the dialogs go, and Qt writes what they remember.
  Window.reset();
  EXPECT_TRUE(std::filesystem::is_empty(Home));
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/Vorbin.ini"));
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/QtProject.conf"));
}

struct TCompareCase {
  const char* Name;
  bool Log;
};

class MainFormCompareTest : public MainFormTest, public ::testing::WithParamInterface<TCompareCase> {};

TEST_P(MainFormCompareTest, ComparesEveryTwoFiles) {
  const std::string A = MakeFile("a.txt", "same");
  const std::string B = MakeFile("b.txt", "same");
  const std::string C = MakeFile("c.txt", "other");
  Settings.CompareEveryTwoFiles = true;
  Create();
  Settings.CompareEveryTwoFiles = true;
  Ui().CheckBox_WriteResultsToLogFile->setChecked(GetParam().Log);
  const std::string Same = OracleDigest("SHA1", "same");
  const std::string Other = OracleDigest("SHA1", "other");
  Drop({FileUrl(A), FileUrl(B), FileUrl(C)});
  ASSERT_TRUE(WaitUntil([&] { return !Form().JobCycle().JobUnderWay() && IsQueueEmpty(); }));
  if (GetParam().Log) {
    EXPECT_EQ(ReadLog(),
              "a.txt\t" + Same + "\r\nb.txt\t" + Same + "\r\n--- SAME ---\r\nc.txt\t" + Other + "\r\n");
    EXPECT_TRUE(Requests.empty());
  } else {
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Kind, TKind::Information);
    EXPECT_EQ(Requests[0].Text.toStdString(), CompareMessageText(Same, Same, true));
    EXPECT_EQ(ReadLog(), "");
  }
  EXPECT_TRUE(Ui().CheckBox_CompareToNextFile->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Log, MainFormCompareTest,
                         ::testing::Values(TCompareCase{"LogOn", true}, TCompareCase{"LogOff", false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(MainFormTest, TheCompareButtonAsksForTheSecondDigest) {
  const std::string File = MakeFile("a.txt", "abc");
  Create();
  Form().JobCycle().CommandLineIntake({File});
  ASSERT_TRUE(WaitForIdle());
  QApplication::clipboard()->setText(QStringLiteral("  A9993E364706816ABA3E25717850C26C9CD0D89D \n"));
  Answer = [](const TModalRequest& Request) {
    return TModalAnswer{QMessageBox::Ok, Request.Kind == TKind::Input ? Request.Preset : QString()};
  };
  Ui().SpeedButton_CheckHashes->click();
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[0].Title, QStringLiteral("Compare to..."));
  EXPECT_EQ(Requests[0].Preset, QStringLiteral("A9993E364706816ABA3E25717850C26C9CD0D89D"));
  EXPECT_EQ(Requests[1].Kind, TKind::Information);
  EXPECT_NE(Requests[1].Text.indexOf(QStringLiteral("Result: SAME")), -1);
}

// A drop while the compare box is open only queues: the box shows the
// finished job's own pair, and the dropped file starts after the box.
TEST_F(MainFormTest, ADropWhileTheCompareBoxIsOpenWaitsForTheBox) {
  const std::string A = MakeFile("a.txt", "one");
  const std::string B = MakeFile("b.txt", "two");
  const std::string C = MakeFile("c.txt", "three");
  Settings.CompareEveryTwoFiles = true;
  Create();
  Form().JobCycle().CommandLineIntake({A});
  ASSERT_TRUE(WaitForIdle());
  bool StartedWhileOpen = false;
  Answer = [&](const TModalRequest&) {
    Drop({FileUrl(C)});
    StartedWhileOpen = Form().JobCycle().JobUnderWay();
    return TModalAnswer{};
  };
  Drop({FileUrl(B)});
  ASSERT_TRUE(WaitUntil([&] { return !Form().JobCycle().JobUnderWay() && IsQueueEmpty(); }));
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Text.toStdString(),
            CompareMessageText(OracleDigest("SHA1", "one"), OracleDigest("SHA1", "two"), false));
  EXPECT_FALSE(StartedWhileOpen);
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", "three"));
}

TEST_F(MainFormTest, EscapeRightAfterAJobThenADropShowsTheNewDigest) {
  const std::string A = MakeFile("a.txt", "old");
  const std::string B = MakeFile("b.txt", "new");
  Create();
  Form().JobCycle().CommandLineIntake({A});
  // The worker has posted its notice; Escape comes before it is handled.
  Form().JobCycle().CurrentWorker()->WaitForEnd();
  QTest::keyClick(Ui().LabeledEdit_Path, Qt::Key_Escape);
  Drop({FileUrl(B)});
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", "new"));
}

// A queued file that is gone when its turn comes is shown with the notice
// where the digest goes and logged (also with logging off), and the file
// behind it is hashed at once; last in the queue, it stays on screen.
TEST_F(MainFormTest, AQueuedFileGoneBeforeItsTurnIsShownAndTheQueueGoesOn) {
  const std::string Big = MakeSparseFile("big.bin", 256ull << 20);
  const std::string Gone = MakeFile("gone.txt", "x");
  const std::string Behind = MakeFile("behind.txt", "y");
  Settings.BeepOnFinish = false;
  Create();
  {
    HeldJob Job(Form(), Big);
    ASSERT_TRUE(Job.Hold());
  }
  Drop({FileUrl(Gone), FileUrl(Behind)});
  EXPECT_EQ(Shown(TText::StatusBar_Main), "2 file(s) in queue...");
  std::filesystem::remove(Gone);
  Form().JobCycle().ResumeJob();
  ASSERT_TRUE(WaitForIdle());
  EXPECT_TRUE(IsQueueEmpty());
  EXPECT_EQ(ReadLog(), "gone.txt\tFile is Not Accessible!\r\n");
  EXPECT_EQ(Shown(TText::LabeledEdit_Path), Behind);
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", "y"));
  EXPECT_TRUE(Requests.empty());

  // The gone file last: its path and the notice stay, nothing of the file
  // before it.
  MakeFile("gone.txt", "x");
  {
    HeldJob Job(Form(), Big);
    ASSERT_TRUE(Job.Hold());
  }
  Drop({FileUrl(Gone)});
  std::filesystem::remove(Gone);
  Form().JobCycle().ResumeJob();
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(Shown(TText::LabeledEdit_Path), Gone);
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), "File is Not Accessible!");
  EXPECT_EQ(Ui().LabeledEdit_Hash_Caption->text(), QStringLiteral("Hash:"));
  for (const TText Empty : {TText::LabeledEdit_Size, TText::LabeledEdit_DosName, TText::LabeledEdit_Attr,
                            TText::LabeledEdit_TimeCreated, TText::LabeledEdit_TimeLastModified,
                            TText::LabeledEdit_TimeLastAccess, TText::Label_TimeTaken, TText::Label_Speed}) {
    EXPECT_EQ(Shown(Empty), "");
  }
  EXPECT_EQ(Ui().ProgressBar_Status->value(), 0);
  EXPECT_EQ(Shown(TText::StatusBar_Main), "0 file(s) in queue...");
  EXPECT_EQ(ReadLog(), "gone.txt\tFile is Not Accessible!\r\ngone.txt\tFile is Not Accessible!\r\n");
}

TEST_F(MainFormTest, ChangingTheHashTypeRehashesWhenAsked) {
  const std::string File = MakeFile("a.txt", "abc");
  Create();
  Settings.RecalculateHashOnHashTypeChange = true;
  Form().JobCycle().CommandLineIntake({File});
  ASSERT_TRUE(WaitForIdle());
  Ui().ComboBox_CodeType->setCurrentText(QStringLiteral("MD5"));
  ASSERT_TRUE(WaitUntil([&] { return Shown(TText::LabeledEdit_Hash) == OracleDigest("MD5", "abc"); }));
  Ui().ComboBox_CodeType->setCurrentText(QStringLiteral("none"));
  ASSERT_TRUE(WaitUntil([&] { return Shown(TText::LabeledEdit_Hash).empty(); }));
}

TEST_F(MainFormTest, ViewAndClearTheResultsLog) {
  Create();
  // No log yet.
  QTest::mouseClick(Ui().Label_ViewResultsFile, Qt::LeftButton);
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Text, QStringLiteral("Results file has not yet been created!"));

  // With a log: it opens in the desktop's editor for it.
  MakeFile("Vorbin.log", "a.txt\tabc\r\n");
  TOpenedUrls Opened;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &Opened, "Open");
  Requests.clear();
  QTest::mouseClick(Ui().Label_ViewResultsFile, Qt::LeftButton);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_TRUE(Requests.empty());
  ASSERT_EQ(Opened.Urls.size(), 1);
  EXPECT_EQ(Opened.Urls[0].toLocalFile().toStdString(), LogFileName);

  // Clear: No and Cancel keep it, Yes removes it.
  for (const QMessageBox::StandardButton Button : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Yes}) {
    Requests.clear();
    Answer = [Button](const TModalRequest&) { return TModalAnswer{Button, {}}; };
    QTest::mouseClick(Ui().Label_ClearResultsFile, Qt::LeftButton);
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Kind, TKind::Question);
    EXPECT_EQ(Requests[0].Text, QStringLiteral("Are you sure you want to clear the results file?"));
    EXPECT_EQ(std::filesystem::exists(LogFileName), Button != QMessageBox::Yes);
  }
}

TEST_F(MainFormTest, PointingAtALinkUnderlinesIt) {
  Create();
  for (QLabel* Link : {Ui().Label_ViewResultsFile, Ui().Label_ClearResultsFile}) {
    QEvent Enter(QEvent::Enter);
    QApplication::sendEvent(Link, &Enter);
    EXPECT_TRUE(Link->font().underline());
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(Link, &Leave);
    EXPECT_FALSE(Link->font().underline());
  }
}

TEST_F(MainFormTest, TheIconIsSavedAsABitmapOnWhite) {
  const std::string File = MakeFile("report.txt", "text");
  const std::string Saved = Folder() + "/saved";
  Create();
  // Before any file: the name ".bmp" is proposed and nothing is written.
  Answer = [&](const TModalRequest&) { return TModalAnswer{QMessageBox::Ok, QString::fromStdString(Saved)}; };
  QTest::mouseClick(Ui().Image_Icon, Qt::LeftButton);
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Kind, TKind::SaveFile);
  EXPECT_EQ(Requests[0].Title, QStringLiteral("Save Icon as Bitmap"));
  EXPECT_EQ(Requests[0].Preset, QStringLiteral(".bmp"));
  EXPECT_FALSE(std::filesystem::exists(Saved));

  Form().JobCycle().CommandLineIntake({File});
  ASSERT_TRUE(WaitForIdle());
  if (Form().IconPicture().isNull()) {
    EXPECT_TRUE(Ui().Image_Icon->toolTip().isEmpty());
    GTEST_SKIP() << "no icon theme with file icons on this machine";
  }
  EXPECT_EQ(Ui().Image_Icon->toolTip(), QStringLiteral("Click on Icon to Save"));
  EXPECT_EQ(Ui().Image_Icon->cursor().shape(), Qt::PointingHandCursor);
  Requests.clear();
  QTest::mouseClick(Ui().Image_Icon, Qt::LeftButton);
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Preset, QStringLiteral("report.bmp"));
  QImage Bitmap;
  ASSERT_TRUE(Bitmap.load(QString::fromStdString(Saved), "BMP"));
  EXPECT_EQ(Bitmap.size(), QSize(32, 32));
  EXPECT_EQ(Bitmap.pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(MainFormTest, ANameThatIsNotUtf8IsHashedAndLoggedByteForByte) {
  const std::string Name = "caf\xE9-\xFF.txt";  // Latin-1 bytes: not UTF-8
  const std::string File = MakeFile(Name, "bytes");
  Create();
  Ui().CheckBox_WriteResultsToLogFile->setChecked(true);
  Drop({FileUrl(File)});
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(Shown(TText::LabeledEdit_Hash), OracleDigest("SHA1", "bytes"));
  EXPECT_EQ(ReadLog(), Name + "\t" + OracleDigest("SHA1", "bytes") + "\r\n");
  EXPECT_EQ(Form().JobCycle().ShownPath(), File);
  // The re-hash on a type change finds the same file through its bytes.
  Settings.RecalculateHashOnHashTypeChange = true;
  Ui().ComboBox_CodeType->setCurrentText(QStringLiteral("MD5"));
  ASSERT_TRUE(WaitUntil([&] { return Shown(TText::LabeledEdit_Hash) == OracleDigest("MD5", "bytes"); }));
  // The temporary folder's own clean-up reads names as text.
  std::filesystem::remove(File);
}

}  // namespace

#include "MainFormJobsTest.moc"
