// The main window's behaviour; its layout is in MainFormLayout.cpp.
#include "MainForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>

#include "CheckForm.h"
#include "ChecksumList.h"
#include "ChecksumOutput.h"
#include "DigestField.h"
#include "DropDown.h"
#include "IconFileName.h"
#include "ListPrompt.h"
#include "ModalBoxes.h"
#include "PaintPacer.h"
#include "ProgramIcon.h"
#include "ToolkitSettings.h"
#include "VerdictLabel.h"
#include "catalogue.h"
#include "myDesktop.h"
#include "myModules.h"

namespace {

QString PathText(const std::string& Path) { return QFile::decodeName(QByteArray::fromStdString(Path)); }
std::string PathBytes(const QString& Path) { return QFile::encodeName(Path).toStdString(); }

// The local path of a file URL as the bytes the file system knows it by. The
// URL keeps a name's bytes percent-encoded; decoding them as text (as
// QUrl::toLocalFile does) would replace a byte that is not UTF-8.
std::string LocalPathBytes(const QUrl& Url) {
  const QByteArray Encoded = Url.path(QUrl::FullyEncoded).toLatin1();
  return QByteArray::fromPercentEncoding(Encoded).toStdString();
}

bool HasLocalFiles(const QMimeData* Data) {
  if (Data == nullptr || !Data->hasUrls()) return false;
  const QList<QUrl> Urls = Data->urls();
  return std::any_of(Urls.begin(), Urls.end(), [](const QUrl& Url) { return Url.isLocalFile(); });
}

void SetUnderlined(QWidget* Link, bool Underlined) {
  QFont Font = Link->font();
  Font.setUnderline(Underlined);
  Link->setFont(Font);
}

// Screen readers take a plain QWidget for a part of a window ("filler"); the
// main window is a top-level window like the dialogs, so it says so.
QAccessibleInterface* MainWindowAccessible(const QString& ClassName, QObject* Object) {
  if (ClassName != QLatin1String("TForm_Main") || !Object->isWidgetType()) return nullptr;
  // Owned by Qt's accessibility cache, which deletes it with the window.
  return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::Window);
}

}  // namespace

// The bundled pictures live in a static library, whose resource registration
// the linker would drop unless something calls it.
static void LoadBundledPictures() {
  static const bool Loaded = [] {
    Q_INIT_RESOURCE(main_window);
    return true;
  }();
  (void)Loaded;
}

