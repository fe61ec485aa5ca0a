// The job cycle: intake, one job at a time, progress, completion, controls.
#include "JobCycle.h"

#include <QEvent>

#include <filesystem>
#include <system_error>

#include "AsciiCase.h"
#include "ChunkFile.h"
#include "Comparison.h"
#include "FileQueue.h"
#include "FolderIntake.h"
#include "ProgressFigures.h"
#include "SidecarLookup.h"
#include "catalogue.h"
#include "myModules.h"
#include "myThreads.h"

namespace {

using TText = TJobView::TText;

constexpr const char* kPleaseWait = "please wait...";

bool IsExistingFolder(const std::string& Path) {
  if (Path.empty()) {
    return false;
  }
  std::error_code Error;
  return std::filesystem::is_directory(std::filesystem::path(Path), Error);
}

// Counts a modal box of the cycle as open for as long as it lives.
class TBoxOpen {
 public:
  explicit TBoxOpen(int& Count_) : Count(Count_) { ++Count; }
  ~TBoxOpen() { --Count; }
  TBoxOpen(const TBoxOpen&) = delete;
  TBoxOpen& operator=(const TBoxOpen&) = delete;

 private:
  int& Count;
};

}  // namespace

void InitModules() {
  // The file queue and its lock are module-level objects that exist from the
  // program's start, as do the option lists; only the paths need setting.
  InitConfig();
}

TJobCycle::TJobCycle(TJobView& View_, TTickCounter Ticks_, QObject* Parent)
    : QObject(Parent), View(View_), Ticks(std::move(Ticks_)) {
  if (!Ticks) {
    Ticks = SystemTickCount;
  }
  DroppedFolders = std::make_unique<TFolderIntake>([this](const TStringsArray& Files) {
    AddFilesToQueue(Files);
    StartNextJob();
  });
  SetQueueStatusHandler(
      [this](const std::string& StatusText) { View.SetText(TText::StatusBar_Main, StatusText); });
  Sidecars = std::make_unique<TSidecarLookup>(
      [this](uint64_t Number, const std::optional<TVerdict>& Verdict) { SidecarAnswer(Number, Verdict); });
}

TJobCycle::~TJobCycle() {
  Sidecars.reset();
  DroppedFolders.reset();
  SetQueueStatusHandler({});
  StopAndFreeThread(Worker);
}

// --- Start-up and shut-down ------------------------------------------------

void TJobCycle::FormCreate() {
  LoadSettings();
  View.SetWriteResultsToLogFileChecked(Settings.WriteResultsToLogFile);
}

void TJobCycle::CommandLineIntake(const TStringsArray& Arguments) {
  if (Arguments.empty()) {
    return;
  }
  AddToQueue(Arguments.front());
  StartNextJob();
}

void TJobCycle::ShutDown() {
  if (ShutDownDone) {
    return;
  }
  ShutDownDone = true;
  DroppedFolders->Stop();
  StopAndFreeThread(Worker);
  Settings.WriteResultsToLogFile = View.WriteResultsToLogFileChecked();
  SaveSettings();
}

// --- Intake ----------------------------------------------------------------

void TJobCycle::DropFiles(const TStringsArray& Paths) {
  // Files ahead of the first folder enter at once; from that folder on, the
  // drop's paths take their turn in the walk.
  size_t Index = 0;
  for (; Index < Paths.size() && !DroppedFolders->Busy() && !IsExistingFolder(Paths[Index]); ++Index) {
    AddToQueue(Paths[Index]);
  }
  DroppedFolders->Add(TStringsArray(Paths.begin() + static_cast<ptrdiff_t>(Index), Paths.end()));
  View.BringToFront();
  StartNextJob();
}

void TJobCycle::AddFilesFromDialog(const std::string& PresetPath) {
  std::string PresetFile;
  std::string PresetFolder;
  if (IsExistingRegularFile(PresetPath)) {
    PresetFile = PresetPath;
    PresetFolder = std::filesystem::path(PresetPath).parent_path().string();
  }
  const std::optional<TStringsArray> Chosen = View.ChooseFiles(PresetFile, PresetFolder);
  if (!Chosen) {
    return;
  }
  for (const std::string& File : *Chosen) {
    AddToQueue(File);
  }
  StartNextJob();
}

void TJobCycle::CodeTypeChange() {
  if (SelectingType || !Settings.RecalculateHashOnHashTypeChange || !IsQueueEmpty()) {
    return;
  }
  if (!IsExistingRegularFile(ShownPath_)) {
    return;
  }
  AddToQueue(ShownPath_);
  StartNextJob();
}

void TJobCycle::HashAgainAs(const std::string& TypeName) {
  SelectingType = true;
  View.SelectCodeType(TypeName);
  SelectingType = false;
  if (Worker || !IsExistingRegularFile(ShownPath_)) {
    return;
  }
  AddToQueue(ShownPath_);
  StartNextJob();
}

// --- The cycle -------------------------------------------------------------

