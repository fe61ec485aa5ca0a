// The check window's table model and its problems filter.
#include "CheckModel.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

#include "ChecksumOutput.h"
#include "DigestTypes.h"

namespace {

// Searches KnownDigestTypes for the entry whose Type matches. A type with no entry gives an empty
// string, so the Type cell stays blank.
QString TypeName(TCodeType Type) {
  for (const TDigestType& Known : KnownDigestTypes())
    if (Known.Type == Type) return QString::fromStdString(Known.Name);
  return QString();
}

// The colour of a problem's status: it only repeats what the symbol and
// words say.
QBrush ProblemBrush() { return QBrush(QColor(0xb0, 0x1c, 0x1c)); }

}  // namespace

TCheckModel::TCheckModel(QObject* Parent) : QAbstractTableModel(Parent) {}

// Gives the status in words alone. It serves tooltips and accessible text, and StatusText reuses
// it for Checking, Unreadable and Changed. A Waiting row reads "waiting" until EndWaiting sets
// WaitingEnded, and "not checked" after that. An unreadable row appends its Cause only when one is
// recorded.
QString TCheckModel::StatusWords(const TCheckRow& Row) const {
  switch (Row.Status) {
    case TCheckStatus::Waiting:
      return WaitingEnded ? QStringLiteral("not checked") : QStringLiteral("waiting");
    case TCheckStatus::Checking:
      // Percent is set from the batch's Reading entries in Apply. For example, 42 gives "checking
      // 42 %".
      return QStringLiteral("checking %1 %").arg(Row.Percent);
    case TCheckStatus::Ok:
      return QStringLiteral("OK");
    case TCheckStatus::Failed:
      return QStringLiteral("FAILED");
    case TCheckStatus::Missing:
      return QStringLiteral("missing");
    case TCheckStatus::Unreadable:
      return Row.Cause.empty() ? QStringLiteral("unreadable")
                               : QStringLiteral("unreadable: ") + QString::fromStdString(Row.Cause);
    case TCheckStatus::Changed:
      return QStringLiteral("changed while read");
  }
  // Reached only for a Status value outside the listed enumerators.
  return QString();
}

// Puts a symbol in front of the words so the state never rests on colour alone. A checking row has
// no symbol and shows its words with the percentage. Unreadable and Changed reuse StatusWords, so
// the cause also appears in the column.
QString TCheckModel::StatusText(const TCheckRow& Row) const {
  switch (Row.Status) {
    case TCheckStatus::Waiting:
      return WaitingEnded ? QStringLiteral("– not checked") : QStringLiteral("… waiting");
    case TCheckStatus::Checking:
      return StatusWords(Row);
    case TCheckStatus::Ok:
      return QStringLiteral("✔ OK");
    case TCheckStatus::Failed:
      return QStringLiteral("✘ FAILED");
    case TCheckStatus::Missing:
      return QStringLiteral("? missing");
    case TCheckStatus::Unreadable:
    case TCheckStatus::Changed:
      return QStringLiteral("⚠ ") + StatusWords(Row);
  }
  return QString();
}

// The order matters. New rows are inserted first, so the updates and readings in the same batch
// can refer to rows it has just added. Then the final statuses are applied. Then rows left
// checking by the last batch are put back to waiting. Last, the rows being read now are marked.
// Indices at or past the row count are skipped in both loops.
void TCheckModel::Apply(TCheckBatch& Batch) {
  if (!Batch.NewRows.empty()) {
    const int First = static_cast<int>(Rows.size());
    // Rows are only ever appended. For example, with 10 rows and 3 new ones the insertion spans
    // rows 10 to 12.
    beginInsertRows(QModelIndex(), First, First + static_cast<int>(Batch.NewRows.size()) - 1);
    Rows.insert(Rows.end(), std::make_move_iterator(Batch.NewRows.begin()),
                std::make_move_iterator(Batch.NewRows.end()));
    // Leaves Batch.NewRows empty, so a batch that is filled again does not append moved-from rows
    // a second time.
    Batch.NewRows.clear();
    endInsertRows();
  }
  // The updates of a batch are mostly neighbours: one signal for the span
  // they cover.
  size_t Low = Rows.size();
  // Starting with Low at the row count and High at 0 means no valid update leaves no range to
  // signal. With updates to rows 5, 9 and 7, Low becomes 5 and High 9. One signal then covers rows
  // 5 to 9 of the status column, including the unchanged rows 6 and 8.
  size_t High = 0;
  for (const TCheckUpdate& Update : Batch.Updates) {
    if (Update.Row >= Rows.size()) continue;
    TCheckRow& Row = Rows[Update.Row];
    Row.Status = Update.Status;
    Row.Cause = Update.Cause;
    // A final status ends the read progress. The Reading loop below sets Percent again only if the
    // row is still reported as read and its new status is Waiting or Checking.
    Row.Percent = 0;
    // The type changes only when the update carries one. The Type cell needs its own signal,
    // because the span signal below covers the status column only.
    if (Update.Type != CodeTypeNone) {
      Row.Type = Update.Type;
      RowChanged(Update.Row, ColumnType, ColumnType);
    }
    Low = std::min(Low, Update.Row);
    High = std::max(High, Update.Row);
  }
  // The second test covers an empty table, where Low and High both stay 0.
  if (Low <= High && Low < Rows.size())
    emit dataChanged(index(static_cast<int>(Low), ColumnStatus), index(static_cast<int>(High), ColumnStatus));
  // A row left checking by a stop is waiting again.
  for (const size_t Index : CheckingRows) {
    const bool StillRead =
        std::any_of(Batch.Reading.begin(), Batch.Reading.end(),
                    [Index](const TCheckBatch::TReading& Now) { return Now.Row == Index; });
    if (!StillRead && Rows[Index].Status == TCheckStatus::Checking) {
      Rows[Index].Status = TCheckStatus::Waiting;
      RowChanged(Index, ColumnStatus, ColumnStatus);
    }
  }
  CheckingRows.clear();
  for (const TCheckBatch::TReading& Now : Batch.Reading) {
    if (Now.Row >= Rows.size()) continue;
    TCheckRow& Row = Rows[Now.Row];
    // Rows that already have a final status keep it even if they appear in Reading, so stale
    // progress cannot overwrite a result.
    if (Row.Status != TCheckStatus::Waiting && Row.Status != TCheckStatus::Checking) continue;
    Row.Status = TCheckStatus::Checking;
    Row.Percent = Now.Percent;
    CheckingRows.push_back(Now.Row);
    RowChanged(Now.Row, ColumnStatus, ColumnStatus);
  }
}

