// The check window: the files one or more checksum lists name, checked
// against them while the window shows each file's status, a summary, the
// overall progress, and offers the report (as vorbinsum -c prints it) for
// the clipboard or a file. One window per check; it checks from the moment
// it is made. Escape stops a running check and closes an idle window.
#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "CheckFormLayout.h"

class TCheckModel;
class TCheckProblemsFilter;
class TListCheck;
struct TCheckBatch;

class TForm_Check : public QWidget {
  Q_OBJECT

 public:
  explicit TForm_Check(std::vector<std::string> ListPaths, QWidget* Parent = nullptr);
  ~TForm_Check() override;

  const TCheckFormControls& Controls() const { return C; }
  TCheckModel& Model() { return *Rows; }
  bool Running() const;

  // The report: one result line per file checked, in list order.
  QString ReportText() const;
  // The summary line as the window shows it.
  QString SummaryText() const;

 protected:
  void closeEvent(QCloseEvent* Event) override;

 private:
  void TakeBatch(TCheckBatch& Batch);
  void CheckEnded();
  void ShowFigures();
  void ShowProblemsOnly(bool On);
  void EscapePressed();
  void CopyReport();
  void SaveReport();
  void OpenContainingFolder();
  void CurrentRowChanged();
  // The path the current row's file was looked for at; empty when no row is
  // current.
  std::string CurrentPath() const;

  TCheckFormControls C;
  std::unique_ptr<TListCheck> Check;
  TCheckModel* Rows = nullptr;               // owned by the window
  TCheckProblemsFilter* Problems = nullptr;  // owned by the window
};

// Opens a check window of its own for ListPaths and shows it in front. It is
// deleted when it closes, or with Owner (may be null), whichever comes first;
// it stays a window of its own either way. UI thread.
TForm_Check* OpenCheckWindow(const std::vector<std::string>& ListPaths, QWidget* Owner = nullptr);
