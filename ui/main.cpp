// Start-up of the Vorbin program: the modules, the application and its
// title, the hand-over to a window that already runs, the four windows, the
// files named on the command line (or the lists after --check), the event
// loop. Shut-down runs when the main window closes.
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "FileHelpers.h"
#include "JobCycle.h"
#include "OtherInstance.h"
#include "ProgramWindows.h"

int main(int argc, char* argv[]) {
  InitModules();
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorbin"));
  // "vorbin --check LIST..." checks the files the lists name.
  const bool Check = argc > 1 && std::strcmp(argv[1], kCheckRequest) == 0;
  if (Check && argc < 3) {
    std::fputs("vorbin: --check needs the checksum lists to check\n", stderr);
    return 2;
  }
  // The arguments Qt left, as the bytes they were given in (a file name need
  // not be UTF-8), made absolute: the window shows them so, and a window
  // that already runs has another current folder.
  TStringsArray Paths;
  for (int Index = Check ? 2 : 1; Index < argc; ++Index) {
    const std::optional<std::string> Path = AbsolutePath(argv[Index]);
    if (!Path) {
      std::fprintf(stderr,
                   "vorbin: %s: the current folder cannot be found, so a relative name cannot be opened\n",
                   argv[Index]);
      return 1;
    }
    Paths.push_back(*Path);
  }

  // Files opened while a window runs go to that window; so does a start
  // without files, which brings it to the front.
  TInstanceServer LaterStarts;
  switch (HandOverOrListen(Check ? CheckRequestOf(Paths) : Paths, LaterStarts)) {
    case THandOver::Taken:
      return 0;
    case THandOver::Unconfirmed:
      std::fputs(
          "vorbin: the running Vorbin window did not confirm that it took the files in time; "
          "they were sent to it and are queued when it reads them\n",
          stderr);
      return 1;
    case THandOver::NoWindow:
      break;
  }

  ApplyProgramLook();
  TProgramWindows Windows(&LaterStarts);
  if (Check) {
    Windows.Main().show();
    Windows.OpenCheck(Paths);
  } else {
    Windows.OpenFiles(Paths);
    Windows.Main().show();
  }
  return QApplication::exec();
}
