// The check window's behaviour.
#include "CheckForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QConcatenateTablesProxyModel>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <system_error>

#include "CheckModel.h"
#include "ChecksumList.h"
#include "ChecksumOutput.h"
#include "CompareModel.h"
#include "DigestTypes.h"
#include "DigestVerdict.h"
#include "FileHelpers.h"
#include "Formatting.h"
#include "ListCheck.h"
#include "ModalBoxes.h"
#include "OpenUrl.h"
#include "catalogue.h"
#include "myConfig.h"

namespace {

// Joins a count to the word for it, taking the singular only for exactly one: Counted(1, "file",
// "files") gives "1 file", while 0 and 2 give "0 files" and "2 files".
QString Counted(size_t Count, const char* One, const char* Many) {
  return QString::number(Count) + QLatin1Char(' ') + QLatin1String(Count == 1 ? One : Many);
}

// Builds the window title from the name NameOfPath gives each list, in the lists' order, with the
// names folder added as " in <folder>" only when one is given; lists named x and y with no folder
// give "Check x, y - Vorbin".
QString TitleFor(const std::vector<std::string>& Lists, const std::string& NamesFolder) {
  QString Names;
  for (const std::string& List : Lists) {
    // The separator goes only between names, so the first name has no leading comma.
    if (!Names.isEmpty()) Names += QStringLiteral(", ");
    Names += QString::fromStdString(NameOfPath(List));
  }
  if (!NamesFolder.empty())
    Names += QStringLiteral(" in ") + QString::fromStdString(NameForDisplay(FolderDisplayName(NamesFolder)));
  return QStringLiteral("Check ") + Names + QStringLiteral(" - Vorbin");
}

}  // namespace

namespace {

// A top-level QWidget is "filler" to screen readers; the check window is a
// window of its own, and says so.
QAccessibleInterface* CheckWindowAccessible(const QString& ClassName, QObject* Object) {
  // Qt asks each installed factory about every accessible class; the class name and isWidgetType
  // are checked before the static_cast, and nullptr leaves every other class to Qt's own
  // factories.
  if (ClassName == QLatin1String("TForm_Check") && Object != nullptr && Object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::Window);  // owned by Qt's cache
  return nullptr;
}

}  // namespace

