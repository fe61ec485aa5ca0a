// vorbinsum: prints or checks file digests with Vorbin's hash engine.
#include "Vorbinsum.h"

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  // The user's character set decides which characters of a name are
  // printable (and so shown bare in messages).
  std::setlocale(LC_CTYPE, "");
  std::vector<std::string> Args;
  for (int I = 1; I < argc; ++I) Args.emplace_back(argv[I]);
  return RunVorbinsum(Args, stdout, stderr);
}
