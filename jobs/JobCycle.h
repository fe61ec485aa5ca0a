// The job cycle: the program's controller. It takes paths in (command line,
// drops, the open-file dialog, a change of hash type), runs one hashing job
// at a time on a TCoderThread, turns the worker's reports into the progress
// figures, shows the digest, logs and compares it, says whether it matches
// one published beside the file or on the clipboard, and starts the next path.
// It also holds pause, resume and cancel and the start-up and shut-down steps
// that belong to the main window.
//
// TJobCycle reaches the window only through TJobView. Everything here runs on
// the UI thread: the worker's progress reports and its completion notice are
// posted events that TJobCycle receives as their owner QObject.
//
// Start-up, as the program's main runs it:
//   1. InitModules()                         settings paths, option lists, queue
//   2. the application title "Vorbin"
//   3. the windows; the main window creates its TJobCycle and calls
//      FormCreate() first, fills its hash type list from Settings.CodeType,
//      takes what else it needs, and calls ResetDisplay() last
//   4. CommandLineIntake(arguments)          may start the first job
//   5. the main window is shown; the event loop runs
// Shut-down: the main window's destruction calls ShutDown() while the window
// and its controls still exist.
#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JobView.h"
#include "Ticks.h"
#include "myConfig.h"

class QEvent;
class TCoderThread;
class TFolderIntake;
class TSidecarLookup;

// Module initialisation before any window exists: InitConfig (settings and
// log paths) and an empty file queue.
void InitModules();

class TJobCycle : public QObject {
  Q_OBJECT

 public:
  // View must outlive the cycle. Ticks gives the millisecond counter that
  // times a job (SystemTickCount unless a test sets its own). Installs the
  // queue's status handler, which writes StatusBar_Main.
  explicit TJobCycle(TJobView& View, TTickCounter Ticks = SystemTickCount, QObject* Parent = nullptr);
  // Stops and frees a worker that still runs (without touching the view) and
  // removes the queue's status handler.
  ~TJobCycle() override;
  TJobCycle(const TJobCycle&) = delete;
  TJobCycle& operator=(const TJobCycle&) = delete;

  // --- Start-up and shut-down -------------------------------------------

  // The first steps of the main window's creation: LoadSettings, then the
  // log check box takes WriteResultsToLogFile.
  void FormCreate();
  // The command-line intake: Arguments are the program's arguments without
  // the program's own name. With at least one, the first is queued (when it
  // names an existing regular file) and StartNextJob runs; further ones are
  // ignored. With none nothing happens.
  void CommandLineIntake(const TStringsArray& Arguments);
  // The main window's destruction: stops the walk of dropped folders, stops
  // the worker and waits for it, copies
  // the log check box into WriteResultsToLogFile and saves the settings. Acts
  // once; later calls do nothing.
  void ShutDown();

  // --- Intake ------------------------------------------------------------

  // Files dropped on the window, in the order of the drop, taken whole. A
  // folder adds its files and those of its sub-folders, depth first; any
  // other path is queued when it names a regular file. Then the window is
  // brought to the front and StartNextJob runs (also when nothing was added).
  // Folders are walked on a thread of their own (TFolderIntake): their files
  // enter the queue in batches from the event loop, each batch followed by
  // StartNextJob, so the first file's job starts while the walk goes on. A
  // path behind a folder still waiting for its walk waits for it, so the
  // queue keeps the order of the drops.
  void DropFiles(const TStringsArray& Paths);
  // The open-file dialog. PresetPath (may be empty) presets the dialog when it
  // names an existing regular file. On confirmation every chosen file is
  // queued and StartNextJob runs; a cancelled dialog changes nothing.
  void AddFilesFromDialog(const std::string& PresetPath);
  // ComboBox_CodeTypeChange: with RecalculateHashOnHashTypeChange on and an
  // empty queue, queues the shown file (ShownPath, when it is an existing
  // regular file) and runs StartNextJob; otherwise nothing.
  void CodeTypeChange();
  // The offer of a verdict: selects TypeName in the hash type list (as the
  // user would; the saved settings keep their type) and hashes the shown
  // file again with it, whatever RecalculateHashOnHashTypeChange says. While
  // a job is under way, or when the shown file is gone, it only selects.
  void HashAgainAs(const std::string& TypeName);

  // --- The cycle ---------------------------------------------------------

