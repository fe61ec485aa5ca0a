// Runs the window's file hashing worker once on FILE and prints its result:
// the worker's speed without the window, for run.sh beside vorbinsum.
#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <string>

#include "myThreads.h"

int main(int argc, char** argv) {
  QCoreApplication App(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: vorbin_worker_run TYPE FILE  (TYPE 1 MD5, 2 SHA1, 3 CRC32, 4 ELF, 5 SHA256)\n");
    return 2;
  }
  auto Worker = std::make_unique<TCoderThread>();
  Worker->SetFile(argv[2], static_cast<TCodeType>(std::stoi(argv[1])));
  Worker->Start();
  Worker->WaitForEnd();
  std::printf("%s\n", Worker->GetFirstResult().c_str());
  return 0;
}
