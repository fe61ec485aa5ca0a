// Owners of POSIX handles (file descriptors, open folders) for the host
// helpers, so every path out of a function closes what it opened.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <memory>

#include "FileDescriptor.h"

struct TFolderCloser {
  void operator()(DIR* Folder) const { ::closedir(Folder); }
};
// An open folder listing, closed when the owner ends.
using TFolderHandle = std::unique_ptr<DIR, TFolderCloser>;
