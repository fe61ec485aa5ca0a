// The main window's controls and where they sit: one function builds and
// places them all, in logical pixels, with their captions, hints, cursors and
// focus order. The window's behaviour lives in MainForm.cpp.
#pragma once

#include <utility>
#include <vector>

class TDigestField;
class TVerdictLabel;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStatusBar;
class QToolButton;
class QWidget;

struct TMainFormControls {
  QFrame* ToolBar_Main = nullptr;
  QToolButton* SpeedButton_BrowseForFile = nullptr;
  QToolButton* SpeedButton_Settings = nullptr;
  QToolButton* SpeedButton_About = nullptr;
  QWidget* Panel_Main = nullptr;
  QFrame* Bevel_FileInfo = nullptr;
  QLineEdit* LabeledEdit_Path = nullptr;
  QLabel* Image_Icon = nullptr;
  QGroupBox* GroupBox_Information = nullptr;
  QLineEdit* LabeledEdit_Size = nullptr;
  QLineEdit* LabeledEdit_Attr = nullptr;
  QLineEdit* LabeledEdit_DosName = nullptr;
  QLineEdit* LabeledEdit_TimeCreated = nullptr;
  QLineEdit* LabeledEdit_TimeLastModified = nullptr;
  QLineEdit* LabeledEdit_TimeLastAccess = nullptr;
  QToolButton* SpeedButton_StringHash = nullptr;
  TDigestField* LabeledEdit_Hash = nullptr;
  QLabel* LabeledEdit_Hash_Caption = nullptr;
  // Under the digest field, shown only while there are verdicts: the row
  // and its offer to hash again with another type.
  TVerdictLabel* Verdict = nullptr;
  QToolButton* HashAgainAs = nullptr;
  QCheckBox* CheckBox_CompareToNextFile = nullptr;
  QCheckBox* CheckBox_WriteResultsToLogFile = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label_ViewResultsFile = nullptr;
  QLabel* Label_ClearResultsFile = nullptr;
  QComboBox* ComboBox_CodeType = nullptr;
  QToolButton* SpeedButton_CopyToBuffer = nullptr;
  QToolButton* SpeedButton_CheckHashes = nullptr;
  QProgressBar* ProgressBar_Status = nullptr;
  QLabel* Label_TimeTaken = nullptr;
  QLabel* Label_TimeLeft = nullptr;
  QLabel* Label_Speed = nullptr;
  QToolButton* SpeedButton_Resume = nullptr;
  QToolButton* SpeedButton_Pause = nullptr;
  QStatusBar* StatusBar_Main = nullptr;
  QLabel* StatusText = nullptr;  // the status line's single panel
  // The controls under the digest field, each with its designed top (in
  // its parent): they move down by what a digest of several rows adds.
  std::vector<std::pair<QWidget*, int>> BelowDigest;
};

// The client sizes of the window.
inline constexpr int kMainClientWidth = 385;
inline constexpr int kMainExpandedHeight = 411;
inline constexpr int kMainCompactHeight = 33 + 312 + 19;
inline constexpr int kStatusBarHeight = 19;
// The digest field's designed height, with one row.
inline constexpr int kDigestFieldHeight = 18;

// Builds every control as a child of Window (which owns them) at its place.
// The status line is placed for the expanded height; the window moves it
// when it changes height.
TMainFormControls PlaceMainFormControls(QWidget& Window);
// Gives the digest field Extra pixels more than its designed height and
// moves what lies under it down by as much, and by VerdictRow more for the
// verdict row under the field: the main panel and its frame grow, the
// controls below the field and the progress strip move. The window's own
// height is the caller's. Extra 0 and VerdictRow 0 is the designed layout.
void PlaceForDigestRows(const TMainFormControls& C, int Extra, int VerdictRow = 0);
