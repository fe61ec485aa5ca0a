// Start-up of the Vorbin program: the modules, the application and its
// title, the four windows, the files named on the command line, the event
// loop. Shut-down runs when the main window closes.
#include <QApplication>

#include "JobCycle.h"
#include "OtherInstance.h"
#include "ProgramWindows.h"

int main(int argc, char* argv[]) {
  InitModules();
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorbin"));
  // The arguments Qt left, as the bytes they were given in: a file name need
  // not be UTF-8. Files opened while a window runs go to that window.
  const TStringsArray Arguments(argv + 1, argv + argc);
  if (!Arguments.empty() && HandToRunningInstance(Arguments)) return 0;

  ApplyProgramLook();
  TProgramWindows Windows;
  Windows.OpenFiles(Arguments);
  Windows.Main().show();
  return QApplication::exec();
}