TForm_Check::TForm_Check(QWidget* Parent) : QWidget(Parent, Qt::Window) {
  // A function-local static is initialised once per process, so the factory is installed by the
  // first window only, however many check windows are built.
  static const bool AccessibleInstalled = [] {
    QAccessible::installFactory(CheckWindowAccessible);
    return true;
  }();
  (void)AccessibleInstalled;
  setObjectName(QStringLiteral("Form_Check"));
  resize(kCheckFormWidth, kCheckFormHeight);
  // C holds the controls that every later step uses, so it must be filled before any model or
  // connection is set up.
  C = PlaceCheckFormControls(*this);
  Rows = new TCheckModel(this);
  Problems = new TCheckProblemsFilter(this);
  Improper = new TImproperLinesModel(this);
  ProblemView = new QConcatenateTablesProxyModel(this);
  Compared = new TCompareModel(this);
  CompareProblems = new TCompareProblemsFilter(this);
  // The table starts on the full rows; WatchCurrentRow needs the selection model that setModel
  // creates.
  C.Table->setModel(Rows);
  ShapeCheckColumns();
  WatchCurrentRow();

  // Stop asks each job that exists to stop; Check and Compare may be absent, while Maker is
  // created below and kept until the destructor.
  connect(C.Stop, &QPushButton::clicked, this, [this] {
    if (Check) Check->Stop();
    if (Compare) Compare->Stop();
    Maker->Stop();
  });
  connect(C.ProblemsOnly, &QCheckBox::toggled, this, [this](bool On) { ShowProblemsOnly(On); });
  connect(C.Copy, &QPushButton::clicked, this, [this] { CopyReport(); });
  connect(C.Save, &QPushButton::clicked, this, [this] { SaveReport(); });
  connect(C.OpenFolder, &QPushButton::clicked, this, [this] { OpenContainingFolder(); });
  // A window shortcut, so Escape acts wherever the focus is inside this window and not in others.
  auto* Escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  Escape->setContext(Qt::WindowShortcut);
  connect(Escape, &QShortcut::activated, this, [this] { EscapePressed(); });

  // Made here and never cleared before the destructor, so Running, EscapePressed and closeEvent
  // use it without a test.
  Maker = std::make_unique<TListMaker>();
  connect(Maker.get(), &TListMaker::ProgressMade, this,
          [this](const TListProgress& Progress) { MakeProgress(Progress); });
  connect(Maker.get(), &TListMaker::Finished, this, [this](const TMadeList& Result) { MakeEnded(Result); });
  // The catalogue's order, as the main window and the string hash window
  // list the types.
  for (const TCodeTypeEntry& Entry : CodeTypeEntries())
    C.MakeType->addItem(QString::fromLatin1(Entry.Name.data(), static_cast<qsizetype>(Entry.Name.size())),
                        static_cast<int>(Entry.Type));
  connect(C.MakeType, &QComboBox::currentIndexChanged, this, [this] { MakeTypeChanged(); });
  // More types: each a list of its own, from the same read of each file.
  MoreTypesMenu = new QMenu(C.MakeMoreTypes);  // owned by the button
  for (const TCodeTypeEntry& Entry : CodeTypeEntries()) {
    QAction* Type = MoreTypesMenu->addAction(
        QString::fromLatin1(Entry.Name.data(), static_cast<qsizetype>(Entry.Name.size())));
    Type->setCheckable(true);
    Type->setData(static_cast<int>(Entry.Type));
    connect(Type, &QAction::toggled, this, [this] { ShowMoreTypes(); });
  }
  C.MakeMoreTypes->setMenu(MoreTypesMenu);
  // The user's choice is recorded only while the box is enabled; toggles made while it is disabled
  // leave TaggedByChoice as it was.
  connect(C.MakeTagged, &QCheckBox::toggled, this, [this](bool On) {
    if (C.MakeTagged->isEnabled()) TaggedByChoice = On;
  });
  connect(C.MakeBrowse, &QPushButton::clicked, this, [this] { BrowseForFolder(); });
  connect(C.MakeStart, &QPushButton::clicked, this, [this] { StartMaking(); });
  connect(C.MakeFolder, &QLineEdit::returnPressed, this, [this] { StartMaking(); });
  connect(C.MakeListName, &QLineEdit::returnPressed, this, [this] { StartMaking(); });
  // The folder is read from the check's first names folder, or the compare's first root, before
  // LeaveCompare ends the compare; with neither job it is empty.
  connect(C.MakeList, &QPushButton::clicked, this, [this] {
    const std::string Folder = Check ? Check->FolderOfNames(0) : Compare ? Compare->RootA() : std::string();
    LeaveCompare();
    C.Table->setColumnHidden(TCheckModel::ColumnList, true);
    ShowMakeMode(CodeTypeFromName(Settings.CodeType), Folder);
  });
  connect(C.CheckNewList, &QPushButton::clicked, this, [this] { StartCheck(MadeLists); });
  connect(C.CheckElsewhere, &QPushButton::clicked, this, [this] { CheckInAnotherFolder(); });
  C.CheckNewList->hide();
  connect(C.CompareFolders, &QPushButton::clicked, this, [this] { ChooseFoldersToCompare(); });
  setAcceptDrops(true);
}

// The list column starts hidden, the name column takes the spare width, and the type column is
// sized to the widest type name plus 24 pixels of padding, so a widest name of 60 pixels gives 84.
void TForm_Check::ShapeCheckColumns() {
  C.Table->setColumnHidden(TCheckModel::ColumnList, true);
  QHeaderView* Header = C.Table->horizontalHeader();
  Header->setSectionResizeMode(TCheckModel::ColumnName, QHeaderView::Stretch);
  Header->setSectionResizeMode(TCheckModel::ColumnStatus, QHeaderView::Interactive);
  // As wide as the widest type name, so none is cut.
  int TypeWidth = 0;
  for (const TCodeTypeEntry& Entry : CodeTypeEntries())
    TypeWidth = std::max(TypeWidth, C.Table->fontMetrics().horizontalAdvance(QString::fromLatin1(
                                        Entry.Name.data(), static_cast<qsizetype>(Entry.Name.size()))));
  Header->resizeSection(TCheckModel::ColumnType, TypeWidth + 24);
}

