// The check window's rows: a table model over the list check's compact row
// records (file, type, status), filled in batches, and the "problems only"
// filter over it. The status is a symbol and words ("✔ OK", "✘ FAILED",
// "? missing", "checking 42 %"), never colour alone; each row also has an
// accessible text such as "linux.iso: FAILED". UI thread only.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "ListCheck.h"

class TCheckModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The list column says which list a row is from; the window shows it only
  // for two or more lists.
  enum TColumn { ColumnName, ColumnList, ColumnType, ColumnStatus, ColumnCount };

  explicit TCheckModel(QObject* Parent = nullptr);

  // Appends the batch's new rows (one insertion) and applies its updates and
  // the progress of the files being read.
  // The new rows are moved out of Batch.
  void Apply(TCheckBatch& Batch);
  // Drops every row and the lists' names, for the window's next job.
  void Clear();
  // The names of the lists the rows come from, by TCheckRow::List; with two
  // or more, each row names its list. Before the first row.
  void SetListNames(std::vector<QString> Names) { ListNames = std::move(Names); }
  // The check has ended before reaching every row: the rows still waiting
  // say "not checked" from now on.
  void EndWaiting();

  const TCheckRow& Row(int Index) const { return Rows[static_cast<size_t>(Index)]; }
  const std::deque<TCheckRow>& AllRows() const { return Rows; }

  // The status column's text ("✔ OK", "checking 42 %").
  QString StatusText(const TCheckRow& Row) const;
  // The status in words alone ("FAILED", "unreadable: Permission denied").
  QString StatusWords(const TCheckRow& Row) const;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

 private:
  void RowChanged(size_t Index, int FirstColumn, int LastColumn);

  // A deque: growing it never moves the rows already there, which for a
  // list of a million lines would hold the UI thread for tens of ms.
  std::deque<TCheckRow> Rows;
  std::vector<size_t> CheckingRows;  // the rows shown as being read
  bool WaitingEnded = false;         // EndWaiting
  std::vector<QString> ListNames;
};

// The improperly formatted lines of the lists, one row each ("SHA256SUMS,
// line 7" and "improperly formatted"), and one row for those of a list past
// the numbers kept ("SHA256SUMS, 20 more lines"); the same columns as
// TCheckModel, for the "problems only" view below the files' problems.
class TImproperLinesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TImproperLinesModel(QObject* Parent = nullptr);

  // Follows the lists as far as read: the rows so far stay where they are
  // and new ones are appended (the lists are read one after another). Names
  // as TCheckModel::SetListNames.
  void SetLists(const std::vector<TListResult>& Lists, const std::vector<QString>& Names);
  void Clear();
  // The index of the list Row is from.
  uint32_t ListOf(int Row) const { return Lines[static_cast<size_t>(Row)].List; }

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;

 private:
  struct TLine {
    uint32_t List = 0;
    size_t Number = 0;  // from 1; 0: the row for the lines past those kept
    size_t More = 0;    // on that row: how many
    bool operator==(const TLine&) const = default;
  };
  QString NameOf(const TLine& Line) const;

  std::vector<TLine> Lines;
  std::vector<QString> ListNames;
};

// Only the rows with a problem: FAILED, missing, unreadable, changed.
class TCheckProblemsFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit TCheckProblemsFilter(QObject* Parent = nullptr);

 protected:
  bool filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const override;
};