  // Starts the next queued path unless a job is under way, the queue is
  // empty, a box of the cycle is open or the cycle has shut down (then
  // nothing changes). A path whose information cannot be read is shown with
  // "File is Not Accessible!" in the hash field (the information fields and
  // figures emptied), writes its not-accessible line to the log whatever the
  // log flag, and the path behind it is taken at once. Such a path takes no
  // part in compare-to-next: the next job compares with the digest shown
  // before the notice.
  void StartNextJob();
  // Recomputes the progress bar and the three figures from the current
  // worker's progress record; without a worker it only empties the figures.
  void ShowProgress();
  // Handler of the current worker's completion notice: final figures, the
  // digest, the finishing options, log and compare-to-next, the next job.
  // Without a current worker it does nothing. It works on the path, the
  // previous digest and the log flag its job started with: an intake while
  // one of its boxes is open only queues, and the next job starts after it.
  void CoderDone();
  // Shows the current last-access time of the file at Path in
  // LabeledEdit_TimeLastAccess; leaves the field when Path cannot be read.
  void RefreshLastAccess(const std::string& Path);
  // The verdicts shown now (sidecar first, then the clipboard).
  const std::vector<TVerdict>& Verdicts() const { return Verdicts_; }
  // True while the sidecars of the last finished job are still looked for.
  bool LookingForSidecar() const { return SidecarPending; }

  // --- Job controls ------------------------------------------------------

  // Pause and resume the current worker; without one they do nothing.
  void PauseJob();
  void ResumeJob();
  // Escape: stops the walk of dropped folders, empties the queue and stops
  // the current job (no digest, no log line, no comparison); then ends the program when CloseOnEscape is on,
  // otherwise resets the display.
  void CancelJobs();
  // The reset display state: hash field and figures empty, bar at 0, Pause
  // and Resume disabled, compact height. Path, information, icon and check
  // boxes keep their state.
  void ResetDisplay();
  void SetPauseResume(bool PauseEnabled, bool ResumeEnabled);
  void SetProgressAreaVisible(bool Visible);

  // The compare button: compares the hash field's text with a text the user
  // pastes or types.
  void AskAndCompare();

  // --- State (for the window and tests) ----------------------------------

  // True while a job exists: from its start until its completion notice has
  // been handled or it was cancelled.
  bool JobUnderWay() const { return Worker != nullptr; }
  // True while dropped folders are walked or files they gave still wait to
  // enter the queue.
  bool TakingDroppedFiles() const;
  // The current worker, or null (tests use it to wait for its end).
  TCoderThread* CurrentWorker() const { return Worker.get(); }
  // The path of the current (or last) job as shown in LabeledEdit_Path, as
  // the bytes it was queued with: the widget's text is for the eye only and
  // cannot hold every byte a file name may have. Empty before the first job.
  const std::string& ShownPath() const { return ShownPath_; }
  // The hash field's text when the current (or last) job started.
  const std::string& PreviousHash() const { return PreviousHash_; }
  uint32_t JobStartTick() const { return JobStartTick_; }
  // WriteResultsToLogFile as copied at the current (or last) job's start.
  bool JobLogFlag() const { return JobLogFlag_; }

 protected:
  // Receives the worker's progress reports and completion notice (posted
  // TPostedMessageEvent of the types WM_CODER_PROGRESS and WM_CODER_DONE).
  // Any other event, and the events of a worker that is no longer current,
  // are dropped.
  void customEvent(QEvent* Event) override;

 private:
  // Takes Path (just taken from the queue) as the next job: true when its
  // worker started, false when the path could not be examined.
  bool StartJob(std::string Path);
  // The window's display of a path that could not be examined.
  void ShowNotAccessible(const std::string& Path);
  // At a job's end: the clipboard's verdict at once (the clipboard is read
  // only now), the sidecar's when its lookup answers; nothing when Digest is
  // no digest of TypeName.
  void AskForVerdicts(const std::string& Path, const std::string& TypeName, const std::string& Digest);
  void SidecarAnswer(uint64_t Number, const std::optional<TVerdict>& Verdict);
  // Removes the verdicts; a lookup still under way is no longer heard.
  void ClearVerdicts();

  TJobView& View;
  TTickCounter Ticks;
  std::unique_ptr<TCoderThread> Worker;
  std::unique_ptr<TFolderIntake> DroppedFolders;
  std::unique_ptr<TSidecarLookup> Sidecars;
  uint32_t JobStartTick_ = 0;
  std::string ShownPath_;
  std::string PreviousHash_;
  bool JobLogFlag_ = false;
  std::string JobTypeName;  // the hash type the current (or last) job started with
  std::vector<TVerdict> Verdicts_;
  uint64_t VerdictNumber = 0;  // of the last verdicts asked for
  bool SidecarPending = false;
  bool SelectingType = false;  // HashAgainAs selects the type itself
  // The hash field shows the not-accessible notice; DigestBeforeNotice is
  // what it showed before the first of such notices in a row.
  bool NoticeShown = false;
  std::string DigestBeforeNotice;
  bool ShutDownDone = false;
  // How many of the cycle's modal boxes are open right now (they run nested
  // event loops, in which a drop can arrive); while any is, StartNextJob
  // leaves the queue alone.
  int BoxesOpen = 0;
};
