// The rows of comparing two folders and their problems filter.
#include "CompareModel.h"

#include <QBrush>
#include <QColor>

#include <iterator>
#include <utility>

#include "ChecksumOutput.h"

namespace {

// Describes an entry's kind for the "only in" and kind-difference texts. File and None both read
// "a file".
QString KindWords(TEntryKind Kind) {
  switch (Kind) {
    case TEntryKind::Folder:
      return QStringLiteral("a folder");
    case TEntryKind::Link:
      return QStringLiteral("a link");
    case TEntryKind::Other:
      return QStringLiteral("not a regular file");
    case TEntryKind::File:
    case TEntryKind::None:
      break;
  }
  return QStringLiteral("a file");
}

}  // namespace

TCompareModel::TCompareModel(QObject* Parent) : QAbstractTableModel(Parent) {}

// Called with two equal names, for example "photos" twice, it stores "photos (first)" and "photos
// (second)". Every status text then names a distinct side.
void TCompareModel::SetFolderNames(QString A, QString B) {
  NameA = std::move(A);
  NameB = std::move(B);
  // Two folders of one name ("photos" on two disks) are told apart by side.
  if (NameA == NameB) {
    NameA += QStringLiteral(" (first)");
    NameB += QStringLiteral(" (second)");
  }
}

// Moves the rows in with one insertion and leaves New empty for reuse.
void TCompareModel::Append(std::vector<TCompareRow>& New) {
  if (New.empty()) return;
  const int First = static_cast<int>(Rows.size());
  beginInsertRows(QModelIndex(), First, First + static_cast<int>(New.size()) - 1);
  Rows.insert(Rows.end(), std::make_move_iterator(New.begin()), std::make_move_iterator(New.end()));
  New.clear();
  endInsertRows();
}

void TCompareModel::Clear() {
  beginResetModel();
  Rows.clear();
  endResetModel();
}

// A side of None gives an empty string.
QString TCompareModel::SideName(TCompareSide Side) const {
  switch (Side) {
    case TCompareSide::A:
      return NameA;
    case TCompareSide::B:
      return NameB;
    case TCompareSide::Both:
      return QStringLiteral("both");
    case TCompareSide::None:
      break;
  }
  return QString();
}

// The cause is appended only for Unreadable, and the side only for Unreadable, Changed and
// NotRegular. For example, side A named "photos" with cause "Permission denied" gives "unreadable
// in photos: Permission denied".
QString TCompareModel::StatusWords(const TCompareRow& Row) const {
  const QString Cause =
      Row.Cause.empty() ? QString() : QStringLiteral(": ") + QString::fromStdString(Row.Cause);
  // Both is written directly. SideName(Both) gives the same "both".
  const QString In = Row.Side == TCompareSide::Both ? QStringLiteral(" in both")
                                                    : QStringLiteral(" in ") + SideName(Row.Side);
  switch (Row.Status) {
    case TCompareStatus::Same:
      return QStringLiteral("same");
    case TCompareStatus::Different:
      return QStringLiteral("DIFFERENT");
    case TCompareStatus::SizeDiffers:
      return QStringLiteral("DIFFERENT, size differs");
    case TCompareStatus::OnlyInA:
      return QStringLiteral("only in ") + NameA +
             (Row.KindA == TEntryKind::File ? QString() : QStringLiteral(" (") + KindWords(Row.KindA) + ')');
    case TCompareStatus::OnlyInB:
      return QStringLiteral("only in ") + NameB +
             (Row.KindB == TEntryKind::File ? QString() : QStringLiteral(" (") + KindWords(Row.KindB) + ')');
    case TCompareStatus::KindDiffers:
      // Names both kinds with their folders, for example "DIFFERENT: a folder in A, a file in B".
      return QStringLiteral("DIFFERENT: ") + KindWords(Row.KindA) + QStringLiteral(" in ") + NameA +
             QStringLiteral(", ") + KindWords(Row.KindB) + QStringLiteral(" in ") + NameB;
    case TCompareStatus::Unreadable:
      return QStringLiteral("unreadable") + In + Cause;
    case TCompareStatus::Changed:
      return QStringLiteral("changed while read") + In;
    case TCompareStatus::NotRegular:
      return QStringLiteral("not a regular file") + In;
  }
  return QString();
}

// The symbol marks the group: a check mark for same, a cross for differences, half-filled squares
// for which side alone has the entry, and a warning sign for read problems.
QString TCompareModel::StatusText(const TCompareRow& Row) const {
  switch (Row.Status) {
    case TCompareStatus::Same:
      return QStringLiteral("✔ ") + StatusWords(Row);
    case TCompareStatus::Different:
    case TCompareStatus::SizeDiffers:
    case TCompareStatus::KindDiffers:
      return QStringLiteral("✘ ") + StatusWords(Row);
    case TCompareStatus::OnlyInA:
      return QStringLiteral("◧ ") + StatusWords(Row);
    case TCompareStatus::OnlyInB:
      return QStringLiteral("◨ ") + StatusWords(Row);
    case TCompareStatus::Unreadable:
    case TCompareStatus::Changed:
    case TCompareStatus::NotRegular:
      return QStringLiteral("⚠ ") + StatusWords(Row);
  }
  return QString();
}

int TCompareModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(Rows.size());
}

int TCompareModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : ColumnCount; }

QVariant TCompareModel::data(const QModelIndex& Index, int Role) const {
  if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const TCompareRow& Row = Rows[static_cast<size_t>(Index.row())];
  switch (Role) {
    case Qt::DisplayRole:
      // Any column other than the name shows the status text.
      return Index.column() == ColumnName ? QString::fromStdString(NameForDisplay(Row.Name))
                                          : StatusText(Row);
    case Qt::AccessibleTextRole:
      return QString::fromStdString(NameForDisplay(Row.Name)) + QStringLiteral(": ") + StatusWords(Row);
    case Qt::ToolTipRole:
      return Index.column() == ColumnStatus ? StatusWords(Row)
                                            : QString::fromStdString(NameForDisplay(Row.Name));
    case Qt::ForegroundRole:
      // Colour only repeats what the symbol and words say.
      if (Index.column() != ColumnStatus) return {};
      // Every status but Same gets the problem colour, including entries present on one side only.
      return Row.Status == TCompareStatus::Same ? QBrush(QColor(0x1b, 0x7a, 0x2e))
                                                : QBrush(QColor(0xb0, 0x1c, 0x1c));
    default:
      return {};
  }
}

QVariant TCompareModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole) return {};
  if (Section == ColumnName) return QStringLiteral("Name");
  if (Section == ColumnStatus) return QStringLiteral("Status");
  return {};
}

TCompareProblemsFilter::TCompareProblemsFilter(QObject* Parent) : QSortFilterProxyModel(Parent) {}

bool TCompareProblemsFilter::filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const {
  const auto* Rows = qobject_cast<const TCompareModel*>(sourceModel());
  if (Rows == nullptr || SourceParent.isValid()) return false;
  // Everything except Same counts as a problem, so the "only in" rows are kept too.
  return Rows->Row(SourceRow).Status != TCompareStatus::Same;
}
