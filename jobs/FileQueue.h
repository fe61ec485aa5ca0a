// The file queue: the program-wide first-in, first-out list of paths that wait
// to be hashed, behind one lock.
//
// Every function here may be called from any thread; each holds the queue lock
// for its whole duration and never while calling out (the status handler runs
// after the lock has been released). The job cycle calls them on the UI thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Receives the queue's status text, "%d file(s) in queue..." with the count
// at the moment of the call. Called on the thread of the queue operation.
using TQueueStatusHandler = std::function<void(const std::string& StatusText)>;

// Installs the handler that UpdateQueueStatus calls (an empty one stops the
// calls). The main window installs its status line here.
void SetQueueStatusHandler(TQueueStatusHandler Handler);

// Number of queued paths (never negative).
int GetQueueCount();
// True when no path is queued.
bool IsQueueEmpty();
// Removes every queued path, then UpdateQueueStatus.
void ClearQueue();
// Removes and returns the first path; an empty string when the queue is
// empty. Then UpdateQueueStatus.
std::string TakeFromQueue();
// Appends Path unchanged and returns its index (from 0) when it names an
// existing regular file at this moment (a symbolic link is followed);
// otherwise (missing, a folder, FIFO, socket or device, an empty path) adds
// nothing and returns -1. In both cases then UpdateQueueStatus.
int AddToQueue(const std::string& Path);
// AddToQueue for each of Paths in order, with UpdateQueueStatus once at the
// end rather than after each path (a dropped folder may hold many thousands
// of files). Gives how many were added.
int AddFilesToQueue(const std::vector<std::string>& Paths);
// Gives the status handler "%d file(s) in queue..." with the current count
// (taken under the lock, called after it is released).
void UpdateQueueStatus();

// Empties the queue and removes the status handler without calling it:
// returns the module to its state at program start (for tests).
void ResetFileQueue();
