// The file name proposed when the shown file's icon is saved as a bitmap.
#pragma once

#include <string>

// The name part of Path (after its last "/") with its extension, from the
// last "." of the name on, replaced by ".bmp"; a name without a "." gets
// ".bmp" appended, and an empty path gives ".bmp". Bytes in, bytes out:
// report.pdf gives report.bmp, archive.tar.gz archive.tar.bmp, README
// README.bmp.
std::string ProposedIconFileName(const std::string& Path);
