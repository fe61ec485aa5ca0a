// The main window test fixture.
#include "MainFormFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include <filesystem>

#include "FileQueue.h"
#include "myConfig.h"

QUrl FileUrl(const std::string& Path) {
  return QUrl::fromEncoded("file://" + QByteArray::fromStdString(Path).toPercentEncoding("/"));
}

// Points the configuration at the temporary folder first, then resets the settings record and the
// queue, so no case sees what an earlier case left behind.
void MainFormTest::SetUp() {
  InitConfig(Folder());
  Settings = TSettingsRecord{};
  ResetFileQueue();
  // The clipboard outlives a case: a digest one case copied would give the
  // next case's job a verdict row (and move the controls under it) when the
  // next type has the same length (CRC32 then ELF, SHA3-512 then BLAKE2b).
  QApplication::clipboard()->clear();
  SettingsDialog.setWindowTitle(QStringLiteral("Settings"));
  StringHashDialog.setWindowTitle(QStringLiteral("String Hash"));
  AboutDialog.setWindowTitle(QStringLiteral("About"));
  // The hook records each request before it answers, so Requests holds even the ones Answer
  // handles. A default TModalAnswer is returned for every kind except the two file dialogs, which
  // get Cancel, so no file is picked unless a test asks for one.
  SetModalHook([this](const TModalRequest& Request) {
    Requests.push_back(Request);
    if (Answer) return Answer(Request);
    TModalAnswer Reply;
    if (Request.Kind == TModalRequest::TKind::OpenFile || Request.Kind == TModalRequest::TKind::SaveFile) {
      Reply.Button = QMessageBox::Cancel;
    }
    return Reply;
  });
}

// The window is destroyed while the hook is still installed, so any box asked for during
// destruction still goes to this fixture. The hook and queue are reset only after that.
void MainFormTest::TearDown() {
  Window.reset();
  SetModalHook({});
  ResetFileQueue();
}

// The dialogs are handed over before show(). The tests rely on the window being exposed, because
// visibility, geometry and key handling are checked on a window that is really on screen.
void MainFormTest::Create() {
  Window = std::make_unique<TForm_Main>();
  Window->SetDialogs(&SettingsDialog, &StringHashDialog, &AboutDialog);
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
}

std::string MainFormTest::Folder() const { return Dir.Path(); }

std::string MainFormTest::MakeFile(const std::string& Name, const std::string& Content) {
  return Dir.MakeFile(Name, Content);
}

// resize_file fills the empty file with zeros up to Size. On filesystems with holes, no data
// blocks are written, so a 1 GiB job is quick to prepare.
std::string MainFormTest::MakeSparseFile(const std::string& Name, uint64_t Size) {
  const std::string Path = MakeFile(Name, "");
  std::filesystem::resize_file(Path, Size);
  return Path;
}

std::string MainFormTest::ReadLog() const { return ReadFileBytes(LogFileName); }

// Data lives on the stack and both events are sent synchronously, so it outlives both handlers.
// The drop is sent only after the window has accepted the enter event, as a file manager's drag
// would require.
void MainFormTest::Drop(const QList<QUrl>& Urls) {
  QMimeData Data;
  Data.setUrls(Urls);
  const QPoint At = Window->rect().center();
  QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Window.get(), &Enter);
  ASSERT_TRUE(Enter.isAccepted());
  QDropEvent DropEvent(QPointF(At), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Window.get(), &DropEvent);
}

// qWaitFor keeps the event loop running and gives up after 30000 ms, returning whether Done held
// at the end.
bool MainFormTest::WaitUntil(const std::function<bool()>& Done) { return QTest::qWaitFor(Done, 30000); }

// Both conditions are needed: between two jobs of a folder walk, no job is under way, yet the walk
// is still queuing files.
bool MainFormTest::WaitForIdle() {
  return WaitUntil(
      [this] { return !Window->JobCycle().JobUnderWay() && !Window->JobCycle().TakingDroppedFiles(); });
}