TForm_Main::TForm_Main(QWidget* Parent) : QWidget(Parent) {
  LoadBundledPictures();
  static const bool AccessibleAsWindow = [] {
    QAccessible::installFactory(MainWindowAccessible);
    return true;
  }();
  (void)AccessibleAsWindow;
  setObjectName(QStringLiteral("Form_Main"));
  setWindowTitle(QStringLiteral("Vorbin  [by " VORBIN_AUTHOR "]"));
  setWindowIcon(ProgramIcon());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  C = PlaceMainFormControls(*this);
  setFixedSize(kMainClientWidth, kMainExpandedHeight);

  // The file dialogs read Qt's settings when they are made and write them
  // when they go, at every exit: keep them with ours.
  KeepToolkitSettingsBesideOurs();
  OpenDialog = new QFileDialog(this, QStringLiteral("Select File..."));
  OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
  OpenDialog->setNameFilter(QStringLiteral("All files (*)"));
  OpenDialog->setFileMode(QFileDialog::ExistingFile);
  OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog->setFilter(OpenDialog->filter() | QDir::Hidden);
  SaveDialog_SaveIcon = new QFileDialog(this, QStringLiteral("Save Icon as Bitmap"));
  SaveDialog_SaveIcon->setObjectName(QStringLiteral("SaveDialog_SaveIcon"));
  SaveDialog_SaveIcon->setNameFilter(QStringLiteral("Bitmaps (*.bmp)"));
  SaveDialog_SaveIcon->setDefaultSuffix(QStringLiteral("bmp"));
  SaveDialog_SaveIcon->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog_SaveIcon->setFileMode(QFileDialog::AnyFile);

  connect(C.SpeedButton_BrowseForFile, &QToolButton::clicked, this,
          &TForm_Main::SpeedButton_BrowseForFileClick);
  connect(C.SpeedButton_Settings, &QToolButton::clicked, this, &TForm_Main::SpeedButton_SettingsClick);
  connect(C.SpeedButton_About, &QToolButton::clicked, this, &TForm_Main::SpeedButton_AboutClick);
  connect(C.SpeedButton_StringHash, &QToolButton::clicked, this, &TForm_Main::SpeedButton_StringHashClick);
  connect(C.SpeedButton_Pause, &QToolButton::clicked, this, &TForm_Main::SpeedButton_PauseClick);
  connect(C.SpeedButton_Resume, &QToolButton::clicked, this, &TForm_Main::SpeedButton_ResumeClick);
  connect(C.SpeedButton_CopyToBuffer, &QToolButton::clicked, this,
          &TForm_Main::SpeedButton_CopyToBufferClick);
  connect(C.SpeedButton_CheckHashes, &QToolButton::clicked, this, &TForm_Main::SpeedButton_CheckHashesClick);
  connect(C.ComboBox_CodeType, &QComboBox::currentIndexChanged, this, &TForm_Main::ComboBox_CodeTypeChange);
  connect(C.LabeledEdit_Hash, &TDigestField::RowsChanged, this, &TForm_Main::FitDigestRows);
  connect(C.HashAgainAs, &QToolButton::clicked, this, &TForm_Main::HashAgainAsClick);

  // Key preview: the filter sits on every control of the window, so it sees
  // a key before the control that has the focus.
  installEventFilter(this);
  for (QWidget* Child : findChildren<QWidget*>()) Child->installEventFilter(this);

  // Fifty paints a second show the progress as smoothly as the eye follows.
  new TPaintPacer(*this, std::chrono::milliseconds(20));  // owned by the window

  Cycle = std::make_unique<TJobCycle>(*this);
  // FormCreate: settings and the log check box, the hash type list, drops,
  // the icon list, the designed height, then the compact reset state.
  Cycle->FormCreate();
  FillDropDown(C.ComboBox_CodeType, CodeTypeList, Settings.CodeType);
  setAcceptDrops(true);
  ShellIconList = GetSystemImageList(true);
  ExpandedHeight = kMainExpandedHeight;
  Cycle->ResetDisplay();
}

TForm_Main::~TForm_Main() {
  // Controls still exist here; Qt deletes them after this body.
  Cycle->ShutDown();
}

void TForm_Main::SetDialogs(QDialog* Settings_, QDialog* StringHash, QDialog* About) {
  SettingsDialog = Settings_;
  StringHashDialog = StringHash;
  AboutDialog = About;
}

// --- Handlers -------------------------------------------------------------------

void TForm_Main::SpeedButton_BrowseForFileClick() { Cycle->AddFilesFromDialog({}); }
void TForm_Main::SpeedButton_SettingsClick() { ShowDialog(SettingsDialog); }
void TForm_Main::SpeedButton_AboutClick() { ShowDialog(AboutDialog); }
void TForm_Main::SpeedButton_StringHashClick() { ShowDialog(StringHashDialog); }
void TForm_Main::SpeedButton_PauseClick() { Cycle->PauseJob(); }
void TForm_Main::SpeedButton_ResumeClick() { Cycle->ResumeJob(); }
void TForm_Main::SpeedButton_CheckHashesClick() { Cycle->AskAndCompare(); }
void TForm_Main::ComboBox_CodeTypeChange() { Cycle->CodeTypeChange(); }
void TForm_Main::LabeledEdit_PathDblClick() { Cycle->AddFilesFromDialog(Cycle->ShownPath()); }
void TForm_Main::HashAgainAsClick() { Cycle->HashAgainAs(HashAgainType); }
void TForm_Main::MakeListClick() {
  const std::string Shown = Cycle->ShownPath();
  OpenMakeListWindow(CodeTypeFromName(CodeTypeText()), Shown.empty() ? std::string() : ListFolderOf(Shown),
                     this);
}

void TForm_Main::SpeedButton_CopyToBufferClick() {
  // Whatever the field shows is copied, "please wait..." included.
  if (isVisible() && isEnabled()) C.LabeledEdit_Hash->setFocus();
  C.LabeledEdit_Hash->selectAll();
  C.LabeledEdit_Hash->copy();
}

