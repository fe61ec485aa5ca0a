// The name part of a path, as the worker's progress record and the results
// log show it.
#pragma once

#include <string>

// The text after the last "/" of Path (on this host "/" alone separates
// folders; a backslash or a colon is an ordinary character of a name). The
// whole path when it has no "/"; an empty text for an empty path or one that
// ends in "/". Any thread.
std::string NameOfPath(const std::string& Path);