// Each of these constructors builds the common window first, then enters one mode: checking lists,
// making a list, or comparing two folders.
TForm_Check::TForm_Check(std::vector<std::string> ListPaths, QWidget* Parent, const std::string& NamesFolder)
    : TForm_Check(Parent) {
  StartCheck(std::move(ListPaths), NamesFolder);
}

TForm_Check::TForm_Check(TCodeType Type, const std::string& Folder, QWidget* Parent) : TForm_Check(Parent) {
  ShowMakeMode(Type, Folder);
}

TForm_Check::TForm_Check(const std::string& A, const std::string& B, QWidget* Parent) : TForm_Check(Parent) {
  StartCompare(A, B);
}

TForm_Check::~TForm_Check() {
  // The jobs' threads end before the rows they report to go.
  Check.reset();
  Compare.reset();
  Maker.reset();
  // The problems view lets go of the models it shows, which may go first.
  for (QAbstractItemModel* Source : ProblemView->sourceModels()) ProblemView->removeSourceModel(Source);
}

// Ignored while any job runs. The old check is destroyed before the rows are cleared, since its
// callbacks write into Rows and the rows must not be cleared under a job still reporting into
// them.
void TForm_Check::StartCheck(std::vector<std::string> ListPaths, const std::string& NamesFolder) {
  if (Running()) return;
  LeaveCompare();
  Check.reset();
  Rows->Clear();
  Improper->Clear();
  Check = std::make_unique<TListCheck>(std::move(ListPaths), NamesFolder);
  // The title and list names come from the check's own list paths, as the argument has been moved
  // into it.
  setWindowTitle(TitleFor(Check->ListPaths(), NamesFolder));
  ListNames.clear();
  for (const std::string& Path : Check->ListPaths())
    ListNames.push_back(QString::fromStdString(NameOfPath(Path)));
  Rows->SetListNames(ListNames);
  // One list needs no column to say which list a row is from.
  C.Table->setColumnHidden(TCheckModel::ColumnList, ListNames.size() < 2);
  int ListWidth = 0;
  for (const QString& Name : ListNames)
    ListWidth = std::max(ListWidth, C.Table->fontMetrics().horizontalAdvance(Name));
  if (ListNames.size() > 1)
    C.Table->horizontalHeader()->resizeSection(TCheckModel::ColumnList, ListWidth + 24);
  C.MakePanel->hide();
  C.CheckNewList->hide();
  for (QWidget* Control : std::initializer_list<QWidget*>{C.ProblemsOnly, C.Copy, C.Save, C.MakeList,
                                                          C.CompareFolders, C.CheckElsewhere})
    Control->show();
  C.Table->setAccessibleName(QStringLiteral("Checked files"));
  // The status column starts wide enough for the longest fixed status; TakeBatch widens it later
  // for statuses that carry a cause.
  C.Table->horizontalHeader()->resizeSection(
      TCheckModel::ColumnStatus,
      C.Table->fontMetrics().horizontalAdvance(QStringLiteral("⚠ changed while read")) + 24);
  // Both callbacks are set before Start, so the job has them from its first report.
  Check->OnBatch = [this](TCheckBatch& Batch) { TakeBatch(Batch); };
  Check->OnFinished = [this] { CheckEnded(); };
  // These stay disabled until there is something to act on: ShowFigures enables Copy and Save once
  // a file is done, and CurrentRowChanged enables OpenFolder.
  C.OpenFolder->setEnabled(false);
  C.Copy->setEnabled(false);
  C.Save->setEnabled(false);
  Check->Start();
  ShowFigures();
  C.Table->setFocus();
}

bool TForm_Check::Running() const {
  return (Check && Check->Running()) || (Compare && Compare->Running()) || Maker->Busy();
}