// WaitingEnded and the list names are reset along with the rows. The next job then starts with
// "waiting" and its own names, and a model reset makes every view drop its rows at once.
void TCheckModel::Clear() {
  beginResetModel();
  Rows.clear();
  CheckingRows.clear();
  WaitingEnded = false;
  ListNames.clear();
  endResetModel();
}

// Any row may still be Waiting, so the whole status column is signalled. Rows with other statuses
// just render the same text again.
void TCheckModel::EndWaiting() {
  WaitingEnded = true;
  if (!Rows.empty()) emit dataChanged(index(0, ColumnStatus), index(rowCount() - 1, ColumnStatus));
}

void TCheckModel::RowChanged(size_t Index, int FirstColumn, int LastColumn) {
  emit dataChanged(index(static_cast<int>(Index), FirstColumn), index(static_cast<int>(Index), LastColumn));
}

// The table is flat: a valid parent has no children.
int TCheckModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(Rows.size());
}

int TCheckModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : ColumnCount; }

QVariant TCheckModel::data(const QModelIndex& Index, int Role) const {
  // Rejects invalid indexes and child indexes before Rows is indexed.
  if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const TCheckRow& Row = Rows[static_cast<size_t>(Index.row())];
  // The list name appears only when there are two or more names and the row's List index is in
  // range. For example, with names {"a","b"} and List 1 it gives "b", but with a single name it
  // gives an empty string.
  const QString List = ListNames.size() > 1 && Row.List < ListNames.size() ? ListNames[Row.List] : QString();
  switch (Role) {
    case Qt::DisplayRole:
      switch (Index.column()) {
        case ColumnName:
          return QString::fromStdString(NameForDisplay(Row.Name));
        case ColumnList:
          return List;
        case ColumnType:
          return TypeName(Row.Type);
        case ColumnStatus:
          return StatusText(Row);
        default:
          return {};
      }
    // The accessible text reads "<name> in <list>: FAILED". The " in <list>" part is left out when
    // the list name is empty.
    case Qt::AccessibleTextRole:
      return QString::fromStdString(NameForDisplay(Row.Name)) +
             (List.isEmpty() ? QString() : QStringLiteral(" in ") + List) + QStringLiteral(": ") +
             StatusWords(Row);
    case Qt::ToolTipRole:
      return Index.column() == ColumnStatus ? StatusWords(Row)
                                            : QString::fromStdString(NameForDisplay(Row.Name));
    // Only the status column is coloured: green for OK, the problem colour where IsProblem holds,
    // and none otherwise.
    case Qt::ForegroundRole:
      // Colour only repeats what the symbol and words say.
      if (Index.column() != ColumnStatus) return {};
      if (Row.Status == TCheckStatus::Ok) return QBrush(QColor(0x1b, 0x7a, 0x2e));
      if (IsProblem(Row.Status)) return ProblemBrush();
      return {};
    default:
      return {};
  }
}

QVariant TCheckModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  // Only horizontal display headers have text, one per TColumn value.
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole) return {};
  switch (Section) {
    case ColumnName:
      return QStringLiteral("File");
    case ColumnList:
      return QStringLiteral("List");
    case ColumnType:
      return QStringLiteral("Type");
    case ColumnStatus:
      return QStringLiteral("Status");
    default:
      return {};
  }
}

TImproperLinesModel::TImproperLinesModel(QObject* Parent) : QAbstractTableModel(Parent) {}

