// The bitmap name proposed for a file's icon.
#include "IconFileName.h"

#include "PathName.h"

std::string ProposedIconFileName(const std::string& Path) {
  std::string Name = NameOfPath(Path);
  const size_t Dot = Name.rfind('.');
  if (Dot != std::string::npos) Name.erase(Dot);
  return Name + ".bmp";
}
