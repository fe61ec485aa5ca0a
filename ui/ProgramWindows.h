// The program's windows as a start of Vorbin makes them: the look (font,
// icons), the main window and its three dialogs wired together, closing on a
// termination signal, and the files of later starts taken as a drop. Shared
// by the program and the window benchmark, so both start the same way.
#pragma once

#include "AboutForm.h"
#include "MainForm.h"
#include "OtherInstance.h"
#include "SettingsForm.h"
#include "StringHashForm.h"
#include "myConfig.h"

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

 private:
  TForm_Main MainForm;
  TForm_Settings SettingsForm{&MainForm};
  TForm_StringHash StringHashForm{&MainForm};
  TForm_About AboutForm{&MainForm};
  TInstanceServer* LaterStarts = nullptr;
};
