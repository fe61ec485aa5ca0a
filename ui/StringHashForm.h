// The string hash dialog: hashes the text typed or pasted into its memo with
// the hash type chosen in its drop-down, synchronously on the UI thread.
// Created once, shown modally with exec() from the main window's button "Get
// Hash for a string?", hidden between showings; the memo and the result stay
// from one showing to the next. Reads CodeType, UpperCaseHash and
// BeepOnFinish from the settings record and writes none. UI thread only.
#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QGroupBox;
class TDigestField;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TForm_StringHash : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_StringHash(QWidget* Parent = nullptr);

  // The bytes the Calculate step hashes: the memo's lines as UTF-8 with CR LF
  // between them and no terminator.
  std::string MemoBytes() const;

 protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void PlaceControls();
  void FormShow();
  void Calculate();
  void Button_CalculateClick() { Calculate(); }
  void ComboBox_CodeTypeChange() { Calculate(); }
  void SpeedButton_PasteClick();
  void SpeedButton_CopyClick();
  // The result shows Rows rows: its group and the dialog grow by what they
  // add to the designed one row.
  void FitResultRows(int Rows);

  QPlainTextEdit* Memo_String = nullptr;
  QToolButton* SpeedButton_Paste = nullptr;
  QPushButton* Button_Calculate = nullptr;
  QComboBox* ComboBox_CodeType = nullptr;
  QGroupBox* GroupBox_Result = nullptr;
  TDigestField* Edit_Result = nullptr;
  QToolButton* SpeedButton_Copy = nullptr;
};
