// The check window's rows: a table model over the list check's compact row
// records (file, type, status), filled in batches, and the "problems only"
// filter over it. The status is a symbol and words ("✔ OK", "✘ FAILED",
// "? missing", "checking 42 %"), never colour alone; each row also has an
// accessible text such as "linux.iso: FAILED". UI thread only.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <deque>
#include <vector>

#include "ListCheck.h"

class TCheckModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { ColumnName, ColumnType, ColumnStatus, ColumnCount };

  explicit TCheckModel(QObject* Parent = nullptr);

  // Appends the batch's new rows (one insertion) and applies its updates and
  // the progress of the files being read.
  // The new rows are moved out of Batch.
  void Apply(TCheckBatch& Batch);
  // Drops every row, for the window's next job.
  void Clear();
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
};

// Only the rows with a problem: FAILED, missing, unreadable, changed.
class TCheckProblemsFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit TCheckProblemsFilter(QObject* Parent = nullptr);

 protected:
  bool filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const override;
};
