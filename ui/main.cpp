// Start-up of the Vorbin program: the modules, the application and its
// title, the four windows, the file named on the command line, the event
// loop. Shut-down runs when the main window closes.
#include <QApplication>

#include "AboutForm.h"
#include "IconTheme.h"
#include "JobCycle.h"
#include "MainForm.h"
#include "OtherInstance.h"
#include "ProgramFont.h"
#include "ProgramIcon.h"
#include "SettingsForm.h"
#include "StringHashForm.h"
#include "TerminationSignals.h"

int main(int argc, char* argv[]) {
  InitModules();
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorbin"));
  // The arguments Qt left, as the bytes they were given in: a file name need
  // not be UTF-8. Files opened while a window runs go to that window.
  const TStringsArray Arguments(argv + 1, argv + argc);
  if (!Arguments.empty() && HandToRunningInstance(Arguments)) return 0;

  ApplyProgramFont();
  UseDesktopIconTheme();
  QApplication::setWindowIcon(ProgramIcon());
  QGuiApplication::setDesktopFileName(ProgramDesktopFileName());

  // The four windows, in this order; the dialogs are shown modally from the
  // main window and kept between showings.
  TForm_Main MainForm;
  TForm_Settings SettingsForm(&MainForm);
  TForm_StringHash StringHashForm(&MainForm);
  TForm_About AboutForm(&MainForm);
  MainForm.SetDialogs(&SettingsForm, &StringHashForm, &AboutForm);
  CloseOnTerminationSignals(MainForm);
  const TInstanceServer LaterStarts(
      [&MainForm](const TStringsArray& Paths) { MainForm.JobCycle().DropFiles(Paths); });

  // The first file starts at once; the others follow as if dropped.
  MainForm.JobCycle().CommandLineIntake(Arguments);
  if (Arguments.size() > 1)
    MainForm.JobCycle().DropFiles(TStringsArray(Arguments.begin() + 1, Arguments.end()));
  MainForm.show();
  return QApplication::exec();
}
