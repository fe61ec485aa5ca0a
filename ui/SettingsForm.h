// The settings dialog: edits the settings record in memory (every setting
// but the log switch, which is the main window's check box). Created once,
// shown modally with exec() from the main window (F4), hidden between
// showings. Save copies the controls into the record; Cancel, Escape and the
// close button drop the edits. The settings file is written only when the
// main window is destroyed. UI thread only.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TFixedTabWidget;

class TForm_Settings : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_Settings(QWidget* Parent = nullptr);

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void PlaceControls();
  void FormCreate();
  void FormShow() { SettingsToControls(); }
  void SettingsToControls();
  void ControlsToSettings();
  void TrackBar_ThreadPriorityChange(int Position);
  void BitBtn_SaveClick();
  void BitBtn_CloseClick() { reject(); }

  TFixedTabWidget* PageControl_Settings = nullptr;
  QPushButton* BitBtn_Save = nullptr;
  QPushButton* BitBtn_Close = nullptr;
  QCheckBox* CheckBox_BeepOnFinish = nullptr;
  QCheckBox* CheckBox_SeperateThousands = nullptr;
  QLineEdit* Edit_ThousandsSeperator = nullptr;
  QCheckBox* CheckBox_FollowShortcutTarget = nullptr;
  QCheckBox* CheckBox_CompareEveryTwoFiles = nullptr;
  QCheckBox* CheckBox_RecalculateHashOnHashTypeChange = nullptr;
  QCheckBox* CheckBox_CloseOnEscape = nullptr;
  QComboBox* ComboBox_HashType = nullptr;
  QCheckBox* CheckBox_UpperCaseHash = nullptr;
  QComboBox* ComboBox_SizeFormat = nullptr;
  QComboBox* ComboBox_DateFormat = nullptr;
  QComboBox* ComboBox_TimeFormat = nullptr;
  QSlider* TrackBar_ThreadPriority = nullptr;
  QLabel* Label_ThreadPriority = nullptr;
};