void TForm_Check::TakeBatch(TCheckBatch& Batch) {
  // True only for the batch that brings the first rows into an empty table, so the first row is
  // made current once.
  const bool First = Rows->rowCount() == 0 && !Batch.NewRows.empty();
  Rows->Apply(Batch);
  // A status with its cause ("unreadable: Permission denied") is read
  // whole: the column widens for it, up to half of the table, the name
  // keeping the rest. Only the rows that changed are measured.
  QHeaderView* Header = C.Table->horizontalHeader();
  // The status column is capped at half the viewport: with a viewport 800 wide, a cause measuring
  // 300 plus 24 widens it to 324, one measuring 500 stops at 400. It only grows, never shrinks.
  const int Room = C.Table->viewport()->width() / 2;
  for (const TCheckUpdate& Update : Batch.Updates) {
    // Updates without a cause, or for a row index past the rows held, are skipped.
    if (Update.Cause.empty() || Update.Row >= Rows->AllRows().size()) continue;
    const int Wanted =
        C.Table->fontMetrics().horizontalAdvance(Rows->StatusText(Rows->Row(static_cast<int>(Update.Row)))) +
        24;
    if (Wanted > Header->sectionSize(TCheckModel::ColumnStatus))
      Header->resizeSection(TCheckModel::ColumnStatus, std::min(Wanted, Room));
  }
  // A row the user has already made current is kept.
  if (First && !C.Table->currentIndex().isValid()) C.Table->setCurrentIndex(C.Table->model()->index(0, 0));
  ShowFigures();
}

void TForm_Check::CheckEnded() {
  // A stopped check leaves rows still waiting; EndWaiting is applied to them only then.
  if (Check->Totals().Stopped) Rows->EndWaiting();
  ShowFigures();
  C.Stop->setEnabled(false);
  C.MakeList->setEnabled(true);
  C.CompareFolders->setEnabled(true);
  C.CheckElsewhere->setEnabled(true);
}

void TForm_Check::CheckInAnotherFolder() {
  // Re-running needs an existing check; the same lists are checked again against the chosen
  // folder.
  if (Running() || !Check) return;
  QFileDialog Dialog(
      this, QStringLiteral("Check the files of %1 in")
                .arg(QString::fromStdString(NameForDisplay(NameOfPath(Check->ListPaths().front())))));
  Dialog.setFileMode(QFileDialog::Directory);
  Dialog.setOption(QFileDialog::ShowDirsOnly);
  Dialog.setAcceptMode(QFileDialog::AcceptOpen);
  const QString Current = QString::fromStdString(Check->FolderOfNames(0));
  Dialog.setDirectory(Current);
  // A cancelled dialog, or one with no choice, leaves the current check as it is.
  const std::optional<QStringList> Chosen = RunFileDialog(Dialog, QString());
  if (!Chosen || Chosen->isEmpty()) return;
  const std::vector<std::string> Lists = Check->ListPaths();
  // encodeName turns the chosen folder into the file system's byte form for the check.
  StartCheck(Lists, QFile::encodeName(Chosen->front()).toStdString());
}