void TJobCycle::StartNextJob() {
  // A path that cannot be examined is shown as such and the next one is
  // taken at once, so the queue never waits behind it.
  while (!IsQueueEmpty() && !Worker && BoxesOpen == 0 && !ShutDownDone) {
    // The job obeys the log check box as it is now, whatever happens to the
    // box while the job runs.
    JobLogFlag_ = View.WriteResultsToLogFileChecked();
    Settings.WriteResultsToLogFile = JobLogFlag_;
    if (StartJob(TakeFromQueue())) {
      return;
    }
  }
}

bool TJobCycle::StartJob(std::string Path) {
  // A notice in the hash field is no digest: compare-to-next keeps to the
  // digest that was shown before it.
  PreviousHash_ = NoticeShown ? DigestBeforeNotice : View.Text(TText::LabeledEdit_Hash);
  ClearVerdicts();
  const std::string HashTypeName = View.CodeTypeText();
  JobTypeName = HashTypeName;
  const TCodeType HashType = CodeTypeFromName(HashTypeName);
  if (View.StringHashButtonVisible()) {
    View.HideStringHashButton();
  }
  if (Settings.FollowShortcutTarget) {
    Path = GetShortcutTarget(Path);
  }

  TFileInfoRecord Info;
  if (!GetFileInfo(Path, Info)) {
    ShowNotAccessible(Path);
    // Logged whatever the log flag says.
    const TBoxOpen Box(BoxesOpen);
    LogResult(View, Path, kNotAccessible);
    return false;
  }
  NoticeShown = false;

  JobStartTick_ = Ticks();
  View.SetProgressPosition(0);
  View.SetDigestType(HashType == CodeTypeNone ? std::string() : HashTypeName);
  View.SetText(TText::LabeledEdit_Hash, kPleaseWait);
  SetPauseResume(true, false);
  SetProgressAreaVisible(true);
  View.ShowFileIcon(Path);

  ShownPath_ = Info.Path;
  View.SetText(TText::LabeledEdit_Path, Info.Path);
  View.SetText(TText::LabeledEdit_Size, FormatSize(Info.Size));
  View.SetText(TText::LabeledEdit_DosName, Info.DosName);
  View.SetText(TText::LabeledEdit_Attr, Info.Attr);
  View.SetText(TText::LabeledEdit_TimeCreated, FormatDateTimeText(Info.TimeCreated));
  View.SetText(TText::LabeledEdit_TimeLastModified, FormatDateTimeText(Info.TimeLastModified));
  View.SetText(TText::LabeledEdit_TimeLastAccess, FormatDateTimeText(Info.TimeLastAccess));

  Worker = std::make_unique<TCoderThread>();
  Worker->SetOwnerWindow(this);
  Worker->SetFile(Path, HashType);
  Worker->BindProgressToOwner();
  Worker->Start();  // a thread that cannot be created ends the job as "FAILED"
  return true;
}

void TJobCycle::ShowNotAccessible(const std::string& Path) {
  // The path and the notice where the digest goes; the information, the
  // figures and the buttons of the file before it would belong to another
  // file, so they are emptied.
  if (!NoticeShown) {
    DigestBeforeNotice = View.Text(TText::LabeledEdit_Hash);
    NoticeShown = true;
  }
  ShownPath_ = Path;
  View.ShowFileIcon(Path);
  View.SetText(TText::LabeledEdit_Path, Path);
  for (const TText Field : {TText::LabeledEdit_Size, TText::LabeledEdit_DosName, TText::LabeledEdit_Attr,
                            TText::LabeledEdit_TimeCreated, TText::LabeledEdit_TimeLastModified,
                            TText::LabeledEdit_TimeLastAccess, TText::Label_TimeTaken, TText::Label_TimeLeft,
                            TText::Label_Speed}) {
    View.SetText(Field, "");
  }
  View.SetProgressPosition(0);
  SetPauseResume(false, false);
  View.SetDigestType("");
  View.SetText(TText::LabeledEdit_Hash, kNotAccessible);
}

void TJobCycle::ShowProgress() {
  View.SetText(TText::Label_TimeLeft, "");
  View.SetText(TText::Label_TimeTaken, "");
  View.SetText(TText::Label_Speed, "");
  if (!Worker) {
    return;
  }
  const int64_t Processed = Worker->Progress.Processed.load();
  const int64_t Total = Worker->Progress.Total.load();
  // Unsigned 32-bit difference: a wrap of the counter during the job is
  // harmless.
  const uint32_t Elapsed = static_cast<uint32_t>(Ticks() - JobStartTick_);
  const TProgressFigures Figures =
      ComputeProgressFigures(Processed, Total, Elapsed, LocaleDecimalSeparator());

  View.SetProgressPosition(Figures.Position);
  if (!Figures.TimeLeft.empty()) {
    View.SetText(TText::Label_TimeLeft, Figures.TimeLeft);
  }
  if (!Figures.TimeTaken.empty()) {
    View.SetText(TText::Label_TimeTaken, Figures.TimeTaken);
    View.SetText(TText::Label_Speed, Figures.Speed);
  }
}

