// The about dialog: the program's name, its author and contact links, and
// its version history. Created once, shown modally with exec() from the main
// window (F1), hidden between showings; it keeps the page it was closed on.
// Reads no settings and changes nothing. The links open through OpenUrl
// (OpenUrl.h), which tests can capture. A build without a support address
// shows where the program's README is to be found instead. UI thread only.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class TFixedTabWidget;
class TLinkLabel;

class TForm_About : public QDialog {
  Q_OBJECT
 public:
  // With the support addresses the build names (none when empty).
  explicit TForm_About(QWidget* Parent = nullptr);
  // With the support addresses Email and Web; an empty one is left out, and
  // with neither the contact group names the README that comes with Vorbin.
  TForm_About(QWidget* Parent, const QString& Email, const QString& Web);

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void PlaceControls(const QString& Email, const QString& Web);
  void FormCreate();
  void Label_EmailClick();
  void Label_WebClick();

  TFixedTabWidget* PageControl = nullptr;
  TLinkLabel* Label_Email = nullptr;
  TLinkLabel* Label_Web = nullptr;
  QPlainTextEdit* Memo_News = nullptr;
};