// Without a check, as after making lists, the text is MadeSummary. Otherwise the non-zero counts
// are listed in a fixed order, then bytes and time, improper lines, each list's read-as types and
// each list's error; with 3 OK and 1 FAILED, finished, it reads "3 OK, 1 FAILED: <size> in 1.5 s"
// for an Elapsed count of 1500.
QString TForm_Check::SummaryText(const std::vector<TListResult>& Lists) const {
  if (!Check) return MadeSummary;
  const TCheckTotals& Totals = Check->Totals();
  static constexpr struct {
    TCheckStatus Status;
    const char* Words;
  } Parts[] = {{TCheckStatus::Ok, "OK"},
               {TCheckStatus::Failed, "FAILED"},
               {TCheckStatus::Missing, "missing"},
               {TCheckStatus::Unreadable, "unreadable"},
               {TCheckStatus::Changed, "changed while read"}};
  QString Text;
  for (const auto& Part : Parts) {
    const size_t Count = Totals.Counts[static_cast<size_t>(Part.Status)];
    if (Count == 0) continue;
    if (!Text.isEmpty()) Text += QStringLiteral(", ");
    Text += QString::number(Count) + QLatin1Char(' ') + QLatin1String(Part.Words);
  }
  // All counts zero gives "0 checked" rather than an empty part before the size.
  if (Text.isEmpty()) Text = QStringLiteral("0 checked");
  const size_t Waiting = Totals.Counts[static_cast<size_t>(TCheckStatus::Waiting)];
  // The file shown as being checked is Done plus one, capped at Rows: with 10 rows and 10 done
  // while the job still runs it reads "Checking 10 of 10", not 11.
  if (Totals.Running)
    Text = QStringLiteral("Checking %1 of %2: ")
               .arg(Totals.Done() + 1 > Totals.Rows ? Totals.Rows : Totals.Done() + 1)
               .arg(Totals.Rows) +
           Text;
  else if (Totals.Stopped)
    Text = QStringLiteral("Stopped, ") + Counted(Waiting, "file", "files") +
           QStringLiteral(" not checked: ") + Text;
  const double Seconds = static_cast<double>(Totals.Elapsed.count()) / 1000.0;
  Text += QStringLiteral(": ") + QString::fromStdString(FormatShortSize(Totals.Bytes)) +
          QStringLiteral(" in ") + QString::number(Seconds, 'f', 1) + QStringLiteral(" s");
  if (Totals.Improper != 0)
    Text += QStringLiteral("; ") + Counted(Totals.Improper, "line", "lines") +
            QStringLiteral(" improperly formatted");
  // Each list's read-as types are named; only with more than one list is each prefixed by its
  // list's name.
  for (const TListResult& List : Lists)
    for (const std::string& Type : List.ReadAs)
      Text += (Lists.size() == 1 ? QStringLiteral("; read as ")
                                 : QStringLiteral("; ") + QString::fromStdString(NameOfPath(List.Path)) +
                                       QStringLiteral(" read as ")) +
              QString::fromStdString(ReadableTypeName(Type));
  for (const TListResult& List : Lists)
    if (!List.Error.empty())
      Text += QStringLiteral("; ") + QString::fromStdString(NameOfPath(List.Path)) + QStringLiteral(": ") +
              QString::fromStdString(List.Error);
  return Text;
}

// Called only while Check exists, from StartCheck, TakeBatch and CheckEnded, as it reads the
// check's totals without a test.
void TForm_Check::ShowFigures() {
  const TCheckTotals& Totals = Check->Totals();
  // One copy of the lists' figures a poll, for the summary and the rows of
  // their improper lines.
  const std::vector<TListResult> Lists = Check->Lists();
  C.Summary->setText(SummaryText(Lists));
  Improper->SetLists(Lists, ListNames);
  C.Summary->setAccessibleName(C.Summary->text());
  int Value = C.Progress->maximum();
  // Progress is the done files plus Reading over all rows, scaled to the bar: 4 rows, 1 done,
  // Reading 0 and a maximum of 100 give 25. With no rows the bar is full, or empty while the job
  // still runs.
  if (Totals.Rows != 0)
    Value = static_cast<int>((static_cast<double>(Totals.Done()) + Totals.Reading) /
                             static_cast<double>(Totals.Rows) * C.Progress->maximum());
  else if (Totals.Running)
    Value = 0;
  C.Progress->setValue(Value);
  C.Stop->setEnabled(Totals.Running);
  C.MakeList->setEnabled(!Totals.Running);
  C.CompareFolders->setEnabled(!Totals.Running);
  C.CheckElsewhere->setEnabled(!Totals.Running);
  // Copy and Save need at least one finished file to report.
  const bool AnyDone = Totals.Done() != 0;
  C.Copy->setEnabled(AnyDone);
  C.Save->setEnabled(AnyDone);
}

void TForm_Check::ShowProblemsOnly(bool On) {
  // The filter watches the rows and stands between them and the table only
  // while it is wanted, so a long list costs it nothing otherwise.
  if (Compare) {
    CompareProblems->setSourceModel(On ? Compared : nullptr);
    ShowModel(On ? static_cast<QAbstractItemModel*>(CompareProblems) : Compared);
    return;
  }
  // The problems filter's rows come first in the concatenated view, the improper lines after; both
  // sources are attached before the table switches to the view.
  if (On) {
    Problems->setSourceModel(Rows);
    ProblemView->addSourceModel(Problems);
    ProblemView->addSourceModel(Improper);
  }
  ShowModel(On ? static_cast<QAbstractItemModel*>(ProblemView) : Rows);
  // The sources are detached only after the table has moved back to Rows, so the table never shows
  // the view while it loses its models.
  if (!On) {
    ProblemView->removeSourceModel(Improper);
    ProblemView->removeSourceModel(Problems);
    Problems->setSourceModel(nullptr);
  }
}