void TForm_Main::Image_IconClick() {
  const QString Proposed = PathText(ProposedIconFileName(Cycle->ShownPath()));
  SaveDialog_SaveIcon->selectFile(Proposed);
  const std::optional<QStringList> Chosen = RunFileDialog(*SaveDialog_SaveIcon, Proposed);
  if (!Chosen || Chosen->isEmpty() || IconPicture_.isNull()) return;
  IconPicture_.save(Chosen->front(), "BMP");
}

void TForm_Main::Label_ViewResultsFileClick() {
  if (!QFile::exists(PathText(LogFileName))) {
    InformationBox(this, QStringLiteral("Results file has not yet been created!"));
    return;
  }
  OpenInNotepad(LogFileName, this);
}

void TForm_Main::Label_ClearResultsFileClick() {
  if (YesNoCancelBox(this, QStringLiteral("Are you sure you want to clear the results file?")) ==
      QMessageBox::Yes) {
    RemoveFile(LogFileName);
  }
}

void TForm_Main::contextMenuEvent(QContextMenuEvent* Event) {
  // Controls with menus of their own (the digest, the path) keep them; the
  // rest of the window offers what has no button of its own.
  QMenu Menu(this);
  QAction* MakeList = Menu.addAction(QStringLiteral("Make a checksum list…"));
  MakeList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  connect(MakeList, &QAction::triggered, this, &TForm_Main::MakeListClick);
  QAction* CompareFolders = Menu.addAction(QStringLiteral("Compare two folders…"));
  connect(CompareFolders, &QAction::triggered, this, [this] {
    if (const auto Folders = AskForTwoFolders(this)) OpenCompareWindow(Folders->A, Folders->B, this);
  });
  Menu.exec(Event->globalPos());
}

void TForm_Main::ShowDialog(QDialog* Dialog) {
  if (Dialog != nullptr) ShowModalWindow(*Dialog);
}

// --- Key preview and mouse ------------------------------------------------------

bool TForm_Main::FormKeyDown(QWidget* Receiver, const QKeyEvent& Key) {
  const bool Alt = Key.modifiers() & Qt::AltModifier;
  switch (Key.key()) {
    case Qt::Key_F1:
      SpeedButton_AboutClick();
      return true;
    case Qt::Key_F3:
      SpeedButton_BrowseForFileClick();
      return true;
    case Qt::Key_F4:
      SpeedButton_SettingsClick();
      return true;
    case Qt::Key_Escape:
      Cycle->CancelJobs();
      return true;
    case Qt::Key_M:
      if (Key.modifiers() != Qt::ControlModifier) return false;
      MakeListClick();
      return true;
    case Qt::Key_P:
      if (!Alt || !C.SpeedButton_Pause->isEnabled()) return false;
      C.SpeedButton_Pause->click();
      return true;
    case Qt::Key_R:
      if (!Alt || !C.SpeedButton_Resume->isEnabled()) return false;
      C.SpeedButton_Resume->click();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (Receiver != C.LabeledEdit_Path) return false;
      LabeledEdit_PathDblClick();
      return true;
    default:
      return false;
  }
}

