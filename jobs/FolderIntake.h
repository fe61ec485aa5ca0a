// The walk of dropped folders, off the UI thread. A folder of a hundred
// thousand files takes seconds to list; walked on the UI thread it would
// freeze the window (no keys, no Escape, no answer to a later start). Here a
// background job walks the folders in the order they were dropped and
// hands the files it finds, in walk order, to the UI thread in batches, the
// first one as soon as it is found, so its job can start while the walk goes
// on.
//
// Every member runs on the thread that made the intake (the UI thread); the
// receiver runs there too, from the event loop.
#pragma once

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "BackgroundJob.h"
#include "Mailbox.h"
#include "myConfig.h"

class TFolderIntake : public QObject {
  Q_OBJECT

 public:
  // OnFiles receives the files found, in order, a batch at a time; a batch
  // is small enough that the window stays responsive while it is taken in.
  explicit TFolderIntake(std::function<void(const TStringsArray&)> OnFiles, QObject* Parent = nullptr);
  // Stops the walk and waits for its thread.
  ~TFolderIntake() override;
  TFolderIntake(const TFolderIntake&) = delete;
  TFolderIntake& operator=(const TFolderIntake&) = delete;

  // Appends Paths to the walk, in order: a folder gives its files and those
  // of its sub-folders (ListFolderFiles' order), any other path is handed on
  // as it is, after everything added before it.
  void Add(const TStringsArray& Paths);
  // Ends the walk and forgets every path and file not handed on yet; nothing
  // more reaches OnFiles from what was added before. Does not wait.
  void Stop();
  // True from Add until the last file found has been handed on.
  bool Busy() const;

 private:
  void Walk(const TJobControl& Control);
  // Called by the walk: hands File on unless the walk of Generation has been
  // stopped (then false).
  bool Found(std::string&& File, uint64_t Generation);

  std::function<void(const TStringsArray&)> OnFiles;
  mutable std::mutex Lock;
  std::condition_variable_any Wake;
  // Guarded by Lock:
  std::deque<std::string> Pending;  // paths not walked yet
  uint64_t Generation = 0;          // advanced by Stop()
  bool Walking = false;             // a path is being walked
  // Found, not handed on yet: posted under Lock, so that Stop drops every
  // file of the walk it stops.
  TMailbox<std::string> Files;
  // The walk, started by the first Add; destroyed first.
  TBackgroundJob Job{TBackgroundJob::TAtEnd::Join};
  bool Started = false;
};
