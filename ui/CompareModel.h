// The rows of comparing two folders in the check window: one per name found
// under either folder, with its status as a symbol and words that name the
// folders by their own names ("✔ same", "✘ DIFFERENT", "◧ only in photos",
// "⚠ unreadable in backup: Permission denied"), never colour alone; and the
// filter that leaves the rows that are not the same. UI thread only.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <deque>
#include <string>
#include <vector>

#include "FolderCompare.h"

class TCompareModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { ColumnName, ColumnStatus, ColumnCount };

  explicit TCompareModel(QObject* Parent = nullptr);

  // The folders' own names, for the words; before the first row.
  void SetFolderNames(QString NameA, QString NameB);
  // Appends Rows (one insertion), moving them out.
  void Append(std::vector<TCompareRow>& Rows);
  void Clear();

  const TCompareRow& Row(int Index) const { return Rows[static_cast<size_t>(Index)]; }
  const std::deque<TCompareRow>& AllRows() const { return Rows; }

  // The status in words alone ("DIFFERENT", "only in photos",
  // "unreadable in backup: Permission denied").
  QString StatusWords(const TCompareRow& Row) const;
  // With its symbol, as the status column shows it.
  QString StatusText(const TCompareRow& Row) const;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

 private:
  QString SideName(TCompareSide Side) const;

  std::deque<TCompareRow> Rows;  // a deque: growing never moves the rows there
  QString NameA;
  QString NameB;
};

// Only the rows that are not the same.
class TCompareProblemsFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit TCompareProblemsFilter(QObject* Parent = nullptr);

 protected:
  bool filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const override;
};
