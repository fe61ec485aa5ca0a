// The list maker: every file below a folder hashed with one type and saved as
// a checksum list of relative names, in the coreutils form ("DIGEST  NAME") or
// the tagged one ("SHA256 (NAME) = DIGEST"), for sha256sum -c and the check
// window to read back. Both read names from the list's own folder, so names
// are relative to it: as found below the folder when the list lies there,
// else with the way from the list's folder in front ("../photos/a.jpg").
//
// Files are hashed by the worker's file rules (TChunkFile: only regular files
// are opened, so a FIFO or device never holds the maker; a file that changes
// while it is read fails). Names are sorted in byte order with '/' between
// folders. A symbolic link to a file is listed under its own name with its
// target's digest (as sha256sum -c follows it); a dangling one fails; a link
// to a folder is neither listed nor followed. The list itself, when it is
// saved inside the folder, is left out by its own name: when that name is a
// link, the link is replaced by the list and the file it led to is listed.
// Whatever could not be hashed, and every folder that could not be read, is
// reported in the result, never silently missing from the list. A list of
// no file is not saved. The list is saved atomically and replaces an
// existing file only when the caller allows it.
#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BackgroundJob.h"
#include "Mailbox.h"

#include "catalogue.h"

// A further list made from the same read: each file is read once and
// hashed with every type asked for.
struct TListTarget {
  TCodeType Type = CodeTypeNone;
  std::string ListPath;  // names are relative to its folder
  bool Tag = false;
};

struct TListRequest {
  std::string Folder;    // the folder whose files are listed
  std::string ListPath;  // where the list is saved; names are relative to its folder
  TCodeType Type = CodeTypeNone;
  bool Tag = false;      // "TYPE (NAME) = DIGEST" lines
  bool Replace = false;  // an existing ListPath (and Also's) may be replaced
  std::vector<TListTarget> Also;
};

struct TListProgress {
  size_t FilesDone = 0;
  size_t FilesTotal = 0;
  int64_t BytesDone = 0;
  int64_t BytesTotal = 0;
  std::string Current;  // the relative name being hashed
};

// A file or folder that is not in the list, and why ("Permission denied").
// A folder's name ends in '/'; the folder itself is "./".
struct TUnlisted {
  std::string Name;
  std::string Cause;
};

enum class TListOutcome {
  Saved,    // the list was written (Unlisted may still name files)
  Stopped,  // Stop came first: nothing written
  Exists,   // ListPath exists and Replace was not given: nothing written
  Empty,    // not one file could be hashed: nothing written
  Failed,   // Error says why (the folder cannot be read, the save failed)
};

struct TMadeList {
  TListOutcome Outcome = TListOutcome::Failed;
  size_t Listed = 0;
  std::vector<TUnlisted> Unlisted;  // in name order
  std::string Error;
  // The lists written, in the request's order (ListPath, then Also's); with
  // an outcome other than Saved, the list it is about is NotSaved.
  std::vector<std::string> Saved;
  std::string NotSaved;
};

// The whole job on the calling thread. OnProgress (may be empty) is called
// on it as the work goes on; Stop is read between reads.
TMadeList MakeChecksumList(const TListRequest& Request, const std::atomic<bool>& Stop,
                           const std::function<void(const TListProgress&)>& OnProgress);

// MakeChecksumList off the window's thread, at the user's thread priority.
// Its members and signals run on the thread that made it.
class TListMaker : public QObject {
  Q_OBJECT

 public:
  explicit TListMaker(QObject* Parent = nullptr);
  // Stops the job and waits for its thread.
  ~TListMaker() override;
  TListMaker(const TListMaker&) = delete;
  TListMaker& operator=(const TListMaker&) = delete;

  // Starts a job; false (and nothing started) while one is running.
  bool Start(const TListRequest& Request);
  // Asks the running job to stop; Finished follows with Stopped. No wait.
  void Stop();
  bool Busy() const { return Running; }

 signals:
  // The latest figures; not every step is signalled.
  void ProgressMade(const TListProgress& Progress);
  void Finished(const TMadeList& Result);

 private:
  std::atomic<bool> StopFlag{false};
  bool Running = false;
  // Only the latest figures count; the result ends the job. Declared before
  // the job, so that they outlive its thread.
  TMailbox<TListProgress> Figures;
  TMailbox<TMadeList> Ended;
  TBackgroundJob Job{TBackgroundJob::TAtEnd::Join};
};