// Builds the full row set in Now: one row per kept line number, plus a "more" row when Improper
// exceeds the numbers kept. For example, Improper 25 with 5 numbers kept gives 5 rows and one with
// More 20.
void TImproperLinesModel::SetLists(const std::vector<TListResult>& Lists, const std::vector<QString>& Names) {
  std::vector<TLine> Now;
  for (size_t Index = 0; Index < Lists.size(); ++Index) {
    const TListResult& List = Lists[Index];
    const auto ListIndex = static_cast<uint32_t>(Index);
    for (const size_t Number : List.ImproperLines) Now.push_back({ListIndex, Number, 0});
    if (List.Improper > List.ImproperLines.size())
      Now.push_back({ListIndex, 0, List.Improper - List.ImproperLines.size()});
  }
  ListNames = Names;
  // The rows so far are the start of the new ones, but for the count of a
  // list's lines past those kept (and a new check, which starts over).
  const bool Grows = Now.size() >= Lines.size() &&
                     std::equal(Lines.begin(), Lines.end(), Now.begin(), [](const TLine& A, const TLine& B) {
                       return A.List == B.List && A.Number == B.Number;
                     });
  // Growth compares only List and Number, not More. When the old rows are not a prefix of the new
  // ones, as in a new check, the whole model is reset.
  if (!Grows) {
    beginResetModel();
    Lines = std::move(Now);
    endResetModel();
    return;
  }
  // Under growth only More can differ, so Changed finds the first row whose count changed.
  // Everything from there to the old end is signalled together. For example, old [a:3, a:+4] and
  // new [a:3, a:+6, b:1] signal row 1, then insert row 2.
  size_t Changed = Lines.size();
  for (size_t Index = 0; Index < Lines.size(); ++Index)
    if (!(Lines[Index] == Now[Index])) {
      Lines[Index] = Now[Index];
      Changed = std::min(Changed, Index);
    }
  if (Changed < Lines.size())
    emit dataChanged(index(static_cast<int>(Changed), 0),
                     index(static_cast<int>(Lines.size()) - 1, TCheckModel::ColumnCount - 1));
  // Only the tail is inserted. The old rows already equal the start of Now after the loop above.
  if (Now.size() > Lines.size()) {
    beginInsertRows(QModelIndex(), static_cast<int>(Lines.size()), static_cast<int>(Now.size()) - 1);
    Lines = std::move(Now);
    endInsertRows();
  }
}

// With Lines empty, the next SetLists counts as growth and becomes a pure insertion.
void TImproperLinesModel::Clear() {
  beginResetModel();
  Lines.clear();
  endResetModel();
}

int TImproperLinesModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(Lines.size());
}

int TImproperLinesModel::columnCount(const QModelIndex& Parent) const {
  // Uses TCheckModel's columns so both views line up, though only the name, list and status
  // columns have text.
  return Parent.isValid() ? 0 : TCheckModel::ColumnCount;
}

QString TImproperLinesModel::NameOf(const TLine& Line) const {
  const QString List = Line.List < ListNames.size() ? ListNames[Line.List] : QString();
  if (Line.Number != 0) return QStringLiteral("%1, line %2").arg(List).arg(Line.Number);
  return QStringLiteral("%1, %2 more %3").arg(List).arg(Line.More).arg(Line.More == 1 ? "line" : "lines");
}

QVariant TImproperLinesModel::data(const QModelIndex& Index, int Role) const {
  if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const TLine& Line = Lines[static_cast<size_t>(Index.row())];
  static const QString Words = QStringLiteral("improperly formatted");
  switch (Role) {
    case Qt::DisplayRole:
      switch (Index.column()) {
        case TCheckModel::ColumnName:
          return NameOf(Line);
        case TCheckModel::ColumnList:
          // Same rule as the TCheckModel list column: shown only for two or more lists.
          return ListNames.size() > 1 && Line.List < ListNames.size() ? ListNames[Line.List] : QString();
        case TCheckModel::ColumnStatus:
          return QStringLiteral("⚠ ") + Words;
        default:
          return QString();
      }
    case Qt::AccessibleTextRole:
      return NameOf(Line) + QStringLiteral(": ") + Words;
    case Qt::ToolTipRole:
      return Index.column() == TCheckModel::ColumnStatus ? Words : NameOf(Line);
    case Qt::ForegroundRole:
      if (Index.column() != TCheckModel::ColumnStatus) return {};
      // Every row here is a problem, so the status column always gets the problem colour.
      return ProblemBrush();
    default:
      return {};
  }
}

TCheckProblemsFilter::TCheckProblemsFilter(QObject* Parent) : QSortFilterProxyModel(Parent) {
  // Dynamic filtering makes the proxy test rows again when the source signals changes. A row then
  // appears once its status becomes a problem.
  setDynamicSortFilter(true);
}

bool TCheckProblemsFilter::filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const {
  const auto* Model = qobject_cast<const TCheckModel*>(sourceModel());
  // Rejects sources that are not a TCheckModel and rejects child rows. The range check comes first
  // because Row does not check its index.
  if (Model == nullptr || SourceParent.isValid() || SourceRow < 0 || SourceRow >= Model->rowCount())
    return false;
  return IsProblem(Model->Row(SourceRow).Status);
}
