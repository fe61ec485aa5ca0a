// What the job cycle needs of the main window: its named controls, its boxes
// and dialogs, the beep, bringing it to the front and ending the program.
//
// The main window implements TJobView and forwards its handlers to TJobCycle;
// tests implement it with a recorder. Every member is called on the UI thread
// only, by the job cycle and by the comparison and log (TCompareUi).
#pragma once

#include <optional>
#include <string>

#include <vector>

#include "Comparison.h"
#include "DigestVerdict.h"
#include "myConfig.h"

class TJobView : public TCompareUi {
 public:
  // The one-line texts the job cycle writes (and, for the hash field, reads),
  // named after their controls. The path field is written only: the cycle
  // keeps the job's path itself (TJobCycle::ShownPath), byte for byte.
  enum class TText {
    LabeledEdit_Path,
    LabeledEdit_Size,
    LabeledEdit_DosName,
    LabeledEdit_Attr,
    LabeledEdit_TimeCreated,
    LabeledEdit_TimeLastModified,
    LabeledEdit_TimeLastAccess,
    LabeledEdit_Hash,
    Label_TimeTaken,
    Label_TimeLeft,
    Label_Speed,
    StatusBar_Main,  // the status line's single panel
  };

  // The current text of a control.
  virtual std::string Text(TText Control) = 0;
  // Replaces the text of a control.
  virtual void SetText(TText Control, const std::string& Value) = 0;

  // The text of the entry selected in ComboBox_CodeType: a type's name as
  // the hash catalogue spells it ("MD5", "SHA256", "BLAKE3", "XXH128", ...)
  // or "none".
  virtual std::string CodeTypeText() = 0;

  // The check box CheckBox_WriteResultsToLogFile.
  virtual bool WriteResultsToLogFileChecked() = 0;
  virtual void SetWriteResultsToLogFileChecked(bool Checked) = 0;

  // ProgressBar_Status position, 0 (its minimum) to 100.
  virtual void SetProgressPosition(int Position) = 0;

  // Enabled states of SpeedButton_Pause and SpeedButton_Resume.
  virtual void SetPauseEnabled(bool Enabled) = 0;
  virtual void SetResumeEnabled(bool Enabled) = 0;

  // SpeedButton_StringHash ("Get Hash for a string?"): visible from creation
  // until the first job start hides it for good.
  virtual bool StringHashButtonVisible() = 0;
  virtual void HideStringHashButton() = 0;

  // True: the client height becomes ExpandedHeight, so the progress strip
  // (bar, three figures, Pause and Resume) shows. False: the compact height
  // (bottom of Panel_Main plus the status bar) cuts the strip off.
  virtual void SetExpanded(bool Expanded) = 0;

  // The hash type whose digest LabeledEdit_Hash holds or is about to hold
  // (a name of CodeTypeList; "none" or empty when it holds no digest). Its
  // caption names that type, so a digest is never shown as another type's
  // (the hash type list may have changed since), and the field makes room
  // for the whole digest of that type.
  virtual void SetDigestType(const std::string& TypeName) = 0;

  // Shows the verdicts on the digest just shown, in order, below the hash
  // field (an OtherType verdict with its offer to hash again as that type);
  // an empty list removes them.
  virtual void ShowVerdicts(const std::vector<TVerdict>& Verdicts) = 0;

  // Selects TypeName in ComboBox_CodeType, as the user choosing it would
  // (its change handler runs).
  virtual void SelectCodeType(const std::string& TypeName) = 0;

  // Shows the shell icon of the file or folder at Path in Image_Icon (blank
  // when there is none).
  virtual void ShowFileIcon(const std::string& Path) = 0;

  // Shows the modal open-file dialog "Select File...". A non-empty
  // PresetFile and PresetFolder preset the file name and the initial folder;
  // empty ones leave the dialog as its last use left it. Returns the chosen
  // files in order, or nothing when the user cancels.
  virtual std::optional<TStringsArray> ChooseFiles(const std::string& PresetFile,
                                                   const std::string& PresetFolder) = 0;

  // The system's default beep.
  virtual void Beep() = 0;

  // Brings the application's window to the front (after a drop).
  virtual void BringToFront() = 0;

  // Ends the program (Escape with CloseOnEscape on): closes the main window,
  // whose destruction then runs TJobCycle::ShutDown. Must not destroy the job
  // cycle while this call is under way (close asynchronously or by flag).
  virtual void EndProgram() = 0;
};
