// The check window comparing two folders: its start, rows, figures, report
// and the folders it opens; two folders dropped on an idle window, or
// chosen with "Compare two folders…", start it.
#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "CheckForm.h"
#include "CheckModel.h"
#include "ChecksumList.h"
#include "ChecksumOutput.h"
#include "CompareModel.h"
#include "Formatting.h"
#include "ModalBoxes.h"
#include "OpenUrl.h"

namespace {

// Reads Path's bytes as UTF-8 for the label, title or URL it goes into; bytes that are not UTF-8
// do not survive, which is why names meant for the user go through NameForDisplay first.
QString FromPath(const std::string& Path) { return QString::fromStdString(Path); }

// Turns a path from a file dialog or a drop into the bytes the file system expects, through
// QFile::encodeName, so that a chosen folder is opened under its own name.
std::string ToPath(const QString& Path) { return QFile::encodeName(Path).toStdString(); }

// The two local folders a drop carries, or nothing when it carries anything
// else.
std::optional<std::pair<std::string, std::string>> TwoFolders(const QMimeData* Data) {
  if (Data == nullptr || !Data->hasUrls()) return std::nullopt;
  const QList<QUrl> Urls = Data->urls();
  // Only exactly two URLs are taken. One item, a third item, a remote URL or a plain file rejects
  // the whole drop, so dragEnterEvent refuses it and no compare starts.
  if (Urls.size() != 2) return std::nullopt;
  std::string Paths[2];
  for (int Index = 0; Index < 2; ++Index) {
    if (!Urls[Index].isLocalFile()) return std::nullopt;
    if (!QFileInfo(Urls[Index].toLocalFile()).isDir()) return std::nullopt;
    Paths[Index] = ToPath(Urls[Index].toLocalFile());
  }
  return std::pair(Paths[0], Paths[1]);
}

}  // namespace

// Does nothing while a check, a making or a compare runs. Otherwise it drops the list check and
// its rows, points the table at the compare model and starts the job. The job's callbacks are set
// before Start, so rows and figures the job reports from then on reach the window.
void TForm_Check::StartCompare(const std::string& A, const std::string& B) {
  if (Running()) return;
  // Cleared before the model changes, so the new compare starts with every row shown rather than a
  // filter left over from the mode being left.
  C.ProblemsOnly->setChecked(false);
  Check.reset();
  Rows->Clear();
  Improper->Clear();
  Compare = std::make_unique<TFolderCompareJob>(A, B);
  const QString NameA = FromPath(NameForDisplay(FolderDisplayName(A)));
  const QString NameB = FromPath(NameForDisplay(FolderDisplayName(B)));
  Compared->Clear();
  Compared->SetFolderNames(NameA, NameB);
  ShowModel(Compared);
  QHeaderView* Header = C.Table->horizontalHeader();
  C.Table->setColumnHidden(TCompareModel::ColumnStatus, false);
  Header->setSectionResizeMode(TCompareModel::ColumnName, QHeaderView::Stretch);
  Header->setSectionResizeMode(TCompareModel::ColumnStatus, QHeaderView::Interactive);
  // The row named Widest, a Changed status on side A, sets the status column's first width: its
  // text plus 24 px of margin, but at most half the viewport, so the name keeps the rest. For
  // example, 150 px of text in a 600 px viewport gives min(174, 300) = 174.
  TCompareRow Widest{{}, {}, TCompareStatus::Changed, TCompareSide::A};
  Header->resizeSection(TCompareModel::ColumnStatus,
                        std::min(C.Table->fontMetrics().horizontalAdvance(Compared->StatusText(Widest)) + 24,
                                 C.Table->viewport()->width() / 2));
  setWindowTitle(QStringLiteral("Compare %1 and %2 - Vorbin").arg(NameA, NameB));
  C.MakePanel->hide();
  C.CheckNewList->hide();
  C.CheckElsewhere->hide();
  for (QWidget* Control :
       std::initializer_list<QWidget*>{C.ProblemsOnly, C.Copy, C.Save, C.MakeList, C.CompareFolders})
    Control->show();
  C.Table->setAccessibleName(QStringLiteral("Compared files"));
  // Either side's folder may be opened.
  auto* Sides = new QMenu(C.OpenFolder);  // owned by the button
  // One action per side, A first; the aboutToShow handler below relies on this order, taking
  // action 0 as A and action 1 as B.
  for (const bool SideA : {true, false}) {
    QAction* Open = Sides->addAction(QStringLiteral("In %1").arg(SideA ? NameA : NameB));
    // The current row is read when the action is triggered, not when the menu is built. The action
    // opens the folder holding that side's entry, and does nothing when that side has no such
    // name.
    connect(Open, &QAction::triggered, this, [this, SideA] {
      const std::string Path = CompareSidePath(C.Table->currentIndex(), SideA);
      if (!Path.empty()) OpenUrl(QUrl::fromLocalFile(FromPath(ListFolderOf(Path))));
    });
  }
  // Before the menu opens, a side is disabled when the current row has nothing there; for example,
  // a name found only in B disables "In A".
  connect(Sides, &QMenu::aboutToShow, this, [this, Sides] {
    const QList<QAction*> Actions = Sides->actions();
    for (int Side = 0; Side < 2; ++Side)
      Actions[Side]->setEnabled(!CompareSidePath(C.Table->currentIndex(), Side == 0).empty());
  });
  // The button's earlier menu is deleted before the new one is set, so repeated compares do not
  // pile up menus, each with its own connections, under the button.
  delete C.OpenFolder->menu();
  C.OpenFolder->setMenu(Sides);
  Compare->OnRows = [this](std::vector<TCompareRow>& New) { TakeCompareRows(New); };
  Compare->OnFigures = [this] { ShowCompareFigures(); };
  Compare->OnFinished = [this] { CompareEnded(); };
  // Copy and Save stay off until rows arrive; ShowCompareFigures turns them on once the totals
  // count any rows.
  C.Copy->setEnabled(false);
  C.Save->setEnabled(false);
  Compare->Start();
  // The figures read the job's totals, so they are shown only while a job is still held after
  // Start.
  if (Compare) ShowCompareFigures();
  C.Table->setFocus();
}

