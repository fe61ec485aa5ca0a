// The program's windows as a start of Vorbin makes them.
#include "ProgramWindows.h"

#include <QApplication>
#include <QCloseEvent>

#include <cstring>
#include <functional>
#include <utility>

#include "CheckForm.h"
#include "IconTheme.h"
#include "JobCycle.h"
#include "ProgramFont.h"
#include "ProgramIcon.h"
#include "TerminationSignals.h"

#ifndef VORBIN_VERSION
#error "VORBIN_VERSION is set by the build"
#endif

// Scans from argv[1] up to the first marker, so QtCount ends on that marker, or on Argc when there
// is none.
TStartArguments ReadStartArguments(int Argc, const char* const* Argv) {
  TStartArguments Start;
  while (Start.QtCount < Argc) {
    const char* Argument = Argv[Start.QtCount];
    // A bare "--" ends the scan without setting a request, so what follows it is plain files.
    if (std::strcmp(Argument, "--") == 0) break;
    if (std::strcmp(Argument, kCheckRequest) == 0) {
      Start.Check = true;
      break;
    }
    if (std::strcmp(Argument, kCompareRequest) == 0) {
      Start.Compare = true;
      break;
    }
    if (std::strcmp(Argument, kMakeListRequest) == 0) {
      Start.MakeList = true;
      break;
    }
    // --help and --version are only noted; the scan goes on, and a later marker still ends it.
    if (std::strcmp(Argument, "--help") == 0) Start.Help = true;
    if (std::strcmp(Argument, "--version") == 0) Start.Version = true;
    ++Start.QtCount;
  }
  // Names begin one past the marker; with no marker QtCount equals Argc, so Index is Argc + 1 and
  // no name is read.
  int Index = Start.QtCount + 1;
  // "--check -- LIST" as scripts write it for the other checkers.
  if ((Start.Check || Start.Compare || Start.MakeList) && Index < Argc && std::strcmp(Argv[Index], "--") == 0)
    ++Index;
  // From here every argument is a name, even one that begins with "-".
  for (; Index < Argc; ++Index) Start.Names.emplace_back(Argv[Index]);
  // Only the next-to-last name is taken as "--in": for "--check -- a.sha --in /d" the names are
  // {"a.sha", "--in", "/d"}, which become NamesFolder "/d" and Names {"a.sha"}.
  if (Start.Check && Start.Names.size() >= 2 && Start.Names[Start.Names.size() - 2] == "--in") {
    Start.NamesFolder = Start.Names.back();
    Start.Names.resize(Start.Names.size() - 2);
  }
  return Start;
}

std::string UsageText() {
  return "Usage: vorbin [FILE]...\n"
         "  or:  vorbin --check LIST... [--in FOLDER]\n"
         "  or:  vorbin --compare FOLDER1 FOLDER2\n"
         "  or:  vorbin --make-list FOLDER\n"
         "Hash the FILEs in the Vorbin window, one after another, or check the files\n"
         "that the checksum LISTs name in a check window, or compare two folders by\n"
         "content, or make a checksum list of the files below FOLDER. A Vorbin window\n"
         "that runs already takes the files, lists or folders of a later start.\n"
         "\n"
         "      --check      check the files the checksum lists name\n"
         "      --in         with --check, last: look for the files in FOLDER instead\n"
         "                     of each list's own folder\n"
         "      --compare    compare the files of two folders by content\n"
         "      --make-list  open the making of a checksum list of FOLDER, with the\n"
         "                     hash type of the settings\n"
         "      --           the arguments that follow are file names\n"
         "      --help       display this help and exit\n"
         "      --version    output version information and exit\n"
         "\n"
         "Qt's options (-style STYLE, -platform NAME, -reverse...) are read before\n"
         "--check, --compare, --make-list and -- only: a name after them is a name,\n"
         "even when it starts with -.\n";
}