void TForm_Check::ShowModel(QAbstractItemModel* Model) {
  // The table makes a selection model for each model it is given and leaves
  // the old one to its owner.
  QItemSelectionModel* const Old = C.Table->selectionModel();
  C.Table->setModel(Model);
  delete Old;
  // The new selection model has no connection yet, so the current row is watched again.
  WatchCurrentRow();
  if (C.Table->model()->rowCount() != 0) C.Table->setCurrentIndex(C.Table->model()->index(0, 0));
  // Called even when the model is empty, so the open-folder button is disabled when no row is
  // current.
  CurrentRowChanged();
}

void TForm_Check::WatchCurrentRow() {
  connect(C.Table->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { CurrentRowChanged(); });
}

// Escape stops the first running job, in the order check, compare, list making; only with none
// running does it close the window, so a second press closes it.
void TForm_Check::EscapePressed() {
  if (Check && Check->Running())
    Check->Stop();
  else if (Compare && Compare->Running())
    Compare->Stop();
  else if (Maker->Busy())
    Maker->Stop();
  else
    close();
}

// Closing is never refused; every job is asked to stop, and the window is deleted on close.
void TForm_Check::closeEvent(QCloseEvent* Event) {
  if (Check) Check->Stop();
  if (Compare) Compare->Stop();
  Maker->Stop();
  Event->accept();
}

// A compare has its own report; otherwise rows whose report line is empty are left out, and a
// stopped check gets a trailing line counting its unchecked files.
std::string TForm_Check::ReportBytes(TReportNames Names) const {
  if (Compare) return CompareReport(Names);
  std::string Report;
  for (const TCheckRow& Row : Rows->AllRows())
    if (const std::string Line = CheckReportLine(Row, Names); !Line.empty()) Report += Line + '\n';
  // Without a line of their own, a stopped check's report would read as if
  // it had checked every file.
  if (Check && Check->Totals().Stopped)
    Report += (Counted(Check->Totals().Counts[static_cast<size_t>(TCheckStatus::Waiting)], "file", "files") +
               QStringLiteral(" not checked\n"))
                  .toStdString();
  return Report;
}

// The clipboard gets the names as shown, while the saved file gets ReportBytes' default form.
QString TForm_Check::ReportText() const { return QString::fromStdString(ReportBytes(TReportNames::Shown)); }

void TForm_Check::CopyReport() { QGuiApplication::clipboard()->setText(ReportText()); }

void TForm_Check::SaveReport() {
  QFileDialog Dialog(this, QStringLiteral("Save report"));
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.setFileMode(QFileDialog::AnyFile);
  Dialog.setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")});
  // The preset name is "<first folder> compared report.txt" when comparing, otherwise the first
  // list's name followed by " report.txt".
  const QString Preset =
      (Compare ? QString::fromStdString(FolderDisplayName(Compare->RootA())) + QStringLiteral(" compared")
               : QString::fromStdString(NameOfPath(Check->ListPaths().front()))) +
      QStringLiteral(" report.txt");
  Dialog.selectFile(Preset);
  const std::optional<QStringList> Chosen = RunFileDialog(Dialog, Preset);
  if (!Chosen || Chosen->isEmpty()) return;
  const std::string Path = QFile::encodeName(Chosen->front()).toStdString();
  // The names' own bytes, as sha256sum -c writes them, even where they are
  // no UTF-8 (a text would have replaced them).
  const std::string Text = ReportBytes();
  // A failure to open, write or close leaves Out failed, and each later step is skipped; any of
  // them ends in one warning with the errno text.
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  if (Out) Out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
  if (Out) Out.close();
  if (!Out)
    WarningBox(this,
               QStringLiteral("The report could not be saved to %1: %2")
                   .arg(Chosen->front(), QString::fromStdString(std::generic_category().message(errno))));
}

