// The name part of a path.
#include "PathName.h"

std::string NameOfPath(const std::string& Path) {
  const auto Slash = Path.rfind('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}
