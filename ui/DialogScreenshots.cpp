// Takes PNG pictures of the three dialogs as the program shows them (its own
// font, sample contents), of the main window showing a queued file that was
// gone at its turn, of the compare box holding a SHA-512 digest, and of the
// check window with OK, FAILED and missing files, and of the check window
// after making a list of a folder with a file it could not read, for the
// README and the AppStream entry:
//   vorbin_dialog_screenshots OUTPUT_FOLDER
// scripts/screenshot.sh runs it under a virtual X server.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "AboutForm.h"
#include "CheckForm.h"
#include "FileQueue.h"
#include "MainForm.h"
#include "ModalBoxes.h"
#include "ProgramFont.h"
#include "ProgramIcon.h"
#include "SettingsForm.h"
#include "StringHashForm.h"
#include "digest_text.h"
#include "myConfig.h"

namespace {

// Runs the event loop for Milliseconds, so the window is mapped and painted.
void Settle(int Milliseconds) {
  QEventLoop Loop;
  QTimer::singleShot(Milliseconds, &Loop, &QEventLoop::quit);
  Loop.exec();
}

bool Shoot(QWidget& Dialog, const QDir& Folder, const QString& Name) {
  Dialog.show();
  Settle(200);
  const QString Path = Folder.filePath(Name + QStringLiteral(".png"));
  const bool Saved = Dialog.grab().save(Path);
  std::printf("%s %s\n", Saved ? "wrote" : "could not write", qPrintable(Path));
  return Saved;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication App(argc, argv);
  ApplyProgramFont();
  QApplication::setWindowIcon(ProgramIcon());
  if (argc != 2) {
    std::fprintf(stderr, "usage: vorbin_dialog_screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir Folder(QString::fromLocal8Bit(argv[1]));
  // The default settings, in a folder of their own that goes at the end.
  const QTemporaryDir Scratch;
  InitConfig(QFile::encodeName(Scratch.path()).toStdString());
  Settings.BeepOnFinish = false;
  bool Ok = true;

  TForm_Settings SettingsForm;
  auto* Pages = SettingsForm.findChild<QTabWidget*>(QStringLiteral("PageControl_Settings"));
  const char* const PageNames[] = {"settings-general", "settings-formats", "settings-priority"};
  for (int Page = 0; Page < 3; ++Page) {
    Pages->setCurrentIndex(Page);
    Ok = Shoot(SettingsForm, Folder, QString::fromLatin1(PageNames[Page])) && Ok;
    SettingsForm.hide();
  }

  TForm_StringHash StringHashForm;
  StringHashForm.show();
  StringHashForm.findChild<QPlainTextEdit*>(QStringLiteral("Memo_String"))
      ->setPlainText(QStringLiteral("The quick brown fox jumps over the lazy dog"));
  auto* Types = StringHashForm.findChild<QComboBox*>(QStringLiteral("ComboBox_CodeType"));
  Types->setCurrentText(QStringLiteral("SHA256"));
  StringHashForm.findChild<QPushButton*>(QStringLiteral("Button_Calculate"))->click();
  Ok = Shoot(StringHashForm, Folder, QStringLiteral("string-hash")) && Ok;
  // The longest type name with the longest digest (128 digits, four rows);
  // still shown, so that showing it again does not pick the saved type.
  Types->setCurrentText(QStringLiteral("BLAKE2b"));
  StringHashForm.findChild<QPushButton*>(QStringLiteral("Button_Calculate"))->click();
  Ok = Shoot(StringHashForm, Folder, QStringLiteral("string-hash-blake2b")) && Ok;

  TForm_About AboutForm;
  Ok = Shoot(AboutForm, Folder, QStringLiteral("about")) && Ok;
  AboutForm.hide();
  AboutForm.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(1);
  Ok = Shoot(AboutForm, Folder, QStringLiteral("about-whats-new")) && Ok;

  // The main window after a queued file was gone at its turn.
  {
    TForm_Main Main;
    const QString Gone = QDir(Scratch.path()).filePath(QStringLiteral("report-2026-12.pdf"));
    QFile Made(Gone);
    Made.open(QIODevice::WriteOnly);
    Made.close();
    AddToQueue(QFile::encodeName(Gone).toStdString());
    QFile::remove(Gone);
    Main.JobCycle().StartNextJob();
    Ok = Shoot(Main, Folder, QStringLiteral("main-not-accessible")) && Ok;
    Main.JobCycle().ShutDown();
  }

  // The compare box with a SHA-512 digest pasted into it.
  const QString Sha512 = QString::fromStdString(HashText("Vorbin", CodeTypeSHA512));
  const std::unique_ptr<QInputDialog> Compare =
      BuildInputBox(nullptr, QStringLiteral("Compare to..."),
                    QStringLiteral("Enter the second Hash (pasted from Clipboard):"), Sha512);
  Ok = Shoot(*Compare, Folder, QStringLiteral("compare-box")) && Ok;

  // The check window at the end of a list with a good, a damaged and a
  // missing download.
  {
    const QDir Downloads(Scratch.path());
    const auto Write = [&Downloads](const char* Name, const QByteArray& Bytes) {
      QFile File(Downloads.filePath(QLatin1String(Name)));
      File.open(QIODevice::WriteOnly);
      File.write(Bytes);
    };
    const std::string Good(3 << 20, 'v');
    Write("vorbin-1.4-x86_64.AppImage", QByteArray::fromStdString(Good));
    Write("vorbin-1.4-source.tar.gz", QByteArray(1 << 20, 's'));
    const std::string Lines = HashText(Good, CodeTypeSHA256) + "  vorbin-1.4-x86_64.AppImage\n" +
                              HashText("the real source", CodeTypeSHA256) + "  vorbin-1.4-source.tar.gz\n" +
                              HashText("manual", CodeTypeSHA256) + "  vorbin-1.4-manual.pdf\n";
    Write("SHA256SUMS", QByteArray::fromStdString(Lines));
    TForm_Check Check({QFile::encodeName(Downloads.filePath(QStringLiteral("SHA256SUMS"))).toStdString()});
    Check.show();
    while (Check.Running()) Settle(50);
    Ok = Shoot(Check, Folder, QStringLiteral("check-window")) && Ok;
  }

  // The list of a release folder just saved, a file in it left out.
  {
    const QDir Release(QDir(Scratch.path()).filePath(QStringLiteral("release")));
    Release.mkpath(QStringLiteral("docs"));
    const auto Write = [&Release](const char* Name, int Size) {
      QFile File(Release.filePath(QLatin1String(Name)));
      File.open(QIODevice::WriteOnly);
      File.write(QByteArray(Size, 'r'));
    };
    Write("vorbin-2.1-linux-x86_64.tar.gz", 3 << 20);
    Write("vorbin-2.1-source.tar.gz", 1 << 20);
    Write("docs/manual.pdf", 400000);
    // A link whose target was moved away: it cannot be hashed.
    QFile::link(QStringLiteral("../../old/vorbin-2.0-manual.pdf"),
                Release.filePath(QStringLiteral("docs/old-manual.pdf")));
    TForm_Check Make(CodeTypeSHA256, QFile::encodeName(Release.path()).toStdString());
    Make.show();
    Make.findChild<QPushButton*>(QStringLiteral("MakeStart"))->click();
    while (Make.Running()) Settle(50);
    Ok = Shoot(Make, Folder, QStringLiteral("make-list")) && Ok;
  }
  // The main window with BLAKE3 chosen and a sha256sum line on the
  // clipboard: the verdict names the type it holds, with the offer to hash
  // again beside it; and with a list beside the file of another type.
  {
    const QDir Downloads(QDir(Scratch.path()).filePath(QStringLiteral("verdicts")));
    Downloads.mkpath(QStringLiteral("."));
    const QString File = Downloads.filePath(QStringLiteral("debian-12.8.0-amd64-netinst.iso"));
    QFile Made(File);
    Made.open(QIODevice::WriteOnly);
    Made.write(QByteArray(1 << 20, 'd'));
    Made.close();
    QFile Beside(File + QStringLiteral(".sha256"));
    Beside.open(QIODevice::WriteOnly);
    Beside.write(QByteArray::fromStdString(HashText(std::string(1 << 20, 'd'), CodeTypeSHA256) +
                                           "  debian-12.8.0-amd64-netinst.iso\n"));
    Beside.close();
    QGuiApplication::clipboard()->setText(QString::fromStdString(HashText("other", CodeTypeSHA256)) +
                                          QStringLiteral("  debian-12.8.0-amd64-netinst.iso"));
    TForm_Main Main;
    Main.findChild<QComboBox*>(QStringLiteral("ComboBox_CodeType"))->setCurrentText(QStringLiteral("BLAKE3"));
    Main.show();
    Main.JobCycle().CommandLineIntake({QFile::encodeName(File).toStdString()});
    for (int Wait = 0; Wait < 200 && Main.JobCycle().JobUnderWay(); ++Wait) Settle(50);
    Settle(500);  // the lookup beside the file
    Ok = Shoot(Main, Folder, QStringLiteral("main-verdict-other-type")) && Ok;
    Main.JobCycle().ShutDown();
    QGuiApplication::clipboard()->clear();
  }

  // The check window in its harder cases: two lists (the List column), a
  // b3sum list read as BLAKE3, a line that is no checksum line, a name with
  // a line break and one with a bidirectional control, a folder where a
  // file should be; then with problems only.
  {
    const QDir Mirror(QDir(Scratch.path()).filePath(QStringLiteral("mirror")));
    Mirror.mkpath(QStringLiteral("a folder.iso"));
    const auto Write = [&Mirror](const std::string& Name, const std::string& Bytes) {
      QFile File(QFile::decodeName(QFile::encodeName(Mirror.path()) + "/" + QByteArray::fromStdString(Name)));
      File.open(QIODevice::WriteOnly);
      File.write(QByteArray::fromStdString(Bytes));
    };
    Write("vorbin-2.1.tar.gz", "release");
    Write("odd\nname.txt", "odd");
    Write("invoice-r\u202etxt.exe", "bidi");
    Write("B3SUMS", HashText("release", CodeTypeBLAKE3) + "  vorbin-2.1.tar.gz\n");
    Write("SHA256SUMS", "\\" + HashText("odd", CodeTypeSHA256) + "  odd\\nname.txt\n" +
                            HashText("bidi", CodeTypeSHA256) + "  invoice-r\u202etxt.exe\n" +
                            HashText("x", CodeTypeSHA256) + "  a folder.iso\n" + "not a checksum line\n");
    const std::string Root = QFile::encodeName(Mirror.path()).toStdString();
    TForm_Check Check({Root + "/SHA256SUMS", Root + "/B3SUMS"});
    Check.show();
    while (Check.Running()) Settle(50);
    Ok = Shoot(Check, Folder, QStringLiteral("check-window-two-lists")) && Ok;
    Check.findChild<QCheckBox*>(QStringLiteral("CheckProblemsOnly"))->setChecked(true);
    Ok = Shoot(Check, Folder, QStringLiteral("check-window-problems")) && Ok;
  }

  // Comparing photos with their backup: the same, changed, of another size,
  // only on one side, a folder against a file, and a file that cannot be
  // read; then with problems only.
  {
    const QDir Pair(QDir(Scratch.path()).filePath(QStringLiteral("pair")));
    for (const char* Side : {"photos/2024", "backup/2024", "photos/albums", "backup/old"})
      Pair.mkpath(QString::fromLatin1(Side));
    const auto Write = [&Pair](const char* Name, const QByteArray& Bytes) {
      QFile File(Pair.filePath(QString::fromUtf8(Name)));
      File.open(QIODevice::WriteOnly);
      File.write(Bytes);
    };
    for (const char* Side : {"photos/", "backup/"}) {
      const QByteArray Prefix(Side);
      Write(Prefix + "2024/beach.jpg", QByteArray(300000, 'b'));
      Write(Prefix + "2024/harbour at dusk, long exposure.jpg", QByteArray(900000, 'h'));
      Write(Prefix + "2024/cat.jpg", Prefix.startsWith("photos") ? "a black cat" : "a white cat");
      Write(Prefix + "notes.txt", Prefix.startsWith("photos") ? "short" : "a longer note");
    }
    Write("photos/2024/new.jpg", "new");
    Write("backup/old/1.jpg", "1");
    Write("backup/albums", "a file where a folder was");
    Write("photos/secret.txt", "secret");
    Write("backup/secret.txt", "secret");
    QFile::setPermissions(Pair.filePath(QStringLiteral("backup/secret.txt")), QFileDevice::Permissions());
    TForm_Check Folders(QFile::encodeName(Pair.filePath(QStringLiteral("photos"))).toStdString(),
                        QFile::encodeName(Pair.filePath(QStringLiteral("backup"))).toStdString(), nullptr);
    Folders.show();
    while (Folders.Running()) Settle(50);
    Ok = Shoot(Folders, Folder, QStringLiteral("compare-window")) && Ok;
    Folders.findChild<QCheckBox*>(QStringLiteral("CheckProblemsOnly"))->setChecked(true);
    Ok = Shoot(Folders, Folder, QStringLiteral("compare-window-problems")) && Ok;
  }

  // The questions: a dropped checksum list, and a list name of another type.
  {
    const std::unique_ptr<QMessageBox> Dropped = BuildChoiceBox(
        nullptr,
        QStringLiteral("SHA256SUMS is a checksum list.\n\nCheck the files it lists, or hash this file?"),
        QStringLiteral("Check files"), QStringLiteral("Hash this file"), TDefaultAnswer::First, true);
    Dropped->setWindowTitle(QStringLiteral("Vorbin"));
    Ok = Shoot(*Dropped, Folder, QStringLiteral("question-dropped-list")) && Ok;
    const std::unique_ptr<QMessageBox> Named = BuildChoiceBox(
        nullptr,
        QStringLiteral(
            "The name SHA256SUMS says SHA-256, but the list will hold SHA-384 digests. Save it under "
            "this name anyway?"),
        QStringLiteral("&Save anyway"), QStringLiteral("&Change the name"), TDefaultAnswer::Second, false);
    Named->setWindowTitle(QStringLiteral("Vorbin"));
    Ok = Shoot(*Named, Folder, QStringLiteral("question-list-name")) && Ok;
  }
  return Ok ? 0 : 1;
}
