// The check window's second mode: making a checksum list of a folder. The
// list maker works on a thread of its own; the window shows its figures and,
// at the end, what was saved and every file or folder left out, as a row
// with its cause.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "CheckForm.h"
#include "CheckModel.h"
#include "ChecksumOutput.h"
#include "DigestTypes.h"
#include "DigestVerdict.h"
#include "FileHelpers.h"
#include "Formatting.h"
#include "ModalBoxes.h"

namespace {

// A plain line names its type by the digest's length alone, so a type that
// length does not name alone (CRC32 and ELF share theirs, XXH64 and XXH3
// theirs, and SHA3-256 has SHA256's) writes its tag on every line: a plain
// line would be read back as improperly formatted, or as another type.
bool TagsForced(TCodeType Type) {
  const std::vector<TDigestType> ByLength =
      DigestTypesFromLength(2 * static_cast<size_t>(DigestSizeOf(Type)));
  return ByLength.size() != 1 || ByLength.front().Type != Type;
}

// The name a list of Type gets unless the user gives another: CRC32 and ELF
// lists get one that fits both.
QString DefaultListNameFor(TCodeType Type) {
  if (Type != CodeTypeCRC32 && Type != CodeTypeELF)
    for (const TDigestType& Known : KnownDigestTypes())
      if (Known.Type == Type) return QString::fromStdString(Known.Name) + QStringLiteral("SUMS");
  return QStringLiteral("CHECKSUMS");
}

std::string TypeNameOf(TCodeType Type) {
  for (const TDigestType& Known : KnownDigestTypes())
    if (Known.Type == Type) return Known.Name;
  return "";
}

// A path as the window shows names: a name that is no UTF-8 escaped.
QString Shown(const std::string& Path) { return QString::fromStdString(NameForDisplay(Path)); }

QString Grouped(size_t Count) { return QString::fromStdString(GroupThousands(std::to_string(Count), " ")); }

QString CountedGrouped(size_t Count, const char* One, const char* Many) {
  return Grouped(Count) + QLatin1Char(' ') + QLatin1String(Count == 1 ? One : Many);
}

}  // namespace

void TForm_Check::ShowMakeMode(TCodeType Type, const std::string& Folder) {
  if (Running()) return;
  LeaveCompare();
  Check.reset();
  C.ProblemsOnly->setChecked(false);
  Rows->Clear();
  setWindowTitle(QStringLiteral("Make a checksum list - Vorbin"));
  for (QWidget* Control : std::initializer_list<QWidget*>{C.ProblemsOnly, C.Copy, C.Save, C.MakeList,
                                                          C.CheckNewList, C.CompareFolders, C.CheckElsewhere})
    Control->hide();
  C.MakePanel->show();
  C.Table->setAccessibleName(QStringLiteral("Files left out"));
  if (!Folder.empty()) {
    GivenFolder = Folder;
    GivenFolderShown = QString::fromStdString(NameForDisplay(Folder));
    C.MakeFolder->setText(GivenFolderShown);
  }
  const int Index = C.MakeType->findData(static_cast<int>(Type == CodeTypeNone ? CodeTypeSHA256 : Type));
  C.MakeType->setCurrentIndex(Index >= 0 ? Index : C.MakeType->findData(static_cast<int>(CodeTypeSHA256)));
  MakeTypeChanged();
  MadeSummary = QStringLiteral("Choose a folder: every file below it is hashed and listed.");
  MadeProgress = {};
  ShowMakeFigures();
  CurrentRowChanged();  // no row: nothing to open
  C.MakeFolder->setFocus();
}

void TForm_Check::MakeTypeChanged() {
  const auto Type = static_cast<TCodeType>(C.MakeType->currentData().toInt());
  // A name the user typed stays; the one the last type proposed follows.
  const QString Proposed = DefaultListNameFor(Type);
  if (C.MakeListName->text().isEmpty() || C.MakeListName->text() == DefaultListName)
    C.MakeListName->setText(Proposed);
  DefaultListName = Proposed;
  const bool Forced = TagsForced(Type);
  C.MakeTagged->setEnabled(false);  // the choice below is not the user's
  C.MakeTagged->setChecked(Forced || TaggedByChoice);
  C.MakeTagged->setEnabled(!Forced && !Maker->Busy());
  // The main type is no further one.
  for (QAction* More : MoreTypesMenu->actions()) {
    const bool Main = More->data().toInt() == static_cast<int>(Type);
    if (Main) More->setChecked(false);
    More->setEnabled(!Main);
  }
  ShowMoreTypes();
}

