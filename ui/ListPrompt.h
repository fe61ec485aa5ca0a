// Files given to the main window (dropped, opened with F3) that are checksum
// lists: for each, one question whether to check the files it lists or to
// hash the list itself, as any other file, or to leave it. UI thread.
#pragma once

#include <functional>

#include "myConfig.h"

class QWidget;

// The question's answers.
inline constexpr const char* kCheckFilesAnswer = "Check files";
inline constexpr const char* kHashThisFileAnswer = "Hash this file";

// Paths less the checksum lists the user chose to check or to leave: a path
// whose name is a list's (IsChecksumListName) and which holds a proper line
// asks once; "Check files" opens a check window for it (owned by Owner),
// "Hash this file" keeps it among the paths, Cancel (Escape) leaves it out.
// The other paths stay as they are, in order.
TStringsArray TakeListsToCheck(QWidget& Owner, const TStringsArray& Paths);

// For a drop: when a path has a list's name, the questions are asked once
// the drop event has returned (a modal box inside it would hold the drag's
// source), and Hash then gets the rest, when any; otherwise Hash gets Paths
// at once, as a drop always did.
void DropWithListPrompt(QWidget& Owner, const TStringsArray& Paths,
                        std::function<void(const TStringsArray&)> Hash);
