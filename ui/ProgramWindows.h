// The program's windows as a start of Vorbin makes them: the look (font,
// icons), the main window and its three dialogs wired together, closing on a
// termination signal, and the files of later starts taken as a drop. Shared
// by the program and the window benchmark, so both start the same way.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AboutForm.h"
#include "MainForm.h"
#include "OtherInstance.h"
#include "SettingsForm.h"
#include "StringHashForm.h"
#include "myConfig.h"

// The command line of vorbin:
//   vorbin [QT-OPTION]... [FILE]... [-- FILE...]
//   vorbin [QT-OPTION]... --check [--] LIST...
//   vorbin --help | --version
// Qt reads its own options (-style STYLE, -platform NAME, -reverse...) only
// from the arguments before the first "--check" or "--": a file manager
// puts any name after --check, and a name there that looks like an option
// is still a name. What Qt leaves of those leading arguments are files.
struct TStartArguments {
  bool Help = false;     // --help before --check and --
  bool Version = false;  // --version before --check and --
  bool Check = false;    // --check: the names are checksum lists
  // argv[0] and the arguments Qt may read: those before --check and --.
  int QtCount = 1;
  // The names after --check or -- (one "--" right after --check left out).
  std::vector<std::string> Names;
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
  // drop (a check request opens a check window); an empty one brings the
  // main window to the front. Needs the
  // QApplication and the modules.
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
  void OpenCheck(const TStringsArray& Lists);
  // A start with --check: one check window for Lists, without the main
  // window. When no window of the program shows any more after a check
  // window has closed, the program ends (a later start may still have shown
  // the main window, which then keeps it running).
  void OpenCheckAlone(const TStringsArray& Lists);

 private:
  TForm_Main MainForm;
  TForm_Settings SettingsForm{&MainForm};
  TForm_StringHash StringHashForm{&MainForm};
  TForm_About AboutForm{&MainForm};
  TInstanceServer* LaterStarts = nullptr;
  // Ends the program when it was started with --check and no window shows.
  void EndWhenNoWindowShows();
  bool CheckAlone = false;
  // Ends a start with --check when its hidden main window is closed (on a
  // termination signal): no window would be left to close.
  std::unique_ptr<QObject> HiddenMainClose;
};