std::vector<TCodeType> TForm_Check::MoreTypes() const {
  std::vector<TCodeType> Types;
  for (const QAction* More : MoreTypesMenu->actions())
    if (More->isChecked()) Types.push_back(static_cast<TCodeType>(More->data().toInt()));
  return Types;
}

void TForm_Check::ShowMoreTypes() {
  QStringList Names;
  for (const QAction* More : MoreTypesMenu->actions())
    if (More->isChecked()) Names.push_back(More->text());
  C.MakeMoreTypes->setText(Names.isEmpty()
                               ? QStringLiteral("More t&ypes")
                               : QStringLiteral("More t&ypes: ") + Names.join(QStringLiteral(", ")));
  C.MakeMoreTypes->setAccessibleDescription(Names.isEmpty() ? QStringLiteral("none")
                                                            : Names.join(QStringLiteral(", ")));
}

void TForm_Check::BrowseForFolder() {
  QFileDialog Dialog(this, QStringLiteral("Folder to list"));
  Dialog.setFileMode(QFileDialog::Directory);
  Dialog.setOption(QFileDialog::ShowDirsOnly);
  Dialog.setAcceptMode(QFileDialog::AcceptOpen);
  const QString Current = C.MakeFolder->text();
  if (!Current.isEmpty()) Dialog.setDirectory(Current);
  const std::optional<QStringList> Chosen = RunFileDialog(Dialog, Current);
  if (!Chosen || Chosen->isEmpty()) return;
  C.MakeFolder->setText(Chosen->front());
  C.MakeStart->setFocus();
}

std::string TForm_Check::MakeFolderPath() const {
  const QString Text = C.MakeFolder->text().trimmed();
  if (!GivenFolder.empty() && Text == GivenFolderShown) return GivenFolder;
  return QFile::encodeName(Text).toStdString();
}

