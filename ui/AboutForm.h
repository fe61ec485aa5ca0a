// The about dialog: the program's name, its author and contact links, and
// its version history. Created once, shown modally with exec() from the main
// window (F1), hidden between showings; it keeps the page it was closed on.
// Reads no settings and changes nothing. The links open through OpenUrl
// (OpenUrl.h), which tests can capture. UI thread only.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class TFixedTabWidget;
class TLinkLabel;

class TForm_About : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_About(QWidget* Parent = nullptr);

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void PlaceControls();
  void FormCreate();
  void Label_EmailClick();
  void Label_WebClick();

  TFixedTabWidget* PageControl = nullptr;
  TLinkLabel* Label_Email = nullptr;
  TLinkLabel* Label_Web = nullptr;
  QPlainTextEdit* Memo_News = nullptr;
};