bool TForm_Main::eventFilter(QObject* Watched, QEvent* Event) {
  auto* Widget = qobject_cast<QWidget*>(Watched);
  if (Widget == nullptr || Widget->window() != this) return QWidget::eventFilter(Watched, Event);
  switch (Event->type()) {
    case QEvent::KeyPress:
      // A key the window acts on ends here, so that it acts once and a
      // control (F4 opens a drop-down list) does not act on it as well.
      return FormKeyDown(Widget, static_cast<QKeyEvent&>(*Event));
    case QEvent::MouseButtonDblClick:
      if (Watched == C.LabeledEdit_Path) {
        LabeledEdit_PathDblClick();
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(Event)->button() != Qt::LeftButton) break;
      if (Watched == C.Image_Icon) Image_IconClick();
      if (Watched == C.Label_ViewResultsFile) Label_ViewResultsFileClick();
      if (Watched == C.Label_ClearResultsFile) Label_ClearResultsFileClick();
      break;
    case QEvent::Enter:
    case QEvent::Leave:
      if (Watched == C.Label_ViewResultsFile || Watched == C.Label_ClearResultsFile) {
        SetUnderlined(Widget, Event->type() == QEvent::Enter);
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TForm_Main::closeEvent(QCloseEvent* Event) {
  Cycle->ShutDown();
  Event->accept();
}

void TForm_Main::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (Centred) return;
  Centred = true;
  if (const QScreen* Screen = screen()) {
    QRect Frame = frameGeometry();
    Frame.moveCenter(Screen->availableGeometry().center());
    move(Frame.topLeft());
  }
}

void TForm_Main::dragEnterEvent(QDragEnterEvent* Event) {
  if (HasLocalFiles(Event->mimeData())) Event->acceptProposedAction();
}

void TForm_Main::dragMoveEvent(QDragMoveEvent* Event) {
  if (HasLocalFiles(Event->mimeData())) Event->acceptProposedAction();
}

void TForm_Main::dropEvent(QDropEvent* Event) {
  if (!HasLocalFiles(Event->mimeData())) return;
  TStringsArray Paths;
  for (const QUrl& Url : Event->mimeData()->urls()) {
    if (Url.isLocalFile()) Paths.push_back(LocalPathBytes(Url));
  }
  Event->acceptProposedAction();
  DropWithListPrompt(*this, Paths, [this](const TStringsArray& Rest) { Cycle->DropFiles(Rest); });
}

// --- TJobView ---------------------------------------------------------------------

QWidget* TForm_Main::TextControl(TText Control) const {
  switch (Control) {
    case TText::LabeledEdit_Path:
      return C.LabeledEdit_Path;
    case TText::LabeledEdit_Size:
      return C.LabeledEdit_Size;
    case TText::LabeledEdit_DosName:
      return C.LabeledEdit_DosName;
    case TText::LabeledEdit_Attr:
      return C.LabeledEdit_Attr;
    case TText::LabeledEdit_TimeCreated:
      return C.LabeledEdit_TimeCreated;
    case TText::LabeledEdit_TimeLastModified:
      return C.LabeledEdit_TimeLastModified;
    case TText::LabeledEdit_TimeLastAccess:
      return C.LabeledEdit_TimeLastAccess;
    case TText::LabeledEdit_Hash:
      return C.LabeledEdit_Hash;
    case TText::Label_TimeTaken:
      return C.Label_TimeTaken;
    case TText::Label_TimeLeft:
      return C.Label_TimeLeft;
    case TText::Label_Speed:
      return C.Label_Speed;
    case TText::StatusBar_Main:
      return C.StatusText;
  }
  return nullptr;
}

std::string TForm_Main::Text(TText Control) {
  const QWidget* Widget = TextControl(Control);
  if (const auto* Digest = qobject_cast<const TDigestField*>(Widget)) return Digest->Text().toStdString();
  if (const auto* Edit = qobject_cast<const QLineEdit*>(Widget)) return Edit->text().toStdString();
  if (const auto* Label = qobject_cast<const QLabel*>(Widget)) return Label->text().toStdString();
  return {};
}

void TForm_Main::SetText(TText Control, const std::string& Value) {
  // A path may hold bytes that are not UTF-8, line breaks, or characters
  // that reorder the text around them ("r\u202Etxt.exe" would read
  // "rexe.txt"): such a name is shown escaped, whole and in its own order,
  // as the check window and a terminal show it; the cycle keeps the bytes
  // themselves.
  QString Shown;
  if (Control == TText::LabeledEdit_Path || Control == TText::LabeledEdit_DosName) {
    const std::string Escaped = NameForDisplay(Value);
    Shown = Escaped == Value ? PathText(Value) : QString::fromStdString(Escaped);
  } else {
    Shown = QString::fromStdString(Value);
  }
  QWidget* Widget = TextControl(Control);
  if (auto* Digest = qobject_cast<TDigestField*>(Widget)) {
    Digest->SetText(Shown);
  } else if (auto* Edit = qobject_cast<QLineEdit*>(Widget)) {
    Edit->setText(Shown);
  } else if (auto* Label = qobject_cast<QLabel*>(Widget)) {
    Label->setText(Shown);
  }
}

std::string TForm_Main::CodeTypeText() { return C.ComboBox_CodeType->currentText().toStdString(); }
bool TForm_Main::WriteResultsToLogFileChecked() { return C.CheckBox_WriteResultsToLogFile->isChecked(); }
void TForm_Main::SetWriteResultsToLogFileChecked(bool Checked) {
  C.CheckBox_WriteResultsToLogFile->setChecked(Checked);
}
void TForm_Main::SetProgressPosition(int Position) { C.ProgressBar_Status->setValue(Position); }
void TForm_Main::SetPauseEnabled(bool Enabled) { C.SpeedButton_Pause->setEnabled(Enabled); }
void TForm_Main::SetResumeEnabled(bool Enabled) { C.SpeedButton_Resume->setEnabled(Enabled); }
bool TForm_Main::StringHashButtonVisible() { return !C.SpeedButton_StringHash->isHidden(); }
void TForm_Main::HideStringHashButton() { C.SpeedButton_StringHash->hide(); }

void TForm_Main::SetExpanded(bool Expanded) {
  Expanded_ = Expanded;
  const int Height = (Expanded ? ExpandedHeight : kMainCompactHeight) + DigestExtra + VerdictRow;
  setFixedSize(kMainClientWidth, Height);
  C.StatusBar_Main->move(0, Height - kStatusBarHeight);
  // The strip below the panel is cut off in the compact height; hidden, it
  // also leaves the accessibility tree.
  for (QWidget* Strip :
       std::initializer_list<QWidget*>{C.ProgressBar_Status, C.Label_TimeTaken, C.Label_TimeLeft,
                                       C.Label_Speed, C.SpeedButton_Resume, C.SpeedButton_Pause}) {
    Strip->setVisible(Expanded);
  }
}

void TForm_Main::SetDigestType(const std::string& TypeName) {
  // The caption says which type the digest shown is, so a digest never
  // stands under a type chosen after it was made; the field keeps room for
  // the whole digest of that type from the job's start, so the window does
  // not change its height when the digest arrives.
  const TCodeType Type = CodeTypeFromName(TypeName);
  const QString Caption = Type == CodeTypeNone
                              ? QStringLiteral("Hash:")
                              : QStringLiteral("Hash (%1):").arg(QString::fromStdString(TypeName));
  C.LabeledEdit_Hash_Caption->setText(Caption);
  C.LabeledEdit_Hash->setAccessibleName(QString(Caption).remove(QLatin1Char(':')));
  const int DigestLength = 2 * DigestSizeOf(Type);
  C.LabeledEdit_Hash->SetMinimumRows(TDigestField::RowsFor(DigestLength));
}

void TForm_Main::FitDigestRows(int Rows) {
  DigestExtra = C.LabeledEdit_Hash->HeightFor(Rows) - kDigestFieldHeight;
  FitUnderDigest();
}

void TForm_Main::FitUnderDigest() {
  PlaceForDigestRows(C, DigestExtra, VerdictRow);
  SetExpanded(Expanded_);
}

void TForm_Main::ShowVerdicts(const std::vector<TVerdict>& Verdicts) {
  // A match green, a mismatch red, a type to hash again with in the text's
  // own colour; the symbol and the words say the same.
  const auto Colour = [this](TVerdictKind Kind) {
    if (Kind == TVerdictKind::Match) return QColor(0x1b, 0x7f, 0x3b);
    if (Kind == TVerdictKind::Mismatch) return QColor(0xc0, 0x1c, 0x28);
    return palette().color(QPalette::WindowText);
  };
  std::vector<TVerdictLabel::TLine> Lines;
  HashAgainType.clear();
  const int LineHeight = C.Verdict->LineHeight();
  for (const TVerdict& Verdict : Verdicts) {
    TVerdictLabel::TLine Line{QString::fromStdString(VerdictText(Verdict)), Colour(Verdict.Kind), 0};
    if (Verdict.Kind == TVerdictKind::OtherType && HashAgainType.empty()) {
      // The offer stands at the right of its own line.
      HashAgainType = Verdict.OtherType;
      const QString Offer = QString::fromStdString(HashAgainText(Verdict.OtherType));
      C.HashAgainAs->setText(Offer);
      C.HashAgainAs->setAccessibleName(Offer);
      // The offer stands at the right of its verdict's line, or on a line
      // of its own under it when the words would not fit beside it (a long
      // file name): the words are never cut short by the button.
      const int Width = C.HashAgainAs->sizeHint().width();
      const bool Beside =
          C.Verdict->fontMetrics().horizontalAdvance(Line.Words) <= C.Verdict->width() - (Width + 4);
      const int Top = static_cast<int>(Lines.size() + (Beside ? 0 : 1)) * LineHeight;
      C.HashAgainAs->setGeometry(C.Verdict->geometry().right() + 1 - Width, C.Verdict->y() + Top, Width,
                                 LineHeight);
      if (Beside) {
        Line.RightMargin = Width + 4;
      } else {
        Lines.push_back(std::move(Line));
        Line = TVerdictLabel::TLine{QString(), Colour(Verdict.Kind), Width + 4};
      }
    }
    Lines.push_back(std::move(Line));
  }
  VerdictRow = Lines.empty() ? 0 : static_cast<int>(Lines.size()) * LineHeight + 2;
  C.Verdict->SetLines(std::move(Lines));
  C.Verdict->setVisible(VerdictRow != 0);
  C.HashAgainAs->setVisible(!HashAgainType.empty());
  FitUnderDigest();
}

void TForm_Main::SelectCodeType(const std::string& TypeName) {
  C.ComboBox_CodeType->setCurrentText(QString::fromStdString(TypeName));
}

void TForm_Main::ShowFileIcon(const std::string& Path) {
  const int Index = GetShellIconIndex(Path, 0);
  // One file after another of the same kind keeps the icon (and its bitmap)
  // in place.
  if (Index == ShownIconIndex) return;
  ShownIconIndex = Index;
  const QPixmap Icon = ShellIconList != nullptr ? ShellIconList->Pixmap(Index) : QPixmap();
  C.Image_Icon->clear();
  IconPicture_ = QImage();
  if (Icon.isNull()) {
    C.Image_Icon->setToolTip({});
    C.Image_Icon->unsetCursor();
    return;
  }
  // On screen the icon is drawn as it is; the saved bitmap has it on white.
  const int Size = ShellIconList->IconSize();
  IconPicture_ = QImage(Size, Size, QImage::Format_RGB32);
  IconPicture_.fill(Qt::white);
  QPainter Painter(&IconPicture_);
  Painter.drawPixmap(QRect(0, 0, Size, Size), Icon);
  Painter.end();
  C.Image_Icon->setPixmap(Icon);
  C.Image_Icon->setToolTip(QStringLiteral("Click on Icon to Save"));
  C.Image_Icon->setCursor(Qt::PointingHandCursor);
}

std::optional<TStringsArray> TForm_Main::ChooseFiles(const std::string& PresetFile,
                                                     const std::string& PresetFolder) {
  QString Preset;
  if (!PresetFolder.empty()) OpenDialog->setDirectory(PathText(PresetFolder));
  if (!PresetFile.empty()) {
    Preset = PathText(PresetFile);
    OpenDialog->selectFile(Preset);
  }
  const std::optional<QStringList> Chosen = RunFileDialog(*OpenDialog, Preset);
  if (!Chosen) return std::nullopt;
  TStringsArray Files;
  for (const QString& File : *Chosen) Files.push_back(PathBytes(File));
  return TakeListsToCheck(*this, Files);
}

void TForm_Main::Beep() { QApplication::beep(); }

void TForm_Main::BringToFront() {
  // A later start without files asks for the window; a minimized one is
  // shown again first.
  if (isMinimized()) showNormal();
  activateWindow();
  raise();
}

void TForm_Main::EndProgram() {
  // Asynchronously: the cycle that asks is still on the stack.
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// --- TCompareUi -------------------------------------------------------------------

void TForm_Main::ShowInfo(const std::string& Text) { InformationBox(this, QString::fromStdString(Text)); }
void TForm_Main::ShowWarning(const std::string& Text) { WarningBox(this, QString::fromStdString(Text)); }

std::optional<std::string> TForm_Main::InputBox(const std::string& Title, const std::string& Prompt,
                                                const std::string& Preset) {
  const std::optional<QString> Answer = InputTextBox(
      this, QString::fromStdString(Title), QString::fromStdString(Prompt), QString::fromStdString(Preset));
  if (!Answer) return std::nullopt;
  return Answer->toStdString();
}

std::string TForm_Main::ClipboardText() { return GetClipboardText(); }
bool TForm_Main::CompareToNextChecked() { return C.CheckBox_CompareToNextFile->isChecked(); }
void TForm_Main::SetCompareToNextChecked(bool Checked) { C.CheckBox_CompareToNextFile->setChecked(Checked); }