void TJobCycle::CoderDone() {
  if (!Worker) {
    return;
  }
  {
    // The job's own values: a drop during one of the boxes below must not
    // lend this job another job's path, previous digest or log flag.
    const TBoxOpen Box(BoxesOpen);
    const std::string Path = ShownPath_;
    const std::string Previous = PreviousHash_;
    const bool LogFlag = JobLogFlag_;

    ShowProgress();
    std::string JobText = Worker->GetFirstResult();
    StopAndFreeThread(Worker);
    if (Settings.UpperCaseHash) {
      JobText = AsciiUpperText(JobText);
    }
    View.SetText(TText::LabeledEdit_Hash, JobText);
    AskForVerdicts(Path, JobTypeName, JobText);
    RefreshLastAccess(Path);
    SetPauseResume(false, false);
    if (Settings.BeepOnFinish) {
      View.Beep();
    }
    if (LogFlag) {
      LogResult(View, Path, JobText);
    }
    // With logging off a due comparison shows a modal box; the next job starts
    // only after it has been closed.
    ApplyCompareToNext(View, JobText, Previous, LogFlag);
  }
  if (!IsQueueEmpty()) {
    StartNextJob();
  }
}

void TJobCycle::AskForVerdicts(const std::string& Path, const std::string& TypeName,
                               const std::string& Digest) {
  const std::optional<TDigestType> Type = DigestTypeOfResult(TypeName, Digest);
  if (!Type) {
    return;
  }
  const uint64_t Number = ++VerdictNumber;
  if (std::optional<TVerdict> Clipboard =
          ClipboardVerdict(View.ClipboardText(), *Type, NameOfPath(Path), Digest)) {
    Verdicts_ = {std::move(*Clipboard)};
    View.ShowVerdicts(Verdicts_);
  }
  SidecarPending = true;
  Sidecars->Start(Number, Path, *Type, Digest);
}

void TJobCycle::SidecarAnswer(uint64_t Number, const std::optional<TVerdict>& Verdict) {
  if (Number != VerdictNumber) {
    return;  // a later job's, or cleared since
  }
  SidecarPending = false;
  if (!Verdict) {
    return;
  }
  Verdicts_.insert(Verdicts_.begin(), *Verdict);
  View.ShowVerdicts(Verdicts_);
}

void TJobCycle::ClearVerdicts() {
  ++VerdictNumber;
  SidecarPending = false;
  if (Verdicts_.empty()) {
    return;
  }
  Verdicts_.clear();
  View.ShowVerdicts(Verdicts_);
}

void TJobCycle::RefreshLastAccess(const std::string& Path) {
  TFileInfoRecord Info;
  if (GetFileInfo(Path, Info)) {
    View.SetText(TText::LabeledEdit_TimeLastAccess, FormatDateTimeText(Info.TimeLastAccess));
  }
}

// --- Job controls ----------------------------------------------------------

void TJobCycle::PauseJob() {
  if (!Worker) {
    return;
  }
  Worker->Pause();
  SetPauseResume(false, true);
}

void TJobCycle::ResumeJob() {
  if (!Worker) {
    return;
  }
  Worker->Resume();
  SetPauseResume(true, false);
}

void TJobCycle::CancelJobs() {
  DroppedFolders->Stop();
  ClearQueue();
  StopAndFreeThread(Worker);
  if (Settings.CloseOnEscape) {
    View.EndProgram();
  } else {
    ResetDisplay();
  }
}

bool TJobCycle::TakingDroppedFiles() const { return DroppedFolders->Busy(); }

void TJobCycle::ResetDisplay() {
  NoticeShown = false;
  ClearVerdicts();
  View.SetText(TText::LabeledEdit_Hash, "");
  View.SetDigestType("");
  View.SetText(TText::Label_TimeTaken, "");
  View.SetText(TText::Label_TimeLeft, "");
  View.SetText(TText::Label_Speed, "");
  View.SetProgressPosition(0);
  SetPauseResume(false, false);
  SetProgressAreaVisible(false);
}

void TJobCycle::SetPauseResume(bool PauseEnabled, bool ResumeEnabled) {
  View.SetPauseEnabled(PauseEnabled);
  View.SetResumeEnabled(ResumeEnabled);
}

void TJobCycle::SetProgressAreaVisible(bool Visible) { View.SetExpanded(Visible); }

void TJobCycle::AskAndCompare() { ::AskAndCompare(View, View.Text(TText::LabeledEdit_Hash)); }

// --- Worker events ---------------------------------------------------------

void TJobCycle::customEvent(QEvent* Event) {
  // Other custom events (a window's own, another library's) may reach the
  // cycle too; only a worker's posted message is taken. The check also
  // synchronises with the posting thread before the event's fields are read.
  const TPostedMessageEvent* Message = TPostedMessageEvent::FromEvent(Event);
  if (Message == nullptr || !Worker) {
    return;
  }
  // A worker's events name it by its job number, never reused, so the events
  // of a worker stopped by Escape or shut-down cannot touch a later job.
  const int Number = Message->Message();
  if (Number == WM_CODER_PROGRESS) {
    if (Worker->TakeProgressReport(*Message)) {
      ShowProgress();
    }
  } else if (Number == WM_CODER_DONE && Message->WParam() == Worker->JobNumber()) {
    CoderDone();
  }
}