// VORBIN_VERSION and VORBIN_AUTHOR must be string-literal macros, since they are joined to the
// text at compile time.
std::string VersionText() {
  return "vorbin (Vorbin) " VORBIN_VERSION
         "\n"
         "Copyright (C) 2026 " VORBIN_AUTHOR
         ".\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

void ApplyProgramLook() {
  ApplyProgramFont();
  UseDesktopIconTheme();
  QApplication::setWindowIcon(ProgramIcon());
  QGuiApplication::setDesktopFileName(ProgramDesktopFileName());
}

TProgramWindows::TProgramWindows(TInstanceServer* LaterStarts_) : LaterStarts(LaterStarts_) {
  // The dialogs are shown modally from the main window and kept between
  // showings.
  MainForm.SetDialogs(&SettingsForm, &StringHashForm, &AboutForm);
  CloseOnTerminationSignals(MainForm);
  // Without a server no later start can reach this window, so nothing more is wired.
  if (LaterStarts == nullptr) return;
  // The lambda keeps this, so the destructor clears it. The three requests are told apart by their
  // leading marker, and anything else is a plain list of files.
  LaterStarts->SetReceiver([this](const TStringsArray& Paths) {
    if (const std::optional<TStringsArray> Lists = ListsOfCheckRequest(Paths)) {
      OpenCheck(*Lists, NamesFolderOfCheckRequest(Paths));
      return;
    }
    if (const std::optional<std::pair<std::string, std::string>> Folders = FoldersOfCompareRequest(Paths)) {
      OpenCompare(Folders->first, Folders->second);
      return;
    }
    if (const std::optional<std::string> Folder = FolderOfMakeListRequest(Paths)) {
      OpenMakeList(*Folder);
      return;
    }
    // A start with --check hid the main window; files need it.
    if (!MainForm.isVisible()) MainForm.show();
    // An empty list comes from a later start that named no file.
    if (Paths.empty()) {
      MainForm.BringToFront();
    } else {
      MainForm.JobCycle().DropFiles(Paths);
    }
  });
}

TProgramWindows::~TProgramWindows() {
  // Lists that arrive after this are refused unacknowledged, and the server no longer calls into a
  // destroyed object.
  if (LaterStarts != nullptr) LaterStarts->SetReceiver({});
}

// Even an empty list reaches CommandLineIntake; only the second path onward goes to DropFiles.
void TProgramWindows::OpenFiles(const TStringsArray& Paths) {
  MainForm.JobCycle().CommandLineIntake(Paths);
  if (Paths.size() > 1) MainForm.JobCycle().DropFiles(TStringsArray(Paths.begin() + 1, Paths.end()));
}

void TProgramWindows::OpenCheck(const TStringsArray& Lists, const std::string& NamesFolder) {
  Watch(OpenCheckWindow(Lists, &MainForm, NamesFolder));
}

void TProgramWindows::OpenCompare(const std::string& A, const std::string& B) {
  Watch(OpenCompareWindow(A, B, &MainForm));
}

void TProgramWindows::OpenMakeList(const std::string& Folder) {
  // The settings' type, the one the main window's type list starts with.
  Watch(OpenMakeListWindow(CodeTypeFromName(Settings.CodeType), Folder, &MainForm));
}

// Each window a start opens leads to one check after it is destroyed; the check does nothing
// unless the start was alone.
void TProgramWindows::Watch(TForm_Check* Window) {
  // Queued: the window is still among the main window's children while it
  // is destroyed.
  QObject::connect(
      Window, &QObject::destroyed, &MainForm, [this] { EndWhenNoWindowShows(); }, Qt::QueuedConnection);
}

namespace {

// Calls OnClose after Watched has been closed.
class TCloseWatch : public QObject {
 public:
  // Not a child of Watched: its owner (HiddenMainClose) decides how long it filters.
  TCloseWatch(QObject& Watched, std::function<void()> OnClose_) : OnClose(std::move(OnClose_)) {
    Watched.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // Queued so that OnClose runs after the close has been handled. Returning the base result
    // (false) lets the close go ahead.
    if (Event->type() == QEvent::Close) QMetaObject::invokeMethod(this, OnClose, Qt::QueuedConnection);
    return QObject::eventFilter(Watched, Event);
  }

 private:
  std::function<void()> OnClose;
};

}  // namespace

// BeAlone comes first so that the flag is already set when the window and its watch exist.
void TProgramWindows::OpenCheckAlone(const TStringsArray& Lists, const std::string& NamesFolder) {
  BeAlone();
  OpenCheck(Lists, NamesFolder);
}

void TProgramWindows::OpenCompareAlone(const std::string& A, const std::string& B) {
  BeAlone();
  OpenCompare(A, B);
}

void TProgramWindows::OpenMakeListAlone(const std::string& Folder) {
  BeAlone();
  OpenMakeList(Folder);
}

void TProgramWindows::BeAlone() {
  CheckAlone = true;
  // Quits only if the main window is hidden once the close has been handled; if a later start
  // showed it and the close was refused, the program keeps running.
  HiddenMainClose = std::make_unique<TCloseWatch>(MainForm, [this] {
    if (!MainForm.isVisible()) QCoreApplication::quit();
  });
}

// With two check windows open, closing one leaves the other visible, so nothing ends. The queued
// call runs after the destroyed window has left the main window's children.
void TProgramWindows::EndWhenNoWindowShows() {
  if (!CheckAlone || MainForm.isVisible()) return;
  for (const TForm_Check* Window : MainForm.findChildren<TForm_Check*>()) {
    if (Window->isVisible()) return;
  }
  QCoreApplication::quit();
}
