// The real window, started as the program starts, timed on its jobs:
//
//   vorbin_window_run file PATH          PATH as on the command line
//   vorbin_window_run folder PATH        PATH dropped on the window
//   vorbin_window_run escape PATH MS     PATH as on the command line, and
//                                        Escape pressed after MS ms
//
// Quits once the queue is empty and no job is under way, and prints the wall
// time from the intake to the last digest shown, the files hashed, the
// longest time the event loop could not answer a key, and how often the
// progress bar was repainted. With "escape" it prints how long the key took
// to stop the job. Settings come from Vorbin.ini, beside this program when
// its folder is writable, as for Vorbin itself (run a copy in a scratch
// folder for the defaults, with its own XDG_RUNTIME_DIR so that no running
// window takes the files).
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

#include "JobCycle.h"
#include "JobsWatch.h"
#include "ProgramWindows.h"

namespace {

// Counts the paint events of one widget.
class TPaintCounter : public QObject {
 public:
  int Paints = 0;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) ++Paints;
    return QObject::eventFilter(Watched, Event);
  }
};

// Presses Escape in the window as the user would and returns the
// milliseconds until the job was stopped; -1 when no job was under way.
double PressEscape(TForm_Main& Window) {
  if (!Window.JobCycle().JobUnderWay()) return -1;
  QElapsedTimer Clock;
  Clock.start();
  QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : &Window;
  QKeyEvent Press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Target, &Press);
  QKeyEvent Release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Target, &Release);
  return static_cast<double>(Clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const bool Known = argc >= 3 && (std::strcmp(argv[1], "file") == 0 || std::strcmp(argv[1], "folder") == 0 ||
                                   (std::strcmp(argv[1], "escape") == 0 && argc == 4));
  if (!Known) {
    std::fprintf(stderr, "usage: vorbin_window_run file|folder PATH | escape PATH MS\n");
    return 2;
  }
  const std::string Mode = argv[1];
  const std::string Path = argv[2];
  InitModules();
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorbin"));
  ApplyProgramLook();
  TProgramWindows Windows;
  TForm_Main& Window = Windows.Main();
  TPaintCounter Paints;
  if (auto* Bar = Window.findChild<QWidget*>(QStringLiteral("ProgressBar_Status")))
    Bar->installEventFilter(&Paints);

  // Every digest shown in the hash field, counted as it is written.
  int Hashed = 0;
  auto* HashField = Window.findChild<QLineEdit*>(QStringLiteral("LabeledEdit_Hash"));
  QObject::connect(HashField, &QLineEdit::textChanged, [&Hashed](const QString& Text) {
    if (Text.size() >= 8 && !Text.contains(QLatin1Char(' '))) ++Hashed;  // not "please wait..."
  });

  TJobsWatch Watch(Window.JobCycle());
  double EscapeMs = -1;
  if (Mode == "escape") {
    QTimer::singleShot(std::stoi(argv[3]), [&] { EscapeMs = PressEscape(Window); });
  }
  Watch.Start();
  if (Mode == "folder") {
    Window.JobCycle().DropFiles({Path});
  } else {
    Windows.OpenFiles({Path});
  }
  Window.show();
  QApplication::exec();
  std::printf("files %d  elapsed_ms %.1f  per_file_us %.1f  longest_loop_gap_ms %.1f  bar_repaints %d",
              Hashed, Watch.ElapsedMs(), Hashed ? Watch.ElapsedMs() * 1000 / Hashed : 0.0,
              Watch.LongestGapMs(), Paints.Paints);
  if (Mode == "escape") {
    if (EscapeMs < 0) {
      std::printf("  escape_ms none (the job had ended)");
    } else {
      std::printf("  escape_ms %.1f", EscapeMs);
    }
  }
  std::printf("  hash %s\n", HashField->text().toStdString().c_str());
  return 0;
}