// Does nothing unless a compare job is held. It drops the job and its rows, takes the two-sided
// menu off Open containing folder, and gives the table back to the check rows with their own
// columns.
void TForm_Check::LeaveCompare() {
  if (!Compare) return;
  C.ProblemsOnly->setChecked(false);
  Compare.reset();
  Compared->Clear();
  delete C.OpenFolder->menu();
  C.OpenFolder->setMenu(nullptr);
  ShowModel(Rows);
  ShapeCheckColumns();
}

// The second dialog's title names the first folder, so Chosen[0] is always filled before it is
// used. Cancelling either dialog, or accepting with nothing chosen, returns no pair.
std::optional<TForm_Check::TFolderPair> AskForTwoFolders(QWidget* Parent) {
  std::string Chosen[2];
  for (int Side = 0; Side < 2; ++Side) {
    QFileDialog Dialog(
        Parent,
        Side == 0
            ? QStringLiteral("First folder to compare")
            : QStringLiteral("Compare %1 with").arg(FromPath(NameForDisplay(FolderDisplayName(Chosen[0])))));
    Dialog.setFileMode(QFileDialog::Directory);
    Dialog.setOption(QFileDialog::ShowDirsOnly);
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const std::optional<QStringList> Answer = RunFileDialog(Dialog, QString());
    if (!Answer || Answer->isEmpty()) return std::nullopt;
    Chosen[Side] = ToPath(Answer->front());
  }
  return TForm_Check::TFolderPair{Chosen[0], Chosen[1]};
}

void TForm_Check::ChooseFoldersToCompare() {
  if (Running()) return;
  // Running is tested before the dialogs open, and StartCompare tests it again after they close.
  if (const std::optional<TFolderPair> Folders = AskForTwoFolders(this)) StartCompare(Folders->A, Folders->B);
}