// Returns the path for the current row, or an empty string when there is none. In the problems
// view the index is mapped back through the concatenated view, then through the problems filter to
// a row of Rows.
std::string TForm_Check::CurrentPath() const {
  QModelIndex Index = C.Table->currentIndex();
  if (!Index.isValid()) return std::string();
  if (Compare) return CompareCurrentPath(Index);
  if (C.Table->model() == ProblemView) {
    Index = ProblemView->mapToSource(Index);
    // An improper line: its list, whose folder is the one to open.
    if (Index.model() == Improper && Check) return Check->ListPaths().at(Improper->ListOf(Index.row()));
    // A row from neither source model gives no path.
    if (Index.model() != Problems) return std::string();
    Index = Problems->mapToSource(Index);
  }
  if (!Index.isValid()) return std::string();
  const TCheckRow& Row = Rows->Row(Index.row());
  // Without a check the rows are of made lists, whose names lie under the made list's folder.
  if (!Check) return PathToOpen(Made.Folder, Row.Name);
  return PathToOpen(Check->FolderOfNames(Row.List), Row.Name);
}

void TForm_Check::CurrentRowChanged() { C.OpenFolder->setEnabled(!CurrentPath().empty()); }

void TForm_Check::OpenContainingFolder() {
  // Comparing, the button's menu chooses the side (and a key may click it).
  if (C.OpenFolder->menu() != nullptr) return;
  const std::string Path = CurrentPath();
  if (Path.empty()) return;
  // The folder ListFolderOf gives for the path is opened as a local file URL.
  OpenUrl(QUrl::fromLocalFile(QString::fromStdString(ListFolderOf(Path))));
}

namespace {

// The check window is larger than the main window, and a window manager
// places a new window over its owner, so at its designed size it may reach
// past the bottom of a small screen (1280x800, 1366x768). It is made to fit
// the screen's available area, with room for a title bar, and centred in it.
void FitOnScreen(QWidget* Window) {
  // The owner's screen is preferred, then the window's, then the primary; with no screen at all
  // the window is left as it is.
  QScreen* Screen = Window->parentWidget() != nullptr ? Window->parentWidget()->screen() : Window->screen();
  if (Screen == nullptr) Screen = QGuiApplication::primaryScreen();
  if (Screen == nullptr) return;
  const QRect Available = Screen->availableGeometry();
  constexpr int kFrameAllowance = 48;  // a title bar and borders, before the frame is known
  // Room leaves 16 pixels of width and 48 of height, with floors of 320 by 240; a 1366 by 728
  // available area gives 1350 by 680. boundedTo only shrinks the window, never enlarges it.
  const QSize Room(std::max(320, Available.width() - 16),
                   std::max(240, Available.height() - kFrameAllowance));
  Window->resize(Window->size().boundedTo(Room));
  QRect Place(QPoint(0, 0), Window->size());
  Place.moveCenter(Available.center());
  // The top is kept at least 40 pixels below the available top: a 680-high window centred in 728
  // pixels would sit near 24 and is moved down to 40, leaving room for the title bar.
  Place.moveTop(std::max(Available.top() + kFrameAllowance - 8, Place.top()));
  Window->move(Place.topLeft());
}

// The window deletes itself when closed, is fitted to the screen, then shown, raised and activated
// so it comes in front of its owner.
TForm_Check* ShowInFront(TForm_Check* Window) {
  Window->setAttribute(Qt::WA_DeleteOnClose);
  FitOnScreen(Window);
  Window->show();
  Window->raise();
  Window->activateWindow();
  return Window;
}

}  // namespace

// The returned pointer is valid only until the user closes the window.
TForm_Check* OpenCheckWindow(const std::vector<std::string>& ListPaths, QWidget* Owner,
                             const std::string& NamesFolder) {
  return ShowInFront(new TForm_Check(ListPaths, Owner, NamesFolder));  // deleted by Qt, see above
}

TForm_Check* OpenMakeListWindow(TCodeType Type, const std::string& Folder, QWidget* Owner) {
  return ShowInFront(new TForm_Check(Type, Folder, Owner));  // deleted by Qt, see above
}

TForm_Check* OpenCompareWindow(const std::string& A, const std::string& B, QWidget* Owner) {
  return ShowInFront(new TForm_Check(A, B, Owner));  // deleted by Qt, see above
}
