// The program's windows as a start of Vorbin makes them: the look (font,
// icons), the main window and its three dialogs wired together, closing on a
// termination signal, and the files of later starts taken as a drop. Shared
// by the program and the window benchmark, so both start the same way.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AboutForm.h"
#include "MainForm.h"
#include "OtherInstance.h"
#include "SettingsForm.h"
#include "StringHashForm.h"
#include "myConfig.h"

class TForm_Check;

// The command line of vorbin:
//   vorbin [QT-OPTION]... [FILE]... [-- FILE...]
//   vorbin [QT-OPTION]... --check [--] LIST... [--in FOLDER]
//   vorbin [QT-OPTION]... --compare [--] FOLDER FOLDER
//   vorbin [QT-OPTION]... --make-list [--] FOLDER
//   vorbin --help | --version
// Qt reads its own options (-style STYLE, -platform NAME, -reverse...) only
// from the arguments before the first "--check", "--compare", "--make-list"
// or "--": a file manager puts any name after them, and a name there that
// looks like an option is still a name. What Qt leaves of those leading
// arguments are files.
struct TStartArguments {
  bool Help = false;      // --help among the arguments Qt may read
  bool Version = false;   // --version among the arguments Qt may read
  bool Check = false;     // --check: the names are checksum lists
  bool Compare = false;   // --compare: the names are two folders
  bool MakeList = false;  // --make-list: the name is the folder to list
  // argv[0] and the arguments Qt may read: those before --check, --compare,
  // --make-list and --.
  int QtCount = 1;
  // The names after --check, --compare, --make-list or -- (one "--" right
  // after --check, --compare or --make-list left out).
  std::vector<std::string> Names;
  // After --check, the last two names "--in FOLDER": the folder the lists'
  // names are looked for in (a list called "--in" is given as ./--in).
  std::optional<std::string> NamesFolder;
};
// Reads argv (argc >= 1) without the QApplication; touches nothing.
TStartArguments ReadStartArguments(int Argc, const char* const* Argv);
// The texts of --help and --version, for standard output.
std::string UsageText();
std::string VersionText();

// The program's font, icon theme, window icon and desktop entry name. Needs
// the QApplication.
void ApplyProgramLook();

class TProgramWindows {
 public:
  // Creates the four windows in their order (main window first). The lists
  // of later starts that LaterStarts (may be null) receives are taken as a
  // drop (a check, compare or make-list request opens a check window); an
  // empty one brings the main window to the front. Needs the QApplication
  // and the modules.
  explicit TProgramWindows(TInstanceServer* LaterStarts = nullptr);
  ~TProgramWindows();
  TProgramWindows(const TProgramWindows&) = delete;
  TProgramWindows& operator=(const TProgramWindows&) = delete;

  TForm_Main& Main() { return MainForm; }

  // The files named on the command line: the first starts at once, the
  // others follow as if dropped.
  void OpenFiles(const TStringsArray& Paths);
  // Lists named after --check: one check window for all of them, in front
  // of the main window.
  void OpenCheck(const TStringsArray& Lists, const std::string& NamesFolder = {});
  // A start with --check: one check window for Lists, without the main
  // window. When no window of the program shows any more after a check
  // window has closed, the program ends (a later start may still have shown
  // the main window, which then keeps it running).
  void OpenCheckAlone(const TStringsArray& Lists, const std::string& NamesFolder = {});
  // Two folders named after --compare: one check window comparing them, in
  // front of the main window, or (alone) without it, as OpenCheckAlone.
  void OpenCompare(const std::string& A, const std::string& B);
  void OpenCompareAlone(const std::string& A, const std::string& B);
  // A folder named after --make-list: one check window making a list of it
  // with the settings' type, in front of the main window, or (alone)
  // without it, as OpenCheckAlone.
  void OpenMakeList(const std::string& Folder);
  void OpenMakeListAlone(const std::string& Folder);

 private:
  TForm_Main MainForm;
  TForm_Settings SettingsForm{&MainForm};
  TForm_StringHash StringHashForm{&MainForm};
  TForm_About AboutForm{&MainForm};
  TInstanceServer* LaterStarts = nullptr;
  // Ends the program when it was started with --check and no window shows.
  void EndWhenNoWindowShows();
  // Watches a check window opened by a start for its end.
  void Watch(TForm_Check* Window);
  // The start asked for a check window alone.
  void BeAlone();
  bool CheckAlone = false;
  // Ends a start with --check when its hidden main window is closed (on a
  // termination signal): no window would be left to close.
  std::unique_ptr<QObject> HiddenMainClose;
};