void TForm_Check::StartMaking() {
  if (Running() || Check) return;
  std::string Folder = MakeFolderPath();
  std::error_code Unknown;
  if (Folder.empty() || !std::filesystem::is_directory(Folder, Unknown)) {
    WarningBox(this, Folder.empty() ? QStringLiteral("Choose the folder whose files are listed.")
                                    : QStringLiteral("%1 is not a folder.").arg(Shown(Folder)));
    C.MakeFolder->setFocus();
    return;
  }
  Folder = AbsolutePath(Folder).value_or(Folder);
  while (Folder.size() > 1 && Folder.back() == '/') Folder.pop_back();
  const std::string Name = QFile::encodeName(C.MakeListName->text().trimmed()).toStdString();
  if (Name.empty()) {
    WarningBox(this, QStringLiteral("Give the list a file name."));
    C.MakeListName->setFocus();
    return;
  }
  // A bare name is saved inside the folder (the maker leaves it out of the
  // list); a path is saved where it says.
  const std::string ListPath = Name.front() == '/' ? Name : Folder + '/' + Name;
  const std::string ListFolder = std::filesystem::path(ListPath).parent_path().string();
  TListRequest Request;
  Request.Folder = Folder;
  Request.ListPath = ListPath;
  Request.Type = static_cast<TCodeType>(C.MakeType->currentData().toInt());
  Request.Tag = C.MakeTagged->isChecked();
  // Each further type is saved beside the list, under the name its type
  // proposes; one name taken already gets the type's own.
  std::vector<std::string> Names{NameOfPath(ListPath)};
  for (const TCodeType Type : MoreTypes()) {
    std::string Beside = DefaultListNameFor(Type).toStdString();
    if (std::find(Names.begin(), Names.end(), Beside) != Names.end()) Beside = TypeNameOf(Type) + "SUMS";
    Names.push_back(Beside);
    Request.Also.push_back({Type, ListFolder + '/' + Beside, Request.Tag || TagsForced(Type)});
  }
  // A list's name tells its readers its type (vorbinsum -c and this window
  // read "SHA256SUMS" as SHA-256): a name that names another type is asked
  // about, not saved without a word.
  if (const std::optional<TDigestType> Named = DigestTypeOfListName(NameOfPath(Request.ListPath));
      Named && Named->Type != Request.Type) {
    const QString Chosen = QString::fromStdString(ReadableTypeName(C.MakeType->currentText().toStdString()));
    if (!TwoChoiceBox(this,
                      QStringLiteral("The name %1 says %2, but the list will hold %3 digests. Save it under "
                                     "this name anyway?")
                          .arg(Shown(NameOfPath(ListPath)),
                               QString::fromStdString(ReadableTypeName(Named->Name)), Chosen),
                      QStringLiteral("&Save anyway"), QStringLiteral("&Change the name"),
                      TDefaultAnswer::Second)) {
      C.MakeListName->setFocus();
      return;
    }
  }
  QStringList Existing;
  std::vector<std::string> Targets{Request.ListPath};
  for (const TListTarget& Also : Request.Also) Targets.push_back(Also.ListPath);
  for (const std::string& Target : Targets) {
    const std::filesystem::file_status There = std::filesystem::symlink_status(Target, Unknown);
    if (!std::filesystem::exists(There)) continue;
    if (std::filesystem::is_directory(There)) {
      WarningBox(this, QStringLiteral("%1 is a folder.").arg(Shown(Target)));
      return;
    }
    Existing.push_back(Shown(Target));
  }
  if (!Existing.isEmpty()) {
    const QString Question =
        Existing.size() == 1
            ? QStringLiteral("%1 exists already. Replace it?").arg(Existing.front())
            : QStringLiteral("%1 exist already. Replace them?").arg(Existing.join(QStringLiteral(", ")));
    if (!TwoChoiceBox(this, Question, QStringLiteral("&Replace"), QStringLiteral("&Keep it"),
                      TDefaultAnswer::Second))
      return;
    Request.Replace = true;
  }
  Rows->Clear();
  C.CheckNewList->hide();
  Made = Request;
  MadeProgress = {};
  MadeStart = std::chrono::steady_clock::now();
  Maker->Start(Request);
  for (QWidget* Control :
       std::initializer_list<QWidget*>{C.MakeFolder, C.MakeBrowse, C.MakeType, C.MakeTagged, C.MakeMoreTypes,
                                       C.MakeListName, C.MakeStart})
    Control->setEnabled(false);
  MadeSummary = QStringLiteral("Reading %1…").arg(Shown(Folder));
  ShowMakeFigures();
  C.Stop->setFocus();
}

void TForm_Check::MakeProgress(const TListProgress& Progress) {
  MadeProgress = Progress;
  MadeSummary = QStringLiteral("Hashing %1 of %2: %3")
                    .arg(Grouped(std::min(Progress.FilesDone + 1, Progress.FilesTotal)))
                    .arg(Grouped(Progress.FilesTotal))
                    .arg(QString::fromStdString(Progress.Current));
  if (Progress.Current.empty())
    MadeSummary = QStringLiteral("Saving %1…").arg(QString::fromStdString(NameOfPath(Made.ListPath)));
  ShowMakeFigures();
}

