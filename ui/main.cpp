// Start-up of the Vorbin program: --help and --version, the modules, the
// application and its title, the hand-over to a window that already runs,
// the four windows, the files named on the command line (or the lists after
// --check, the two folders after --compare or the folder after --make-list,
// in a check window alone), the event loop. Shut-down runs when the main
// window closes.
#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "FileHelpers.h"
#include "JobCycle.h"
#include "OtherInstance.h"
#include "ProgramWindows.h"

int main(int argc, char* argv[]) {
  // --help and --version need no display: they are answered before Qt
  // looks for one.
  const TStartArguments Start = ReadStartArguments(argc, argv);
  if (Start.Help || Start.Version) {
    std::fputs((Start.Help ? UsageText() : VersionText()).c_str(), stdout);
    return 0;
  }
  InitModules();
  // Qt sees only the arguments before --check, --compare, --make-list or --,
  // so that a name after them that looks like one of its options stays a
  // name.
  int QtArgc = Start.QtCount;
  std::vector<char*> QtArgv(argv, argv + QtArgc);
  QtArgv.push_back(nullptr);
  QApplication App(QtArgc, QtArgv.data());
  QApplication::setApplicationName(QStringLiteral("Vorbin"));
  if (Start.Check && Start.Names.empty()) {
    std::fputs("vorbin: --check needs the checksum lists to check\n", stderr);
    return 2;
  }
  if (Start.Check && QtArgc > 1) {
    std::fputs("vorbin: --check takes checksum lists only, named after it\n", stderr);
    return 2;
  }
  std::string NamesFolder;
  if (Start.NamesFolder) {
    const std::optional<std::string> Folder = AbsolutePath(*Start.NamesFolder);
    std::error_code Error;
    if (!Folder || !std::filesystem::is_directory(*Folder, Error)) {
      std::fprintf(stderr, "vorbin: --in %s: not a folder\n", Start.NamesFolder->c_str());
      return 2;
    }
    NamesFolder = *Folder;
  }
  if (Start.Compare && (Start.Names.size() != 2 || QtArgc > 1)) {
    std::fputs("vorbin: --compare takes two folders, named after it\n", stderr);
    return 2;
  }
  if (Start.MakeList && (Start.Names.size() != 1 || QtArgc > 1)) {
    std::fputs("vorbin: --make-list takes one folder, named after it\n", stderr);
    return 2;
  }
  // The files Qt left and the names after the option or --, as the bytes they
  // were given in (a file name need not be UTF-8), made absolute: the window
  // shows them so, and a window that already runs has another current folder.
  std::vector<std::string> Names(QtArgv.begin() + 1, QtArgv.begin() + QtArgc);
  Names.insert(Names.end(), Start.Names.begin(), Start.Names.end());
  TStringsArray Paths;
  for (const std::string& Name : Names) {
    const std::optional<std::string> Path = AbsolutePath(Name);
    if (!Path) {
      std::fprintf(stderr,
                   "vorbin: %s: the current folder cannot be found, so a relative name cannot be opened\n",
                   Name.c_str());
      return 1;
    }
    Paths.push_back(*Path);
  }
  // Files opened while a window runs go to that window; so does a start
  // without files, which brings it to the front.
  TInstanceServer LaterStarts;
  const TStringsArray Request = Start.Check      ? CheckRequestOf(Paths, NamesFolder)
                                : Start.Compare  ? CompareRequestOf(Paths[0], Paths[1])
                                : Start.MakeList ? MakeListRequestOf(Paths[0])
                                                 : Paths;
  switch (HandOverOrListen(Request, LaterStarts)) {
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
  if (Start.Check) {
    Windows.OpenCheckAlone(Paths, NamesFolder);
  } else if (Start.Compare) {
    Windows.OpenCompareAlone(Paths[0], Paths[1]);
  } else if (Start.MakeList) {
    Windows.OpenMakeListAlone(Paths[0]);
  } else {
    Windows.OpenFiles(Paths);
    Windows.Main().show();
  }
  return QApplication::exec();
}
