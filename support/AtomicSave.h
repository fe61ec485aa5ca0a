// Saving a whole file at once: its content is written to a new file beside
// it and then put in its place, so a reader never finds half a file and a
// failure (a full disk, a stop) leaves whatever was there before untouched.
// Any thread.
#pragma once

#include <string>
#include <string_view>

enum class TSaveOutcome {
  Saved,
  Exists,  // Path existed and replacing it was not allowed: nothing written
  Failed,  // Error says why; Path is as it was
};

struct TSaveResult {
  TSaveOutcome Outcome = TSaveOutcome::Failed;
  std::string Error;  // the system's text, for Failed
};

// Writes Content to Path. Without Replace an existing Path is never
// replaced, even one that appears while the content is written. The new
// file gets the mode a newly created file gets (0666 less the umask).
TSaveResult SaveFileAtomically(const std::string& Path, std::string_view Content, bool Replace);
