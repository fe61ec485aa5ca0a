// The program's windows as a start of Vorbin makes them.
#include "ProgramWindows.h"

#include <QApplication>

#include "CheckForm.h"
#include "IconTheme.h"
#include "JobCycle.h"
#include "ProgramFont.h"
#include "ProgramIcon.h"
#include "TerminationSignals.h"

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
  if (LaterStarts == nullptr) return;
  LaterStarts->SetReceiver([this](const TStringsArray& Paths) {
    if (const std::optional<TStringsArray> Lists = ListsOfCheckRequest(Paths)) {
      OpenCheck(*Lists);
    } else if (Paths.empty()) {
      MainForm.BringToFront();
    } else {
      MainForm.JobCycle().DropFiles(Paths);
    }
  });
}

TProgramWindows::~TProgramWindows() {
  if (LaterStarts != nullptr) LaterStarts->SetReceiver({});
}

void TProgramWindows::OpenFiles(const TStringsArray& Paths) {
  MainForm.JobCycle().CommandLineIntake(Paths);
  if (Paths.size() > 1) MainForm.JobCycle().DropFiles(TStringsArray(Paths.begin() + 1, Paths.end()));
}

void TProgramWindows::OpenCheck(const TStringsArray& Lists) { OpenCheckWindow(Lists, &MainForm); }
