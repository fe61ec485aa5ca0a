// Compares two folders once, as the check window's compare does but without
// the window, and prints how many rows of each kind it found: the compare's
// own work, for compare.sh beside vorbinsum.
#include <QCoreApplication>

#include <array>
#include <cstdio>
#include <string>

#include "FolderCompare.h"

int main(int argc, char** argv) {
  QCoreApplication App(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: vorbin_compare_run FOLDER_A FOLDER_B\n");
    return 2;
  }
  if (const std::string Why = CheckFolderPair(argv[1], argv[2]); !Why.empty()) {
    std::fprintf(stderr, "vorbin_compare_run: %s\n", Why.c_str());
    return 2;
  }
  std::array<size_t, kCompareStatusCount> Counts{};
  TCompareProgress Progress;
  bool Whole = false;
  TBackgroundJob Job(TBackgroundJob::TAtEnd::Join);
  Job.Start([&](const TJobControl& Control) {
    Whole = CompareFolders(argv[1], argv[2], Control, Progress,
                           [&Counts](TCompareRow&& Row) { ++Counts[static_cast<size_t>(Row.Status)]; });
  });
  Job.Join();
  size_t Other = 0;
  for (size_t Index = 3; Index < Counts.size(); ++Index) Other += Counts[Index];
  std::printf("same %zu, different %zu, other %zu%s\n", Counts[0], Counts[1] + Counts[2], Other,
              Whole ? "" : " (not whole)");
  return Whole && Other == 0 ? 0 : 1;
}
