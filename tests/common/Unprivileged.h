// Running part of a test as an unprivileged user. Permissions do not stop
// root, and the tests often run as root (containers, CI), so a case about a
// refused permission runs in a child process that has given root up.
#pragma once

#include <functional>
#include <optional>
#include <string>

// In a child process: gives up root's privileges (to "nobody"); true when
// the process is unprivileged now (also when it never was root).
bool DropRootPrivileges();

// The text Body gives as an unprivileged user: as root, Body runs in a child
// process that has given up its privileges and hands the text back through a
// pipe; otherwise it runs here. Nothing when the child fails.
std::optional<std::string> RunUnprivileged(const std::function<std::string()>& Body);

// Why the unprivileged user cannot reach Path (with access's Mode: R_OK to
// read it, X_OK to enter or run it), such as a checkout or temporary folder
// inside a folder of mode 0700; nothing when it can, or when the tests do not
// run as root. A case that hands Path to that user skips with this reason.
std::optional<std::string> UnreachableWhenUnprivileged(const std::string& Path, int Mode);

// Runs Body always in a child process, unprivileged, so that what it changes
// in memory stays in the child. True when the child ran Body and ended
// normally.
bool RunInUnprivilegedChild(const std::function<void()>& Body);
