// The check window, opened on checksum lists as `vorbin --check` opens it,
// timed to its summary, so that it can be set beside `vorbinsum -c` on the
// same lists:
//
//   vorbin_check_run LIST...
//
// Quits once the check has ended and prints the wall time from the window's
// creation to the end of the check, the time until the event loop first ran
// and until the first rows showed, the rows checked and OK, the longest time
// the event loop could not answer a key after that, and the window's summary
// line. Run it with QT_QPA_PLATFORM=offscreen for
// no screen. Exit status 0 when every file was OK, else 1 (as vorbinsum -c).
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CheckForm.h"
#include "CheckModel.h"
#include "JobCycle.h"
#include "ListCheck.h"
#include "ProgramWindows.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vorbin_check_run LIST...\n");
    return 2;
  }
  InitModules();
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorbin"));
  ApplyProgramLook();
  std::vector<std::string> Lists(argv + 1, argv + argc);

  QElapsedTimer Clock;
  Clock.start();
  TForm_Check Window(Lists);
  Window.show();

  // Ticks every 2 ms, so that the end is seen within 2 ms: the longest gap
  // between two is how long a key would have waited (the window's making and
  // first showing, before the first tick, counted apart).
  qint64 LastTick = -1;
  qint64 FirstTickNs = 0;
  qint64 LongestGapNs = 0;
  qint64 FirstRowsNs = -1;
  qint64 EndNs = 0;
  QTimer Tick;
  Tick.setTimerType(Qt::PreciseTimer);
  Tick.setInterval(2);
  QObject::connect(&Tick, &QTimer::timeout, [&] {
    const qint64 Now = Clock.nsecsElapsed();
    if (LastTick < 0)
      FirstTickNs = Now;
    else
      LongestGapNs = std::max(LongestGapNs, Now - LastTick);
    LastTick = Now;
    if (FirstRowsNs < 0 && Window.Model().rowCount() > 0) FirstRowsNs = Now;
    if (!Window.Running()) {
      EndNs = Now;
      QApplication::quit();
    }
  });
  Tick.start();
  QApplication::exec();

  size_t Rows = 0;
  size_t Ok = 0;
  for (const TCheckRow& Row : Window.Model().AllRows()) {
    ++Rows;
    if (Row.Status == TCheckStatus::Ok) ++Ok;
  }
  std::printf(
      "files %zu  ok %zu  elapsed_ms %.1f  first_tick_ms %.1f  first_rows_ms %.1f  longest_loop_gap_ms "
      "%.1f\n",
      Rows, Ok, static_cast<double>(EndNs) / 1e6, static_cast<double>(FirstTickNs) / 1e6,
      static_cast<double>(FirstRowsNs) / 1e6, static_cast<double>(LongestGapNs) / 1e6);
  std::printf("summary %s\n", Window.Controls().Summary->text().toStdString().c_str());
  return Rows != 0 && Ok == Rows ? 0 : 1;
}
