// vorbinsum: prints or checks file digests with Vorbin's worker and engine.
#include "Vorbinsum.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
  std::vector<std::string> Args;
  for (int I = 1; I < argc; ++I)
    Args.emplace_back(argv[I]);
  return RunVorbinsum(Args, stdout, stderr);
}