// Rows arrive from the job in batches. First is decided before Append: on the first batch that
// brings rows, the first row becomes current, unless the user has already picked one, so the
// keyboard and Open containing folder have a row to act on.
void TForm_Check::TakeCompareRows(std::vector<TCompareRow>& New) {
  const bool First = Compared->rowCount() == 0 && !New.empty();
  // A status with a cause is read whole: the column widens for it, up to
  // half of the table. Only the new rows that carry one are measured.
  int Wanted = 0;
  // Only a status with a cause, or a kind difference, can outgrow the first width. The widest of
  // these in the batch, plus 24 px, widens the column and never narrows it, capped at half the
  // viewport: 420 px wanted in a 700 px viewport gives 350.
  for (const TCompareRow& Row : New)
    if (!Row.Cause.empty() || Row.Status == TCompareStatus::KindDiffers)
      Wanted = std::max(Wanted, C.Table->fontMetrics().horizontalAdvance(Compared->StatusText(Row)) + 24);
  Compared->Append(New);
  QHeaderView* Header = C.Table->horizontalHeader();
  if (Wanted > Header->sectionSize(TCompareModel::ColumnStatus))
    Header->resizeSection(TCompareModel::ColumnStatus, std::min(Wanted, C.Table->viewport()->width() / 2));
  if (First && !C.Table->currentIndex().isValid()) C.Table->setCurrentIndex(C.Table->model()->index(0, 0));
}

// An error replaces the whole summary with its cause. Otherwise each non-zero count is named in a
// fixed order, with Different, SizeDiffers and KindDiffers added together as "different". For
// example, a running job with 5 same and 2 different reads "Comparing: 5 same, 2 different: …".
QString TForm_Check::CompareSummary() const {
  const TCompareTotals& Totals = Compare->Totals();
  if (!Totals.Error.empty()) return QStringLiteral("Cannot compare: ") + FromPath(Totals.Error);
  const auto Count = [&Totals](std::initializer_list<TCompareStatus> Statuses) {
    size_t Sum = 0;
    for (const TCompareStatus Status : Statuses) Sum += Totals.Counts[static_cast<size_t>(Status)];
    return Sum;
  };
  // Rows with an only-in status and a file on their one side, so that the words for OnlyInA and
  // OnlyInB come from the model and read as its rows do.
  const TCompareRow OnlyA{{}, {}, TCompareStatus::OnlyInA, TCompareSide::None, TEntryKind::File};
  const TCompareRow OnlyB{
      {}, {}, TCompareStatus::OnlyInB, TCompareSide::None, TEntryKind::None, TEntryKind::File};
  const std::pair<size_t, QString> Parts[] = {
      {Count({TCompareStatus::Same}), QStringLiteral("same")},
      {Count({TCompareStatus::Different, TCompareStatus::SizeDiffers, TCompareStatus::KindDiffers}),
       QStringLiteral("different")},
      {Count({TCompareStatus::OnlyInA}), Compared->StatusWords(OnlyA)},
      {Count({TCompareStatus::OnlyInB}), Compared->StatusWords(OnlyB)},
      {Count({TCompareStatus::Unreadable}), QStringLiteral("unreadable")},
      {Count({TCompareStatus::Changed}), QStringLiteral("changed while read")},
      {Count({TCompareStatus::NotRegular}), QStringLiteral("not a regular file")},
  };
  QString Text;
  for (const auto& [Number, Words] : Parts) {
    if (Number == 0) continue;
    if (!Text.isEmpty()) Text += QStringLiteral(", ");
    Text += QString::number(Number) + QLatin1Char(' ') + Words;
  }
  // With no count yet, for example just after the job starts, the text still reads "0 compared".
  if (Text.isEmpty()) Text = QStringLiteral("0 compared");
  if (Totals.Running)
    Text = QStringLiteral("Comparing: ") + Text;
  else if (Totals.Stopped)
    Text = QStringLiteral("Stopped before every file was compared: ") + Text;
  // Elapsed counts milliseconds and is shown with one decimal: 2340 gives 2.3 s.
  const double Seconds = static_cast<double>(Totals.Elapsed.count()) / 1000.0;
  // The bytes of one side: both are read, but the user thinks of the size of
  // the folder.
  return Text + QStringLiteral(": ") + FromPath(FormatShortSize(Totals.Processed / 2)) +
         QStringLiteral(" in ") + QString::number(Seconds, 'f', 1) + QStringLiteral(" s");
}

