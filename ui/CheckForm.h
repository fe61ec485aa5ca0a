// The check window: the files one or more checksum lists name, checked
// against them while the window shows each file's status, a summary, the
// overall progress, and offers the report (as vorbinsum -c prints it) for
// the clipboard or a file. One window per check; it checks from the moment
// it is made. Escape stops a running check and closes an idle window.
//
// Its second mode makes a list: every file below a chosen folder hashed with
// one type and saved as a list of relative names (coreutils lines, or
// BSD-style tags), with the same progress, Stop and Escape, and the files
// left out shown as rows with their causes. An idle check window switches to
// it, and a list just made can be checked in the same window.
//
// Its third mode compares two folders by content: one row per name found
// under either, with the same summary, progress, Stop, problems view and
// report. An idle window switches to it, and two folders dropped on an idle
// window are compared.
#pragma once

#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CheckFormLayout.h"
#include "FolderCompareJob.h"
#include "ListCheck.h"
#include "ListMaker.h"
#include "catalogue.h"

class QAbstractItemModel;
class QMenu;
class QConcatenateTablesProxyModel;
class TCompareModel;
class TCompareProblemsFilter;
class TCheckModel;
class TCheckProblemsFilter;
class TImproperLinesModel;
class TListCheck;
struct TListResult;
struct TCheckBatch;

class TForm_Check : public QWidget {
  Q_OBJECT

 public:
  // NamesFolder, when given, is where the lists' names are looked for
  // instead of each list's own folder.
  explicit TForm_Check(std::vector<std::string> ListPaths, QWidget* Parent = nullptr,
                       const std::string& NamesFolder = {});
  // The window making a list: Type chosen (SHA256 for none), Folder (may be
  // empty) filled in; nothing starts before the user asks.
  TForm_Check(TCodeType Type, const std::string& Folder, QWidget* Parent = nullptr);
  // The window comparing the folders A and B, from the moment it is made
  // (Parent is named, may be null: two names alone would read as two lists).
  TForm_Check(const std::string& A, const std::string& B, QWidget* Parent);
  struct TFolderPair {
    std::string A;
    std::string B;
  };
  ~TForm_Check() override;

  const TCheckFormControls& Controls() const { return C; }
  TCheckModel& Model() { return *Rows; }
  // True while a check runs or a list is being made.
  bool Running() const;
  bool Making() const { return !Check && !Compare; }
  bool Comparing() const { return Compare != nullptr; }
  TCompareModel& CompareRows() { return *Compared; }
  // Compares A and B in this window, when it is idle.
  void StartCompare(const std::string& A, const std::string& B);

  // The report: one result line per file checked, in list order.
  QString ReportText() const;
  // The report as Save report writes it: the names' own bytes.
  std::string ReportBytes(TReportNames Names = TReportNames::Bytes) const;
  // The summary line as the window shows it.
  QString SummaryText(const std::vector<TListResult>& Lists) const;

 protected:
  void closeEvent(QCloseEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  explicit TForm_Check(QWidget* Parent);  // the controls, wired; no job yet
  void StartCheck(std::vector<std::string> ListPaths, const std::string& NamesFolder = {});
  // Asks for a folder and checks the same lists with their names there.
  void CheckInAnotherFolder();
  void ShowMakeMode(TCodeType Type, const std::string& Folder);
  void MakeTypeChanged();
  // The folder field's text as a path (see GivenFolder).
  std::string MakeFolderPath() const;
  // The types chosen besides the main one, in the catalogue's order.
  std::vector<TCodeType> MoreTypes() const;
  void ShowMoreTypes();
  void BrowseForFolder();
  void StartMaking();
  void MakeProgress(const TListProgress& Progress);
  void MakeEnded(const TMadeList& Result);
  void ShowMakeFigures();
  void TakeBatch(TCheckBatch& Batch);
  // Comparing two folders (CheckFormCompare.cpp).
  void ChooseFoldersToCompare();
  void TakeCompareRows(std::vector<TCompareRow>& New);
  void ShowCompareFigures();
  void CompareEnded();
  QString CompareSummary() const;
  std::string CompareReport(TReportNames Names) const;
  std::string CompareCurrentPath(const QModelIndex& Index) const;
  // The path of the row at Index in folder A (SideA) or B; empty when that
  // folder has nothing of its name.
  std::string CompareSidePath(const QModelIndex& Index, bool SideA) const;
  // The list check's columns: the name stretched, the type as wide as the
  // widest type name.
  void ShapeCheckColumns();
  // The table shows Model (a new selection model each time).
  void ShowModel(QAbstractItemModel* Model);
  // Leaves the compare mode for another, when it is idle.
  void LeaveCompare();
  void CheckEnded();
  void ShowFigures();
  void ShowProblemsOnly(bool On);
  void EscapePressed();
  void CopyReport();
  void SaveReport();
  void OpenContainingFolder();
  void CurrentRowChanged();
  // Follows the current row of the table's selection model (a new one with
  // each model the table is given).
  void WatchCurrentRow();
  // The path the current row's file was looked for at; empty when no row is
  // current.
  std::string CurrentPath() const;

  TCheckFormControls C;
  std::unique_ptr<TListCheck> Check;  // null while making a list
  std::unique_ptr<TListMaker> Maker;
  std::unique_ptr<TFolderCompareJob> Compare;         // null unless comparing
  TCompareModel* Compared = nullptr;                  // owned by the window
  TCompareProblemsFilter* CompareProblems = nullptr;  // owned by the window
  // The making under way or last done.
  TListRequest Made;
  QMenu* MoreTypesMenu = nullptr;  // owned by its button
  // A folder given to the window is shown as the window shows names (a name
  // that is no UTF-8 escaped), and its own bytes are used while the field
  // still shows it: the text alone would lose them.
  std::string GivenFolder;
  QString GivenFolderShown;
  std::vector<std::string> MadeLists;  // the lists the last making saved
  TListProgress MadeProgress;
  QString MadeSummary;
  QString DefaultListName;  // the name the type proposed
  bool TaggedByChoice = false;
  std::chrono::steady_clock::time_point MadeStart;
  TCheckModel* Rows = nullptr;               // owned by the window
  TCheckProblemsFilter* Problems = nullptr;  // owned by the window
  TImproperLinesModel* Improper = nullptr;   // owned by the window
  // The "problems only" view: the files' problems, then the improper lines.
  QConcatenateTablesProxyModel* ProblemView = nullptr;  // owned by the window
  std::vector<QString> ListNames;                       // of the check's lists
};

// Opens a check window of its own for ListPaths and shows it in front. It is
// deleted when it closes, or with Owner (may be null), whichever comes first;
// it stays a window of its own either way. UI thread.
TForm_Check* OpenCheckWindow(const std::vector<std::string>& ListPaths, QWidget* Owner = nullptr,
                             const std::string& NamesFolder = {});
// The same for making a list with Type (SHA256 for none), shown in front.
TForm_Check* OpenMakeListWindow(TCodeType Type, const std::string& Folder, QWidget* Owner = nullptr);
// The same for comparing the folders A and B.
TForm_Check* OpenCompareWindow(const std::string& A, const std::string& B, QWidget* Owner = nullptr);
// Asks for two folders to compare, one file dialog after the other (the
// second names the first folder); nothing when the user cancels either.
std::optional<TForm_Check::TFolderPair> AskForTwoFolders(QWidget* Parent);
