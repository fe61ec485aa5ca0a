// The main window: the file's information, its digest, the progress of the
// running job and the queue, with the intake of files, the job controls, the
// digest's copy and comparison, the icon's saving and the results log's links.
//
// The window holds no hashing logic: it is the TJobView of one TJobCycle and
// each handler is a call into the cycle or a helper. Its controls are placed
// by PlaceMainFormControls. UI thread only.
#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

#include "JobCycle.h"
#include "MainFormLayout.h"

class QDialog;
class QFileDialog;
class TSystemImageList;

class TForm_Main : public QWidget, public TJobView {
  Q_OBJECT

 public:
  // Creates the window in its compact reset state: loads the settings, sets
  // the log check box, fills the hash type list and takes drops. Needs
  // InitModules() first.
  explicit TForm_Main(QWidget* Parent = nullptr);
  // Runs the shut-down (once) if closing the window has not run it.
  ~TForm_Main() override;

  // The dialogs that F4, the "Get Hash for a string?" button and F1 show
  // modally; each may be null (then nothing is shown). They must outlive the
  // window's use of them.
  void SetDialogs(QDialog* Settings, QDialog* StringHash, QDialog* About);

  TJobCycle& JobCycle() { return *Cycle; }
  const TMainFormControls& Controls() const { return C; }
  // The picture Image_Icon shows, on white: what saving the icon writes.
  const QImage& IconPicture() const { return IconPicture_; }

  // --- Handlers, each a call into the cycle or a helper --------------------
  void SpeedButton_BrowseForFileClick();
  void SpeedButton_SettingsClick();
  void SpeedButton_AboutClick();
  void SpeedButton_StringHashClick();
  void SpeedButton_PauseClick();
  void SpeedButton_ResumeClick();
  void SpeedButton_CopyToBufferClick();
  void SpeedButton_CheckHashesClick();
  void ComboBox_CodeTypeChange();
  void LabeledEdit_PathDblClick();
  void Image_IconClick();
  void Label_ViewResultsFileClick();
  void Label_ClearResultsFileClick();
  void HashAgainAsClick();
  // Ctrl+M and the window's context menu: a window that makes a checksum
  // list, with the window's hash type and the shown file's folder.
  void MakeListClick();

  // --- TJobView --------------------------------------------------------------
  std::string Text(TText Control) override;
  void SetText(TText Control, const std::string& Value) override;
  std::string CodeTypeText() override;
  bool WriteResultsToLogFileChecked() override;
  void SetWriteResultsToLogFileChecked(bool Checked) override;
  void SetProgressPosition(int Position) override;
  void SetPauseEnabled(bool Enabled) override;
  void SetResumeEnabled(bool Enabled) override;
  bool StringHashButtonVisible() override;
  void HideStringHashButton() override;
  void SetExpanded(bool Expanded) override;
  void SetDigestType(const std::string& TypeName) override;
  void ShowVerdicts(const std::vector<TVerdict>& Verdicts) override;
  void SelectCodeType(const std::string& TypeName) override;
  void ShowFileIcon(const std::string& Path) override;
  std::optional<TStringsArray> ChooseFiles(const std::string& PresetFile,
                                           const std::string& PresetFolder) override;
  void Beep() override;
  void BringToFront() override;
  void EndProgram() override;

  // --- TCompareUi ------------------------------------------------------------
  void ShowInfo(const std::string& Text) override;
  void ShowWarning(const std::string& Text) override;
  std::optional<std::string> InputBox(const std::string& Title, const std::string& Prompt,
                                      const std::string& Preset) override;
  std::string ClipboardText() override;
  bool CompareToNextChecked() override;
  void SetCompareToNextChecked(bool Checked) override;

 protected:
  // Key preview: every key of this window passes here before the focused
  // control; also the path field's double-click, the links and the icon.
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  // F1, F3, F4, Escape, Alt+P, Alt+R, Ctrl+M and Enter in the path field;
  // true when the window acted on the key.
  bool FormKeyDown(QWidget* Receiver, const QKeyEvent& Key);
  void ShowDialog(QDialog* Dialog);
  QWidget* TextControl(TText Control) const;
  // The digest field shows Rows rows: the window grows by what they add.
  void FitDigestRows(int Rows);
  // Places what lies under the digest field for its rows and the verdict
  // row, and gives the window its height.
  void FitUnderDigest();

  TMainFormControls C;
  std::unique_ptr<TJobCycle> Cycle;
  QFileDialog* OpenDialog = nullptr;
  QFileDialog* SaveDialog_SaveIcon = nullptr;
  QDialog* SettingsDialog = nullptr;
  QDialog* StringHashDialog = nullptr;
  QDialog* AboutDialog = nullptr;
  TSystemImageList* ShellIconList = nullptr;
  QImage IconPicture_;
  int ShownIconIndex = -1;  // of ShellIconList; -1: no icon
  int ExpandedHeight = kMainExpandedHeight;
  int DigestExtra = 0;        // pixels the digest's rows add to the designed layout
  int VerdictRow = 0;         // pixels the verdict row adds
  std::string HashAgainType;  // the type HashAgainAs offers
  bool Expanded_ = false;
  bool Centred = false;
};