// Runs on each OnFigures and at the end. While running, the bar is Processed over Total scaled to
// the bar's maximum (1000 from the layout): 3 of 12 bytes gives 250, and a Total of 0 gives 0.
// Once not running, the bar is full, whether the compare finished or was stopped.
void TForm_Check::ShowCompareFigures() {
  const TCompareTotals& Totals = Compare->Totals();
  C.Summary->setText(CompareSummary());
  C.Summary->setAccessibleName(C.Summary->text());
  int Value = C.Progress->maximum();
  if (Totals.Running)
    Value = Totals.Total == 0 ? 0
                              : static_cast<int>(static_cast<double>(Totals.Processed) /
                                                 static_cast<double>(Totals.Total) * C.Progress->maximum());
  C.Progress->setValue(Value);
  // Stop works only while running; Make a list and Compare two folders work only when idle, as
  // both replace this compare.
  C.Stop->setEnabled(Totals.Running);
  C.MakeList->setEnabled(!Totals.Running);
  C.CompareFolders->setEnabled(!Totals.Running);
  // Copy and Save follow the row count, so a stopped compare that has rows can still be reported.
  C.Copy->setEnabled(Totals.Rows != 0);
  C.Save->setEnabled(Totals.Rows != 0);
}

void TForm_Check::CompareEnded() { ShowCompareFigures(); }

std::string TForm_Check::CompareReport(TReportNames Names) const {
  // In name order, whatever order the rows were decided in, so that two
  // reports of the same folders can be compared line by line.
  std::vector<const TCompareRow*> NotSame;
  // Same rows are left out, so the report lists only differences. An empty report means every name
  // compared matched, unless the closing Stopped line is added.
  for (const TCompareRow& Row : Compared->AllRows())
    if (Row.Status != TCompareStatus::Same) NotSame.push_back(&Row);
  std::sort(NotSame.begin(), NotSame.end(),
            [](const TCompareRow* L, const TCompareRow* R) { return L->Name < R->Name; });
  std::string Report;
  // TReportNames::Shown gives names as the window shows them; any other choice escapes them as a
  // result line does.
  for (const TCompareRow* Row : NotSame)
    Report += (Names == TReportNames::Shown ? NameForDisplay(Row->Name) : EscapedNameForResult(Row->Name)) +
              ": " + Compared->StatusWords(*Row).toStdString() + '\n';
  if (Compare->Totals().Stopped) Report += "Stopped before every file was compared\n";
  return Report;
}

// Index may come from the problems filter or from the compare model; a filter index is mapped back
// to its compared row. An index from any other model, such as the check rows, yields no path. A
// side whose kind is None has nothing of that name; otherwise the path is that side's root joined
// with the row's relative name.
std::string TForm_Check::CompareSidePath(const QModelIndex& At, bool SideA) const {
  QModelIndex Index = At;
  if (!Index.isValid()) return std::string();
  if (Index.model() == CompareProblems) Index = CompareProblems->mapToSource(Index);
  if (!Index.isValid() || Index.model() != Compared) return std::string();
  const TCompareRow& Row = Compared->Row(Index.row());
  if ((SideA ? Row.KindA : Row.KindB) == TEntryKind::None) return std::string();
  return PathInFolder(SideA ? Compare->RootA() : Compare->RootB(), Row.Name);
}

std::string TForm_Check::CompareCurrentPath(const QModelIndex& Index) const {
  const std::string InA = CompareSidePath(Index, true);
  // Side A is preferred; a name found only in B gives its path in B.
  return InA.empty() ? CompareSidePath(Index, false) : InA;
}

void TForm_Check::dragEnterEvent(QDragEnterEvent* Event) {
  // Only a drop of two local folders is accepted, and only while idle, so the cursor refuses
  // anything else.
  if (!Running() && TwoFolders(Event->mimeData())) Event->acceptProposedAction();
}

void TForm_Check::dropEvent(QDropEvent* Event) {
  // Tested again on drop, as a job may have started since the drag entered.
  if (Running()) return;
  const auto Folders = TwoFolders(Event->mimeData());
  if (!Folders) return;
  Event->acceptProposedAction();
  StartCompare(Folders->first, Folders->second);
}