void TForm_Check::MakeEnded(const TMadeList& Result) {
  const double Seconds = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - MadeStart)
                                                 .count()) /
                         1000.0;
  QStringList SavedNames;
  for (const std::string& Path : Result.Saved) SavedNames.push_back(QString::fromStdString(NameOfPath(Path)));
  const QString ListName =
      QString::fromStdString(NameOfPath(Result.NotSaved.empty() ? Made.ListPath : Result.NotSaved));
  switch (Result.Outcome) {
    case TListOutcome::Saved:
      MadeSummary =
          QStringLiteral("Saved %1: %2, %3 in %4 s")
              .arg(SavedNames.join(QStringLiteral(", ")), CountedGrouped(Result.Listed, "file", "files"),
                   QString::fromStdString(FormatShortSize(MadeProgress.BytesDone)),
                   QString::number(Seconds, 'f', 1));
      break;
    case TListOutcome::Stopped:
      MadeSummary = Made.Also.empty() ? QStringLiteral("Stopped: %1 was not saved").arg(ListName)
                                      : QStringLiteral("Stopped: no list was saved");
      break;
    case TListOutcome::Exists:
      MadeSummary =
          QStringLiteral("%1 appeared meanwhile and was kept: the new list was not saved").arg(ListName);
      break;
    case TListOutcome::Empty:
      MadeSummary = QStringLiteral("Nothing to list: the folder holds no readable file, so %1 was not saved")
                        .arg(ListName);
      break;
    case TListOutcome::Failed:
      MadeSummary =
          QStringLiteral("%1 was not saved: %2").arg(ListName, QString::fromStdString(Result.Error));
      break;
  }
  // A later list that failed leaves the ones before it saved: say so.
  if (Result.Outcome != TListOutcome::Saved && !SavedNames.isEmpty())
    MadeSummary = QStringLiteral("Saved %1; ").arg(SavedNames.join(QStringLiteral(", "))) + MadeSummary;
  // Nothing is silently missing: every file and folder left out is a row
  // with its cause.
  size_t Files = 0;
  size_t Folders = 0;
  TCheckBatch Left;
  for (const TUnlisted& Unlisted : Result.Unlisted) {
    const bool Folder = !Unlisted.Name.empty() && Unlisted.Name.back() == '/';
    ++(Folder ? Folders : Files);
    TCheckRow Row;
    Row.Name = Unlisted.Name;
    Row.Cause = Unlisted.Cause;
    Row.Type = Made.Type;
    Row.Status = TCheckStatus::Unreadable;
    Left.NewRows.push_back(std::move(Row));
  }
  if (Result.Outcome == TListOutcome::Saved || Result.Outcome == TListOutcome::Exists ||
      Result.Outcome == TListOutcome::Empty) {
    if (Files != 0)
      MadeSummary += QStringLiteral("; ") + CountedGrouped(Files, "file", "files") +
                     QStringLiteral(" could not be hashed");
    if (Folders != 0)
      MadeSummary += QStringLiteral("; ") + CountedGrouped(Folders, "folder", "folders") +
                     QStringLiteral(" could not be read");
  }
  Rows->Apply(Left);
  if (Rows->rowCount() != 0) {
    C.Table->setCurrentIndex(Rows->index(0, 0));
    // A cause is read whole, yet the name keeps half of the width.
    C.Table->resizeColumnToContents(TCheckModel::ColumnStatus);
    QHeaderView* Header = C.Table->horizontalHeader();
    Header->resizeSection(TCheckModel::ColumnStatus, std::min(Header->sectionSize(TCheckModel::ColumnStatus),
                                                              C.Table->viewport()->width() / 2));
  }
  for (QWidget* Control : std::initializer_list<QWidget*>{C.MakeFolder, C.MakeBrowse, C.MakeType,
                                                          C.MakeMoreTypes, C.MakeListName, C.MakeStart})
    Control->setEnabled(true);
  MakeTypeChanged();
  C.CheckNewList->setVisible(Result.Outcome == TListOutcome::Saved);
  MadeLists = Result.Saved;
  ShowMakeFigures();
  if (Result.Outcome == TListOutcome::Saved)
    C.CheckNewList->setFocus();
  else
    C.MakeStart->setFocus();
}

void TForm_Check::ShowMakeFigures() {
  C.Summary->setText(MadeSummary);
  C.Summary->setAccessibleName(MadeSummary);
  const TListProgress& Figures = MadeProgress;
  double Share = 0;
  if (Figures.BytesTotal > 0)
    Share = static_cast<double>(Figures.BytesDone) / static_cast<double>(Figures.BytesTotal);
  else if (Figures.FilesTotal > 0)
    Share = static_cast<double>(Figures.FilesDone) / static_cast<double>(Figures.FilesTotal);
  if (!Maker->Busy() && Figures.FilesDone == Figures.FilesTotal && Figures.FilesTotal != 0) Share = 1;
  C.Progress->setValue(static_cast<int>(std::min(Share, 1.0) * C.Progress->maximum()));
  C.Stop->setEnabled(Maker->Busy());
}
