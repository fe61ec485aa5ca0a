// The job cycle on a dropped folder with a recording view and no window: the
// floor that the window's own cost on many small files is measured against.
//
//   vorbin_cycle_run FOLDER
//
// Prints the files hashed, the wall time from the drop to the last digest and
// the cost per file. Settings come from Vorbin.ini as in the window: beside
// this program when its folder is writable (run a copy in a scratch folder
// for the defaults).
#include <QCoreApplication>

#include <cstdio>
#include <string>

#include "JobCycle.h"
#include "JobsWatch.h"
#include "RecordingView.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vorbin_cycle_run FOLDER\n");
    return 2;
  }
  InitModules();
  QCoreApplication App(argc, argv);
  TRecordingView View;
  TJobCycle Cycle(View);
  Cycle.FormCreate();
  TJobsWatch Watch(Cycle);
  Watch.Start();
  Cycle.DropFiles({argv[1]});
  QCoreApplication::exec();
  double Hashed = 0;
  for (const std::string& Text : View.Writes(TJobView::TText::LabeledEdit_Hash))
    if (Text.size() >= 8 && Text.find(' ') == std::string::npos) ++Hashed;  // a digest, not "please wait..."
  std::printf("files %.0f  elapsed_ms %.1f  per_file_us %.1f  longest_loop_gap_ms %.1f\n", Hashed,
              Watch.ElapsedMs(), Watch.ElapsedMs() * 1000 / Hashed, Watch.LongestGapMs());
  return 0;
}
